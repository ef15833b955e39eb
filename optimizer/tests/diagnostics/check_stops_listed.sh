#!/usr/bin/env bash
# The check mode's stops and their list agree: every message with which a
# source of the optimizer stops a run (TryOCDMemo::Mismatch, or a helper of
# diagnostics/ that hands its message on to it) stands in
# src/diagnostics/README.md beside the file it stands in, and the list names
# no stop the sources no longer have.
# Usage: check_stops_listed.sh [the optimizer's folder]
set -uo pipefail
export LC_ALL=C
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
src=$root/src
list=$src/diagnostics/README.md
# The functions whose message argument is the one the check mode stops with.
stoppers='Mismatch|CompareAnswers'

out=$(mktemp -d) || exit 2
trap 'rm -rf "$out"' EXIT

# Each call's string literals, from the call to the end of its statement, as
# "file<TAB>message"; comments and the functions' own declarations dropped.
(cd "$src" && perl -0777 -ne '
  s{//[^\n]*}{}g;
  s{\bvoid\s+(?:\w+::)?(?:'"$stoppers"')\s*\(}{}g;
  while (/\b(?:'"$stoppers"')\s*\(([^;]*);/g) {
    my $call = $1;
    while ($call =~ /"((?:[^"\\]|\\.)*)"/g) { print "$ARGV\t$1\n" }
  }' */*.h */*.cpp) | sort > "$out/sources" || exit 2

# The list's rows: | `file` | function | "message" | what it checks |
grep -E '^\| `[^`]+` \|' "$list" \
  | perl -ne 'my @c = split /\s*\|\s*/; my ($f) = $c[1] =~ /`([^`]+)`/; my ($m) = $c[3] =~ /^"(.*)"$/;
              print "$f\t$m\n" if defined $f && defined $m' \
  | sort > "$out/listed" || exit 2

if [[ ! -s $out/sources ]]; then
  echo "no stop of the check mode found under $src"
  exit 1
fi
status=0
while IFS=$'\t' read -r file message; do
  echo "src/diagnostics/README.md: the stop \"$message\" of $file is not listed"
  status=1
done < <(comm -23 "$out/sources" "$out/listed")
while IFS=$'\t' read -r file message; do
  echo "src/diagnostics/README.md: the stop \"$message\" listed for $file is not in it"
  status=1
done < <(comm -13 "$out/sources" "$out/listed")
[[ $status == 0 ]] && echo "$(wc -l < "$out/sources") stops of the check mode, every one listed"
exit $status
