#!/usr/bin/env bash
# The README as its reader meets it: the two set-up commands stand as they
# are, every file it or a page of docs/ links to is there, and no paragraph
# runs so long that a reader cannot take it in (the details go into lists or
# a page of docs/).
# Usage: readme.sh [root of the checkout]
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
readme=$root/README.md
longest_paragraph=25
status=0

fail() {
  echo "$*"
  status=1
}

for command in 'bash scripts/run' 'bash scripts/test'; do
  grep -qxF "    $command" "$readme" || fail "README.md: the set-up command \"$command\" is missing"
done

# Links to files of the checkout, [text](path), resolved beside the page.
for page in "$readme" "$root"/docs/*.md; do
  [[ -f $page ]] || continue
  while IFS= read -r target; do
    target=${target%%#*}
    [[ -z $target || $target == *://* || $target == mailto:* ]] && continue
    [[ -e $(dirname "$page")/$target ]] || fail "${page#"$root"/}: the link to \"$target\" leads nowhere"
  done < <(grep -oE '\]\([^)]+\)' "$page" | sed -E 's/^\]\((.*)\)$/\1/')
done

# A paragraph is a run of lines that are not blank, a heading, a list item
# or an indented command.
while IFS= read -r finding; do
  fail "README.md: $finding"
done < <(awk -v most="$longest_paragraph" '
  function end_paragraph() {
    if (lines > most)
      printf "the paragraph at line %d runs %d lines (at most %d)\n", first, lines, most
    lines = 0
  }
  /^$/ || /^#/ || /^- / || /^    / { end_paragraph(); next }
  { if (lines == 0) first = NR; lines++ }
  END { end_paragraph() }' "$readme")

exit "$status"
