#!/usr/bin/env bash
# scripts/own-home on temporary folders short and long, and after test
# processes that were killed.
set -uo pipefail
own_home=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/own-home
status=0
fail() {
  echo "FAILED: $*"
  status=1
}
bytes() { printf %s "$1" | wc -c; }

# Short enough that own-home makes its folders in it.
scratch=$(mktemp -d /tmp/kwo.XXXXXX 2>/dev/null || mktemp -d /dev/shm/kwo.XXXXXX 2>/dev/null) || {
  echo "skipped: neither /tmp nor /dev/shm can be written in"
  exit 77
}
trap 'rm -rf "$scratch"' EXIT

# Runs own-home in the background on the command; waits until the command
# wrote "pid home" to the file (on a loaded machine that may take long: the
# wait ends as soon as it has).
start_beside() {
  local file=$1
  shift
  TMPDIR=$scratch bash "$own_home" sh -c 'echo "$$ $HOME" >"$0.new" && mv "$0.new" "$0" && exec "$@"' "$file" "$@" 2>/dev/null &
  for _ in $(seq 3000); do
    [[ -s $file ]] && return 0
    sleep 0.1
  done
  fail "own-home did not start its command"
  return 1
}

# 1. Whatever the temporary folder, the tests' deepest socket path fits:
# the runtime folder of a program a test starts, and the short name the
# program falls back on, both below a folder the test made in its own
# temporary folder. Each process has folders of its own, removed afterwards.
padding=$(printf 'p%.0s' $(seq 100))
for length in 5 30 80; do
  if ((length == 5)); then
    outer=/tmp/
  else
    outer=$scratch/
    outer+=${padding:0:$((length - $(bytes "$outer")))}
    mkdir -p "$outer"
  fi
  [[ $(bytes "$outer") == "$length" ]] || fail "TMPDIR of $length bytes made as $outer"
  mapfile -t first < <(TMPDIR=$outer bash "$own_home" sh -c 'printf "%s\n" "$TMPDIR" "$XDG_RUNTIME_DIR" "$HOME"')
  mapfile -t second < <(TMPDIR=$outer bash "$own_home" sh -c 'printf "%s\n" "$TMPDIR"')
  if ((${#first[@]} != 3 || ${#second[@]} != 1)); then
    fail "TMPDIR of $length bytes: own-home did not run its command"
    continue
  fi
  test_folder="${first[0]}/Kerfwell Plus Solo-XXXXXX"
  for socket in "$test_folder/runtime/KerfwellPlusSoloInstance.socket" \
    "$test_folder/tmp/kwlsolo-$(id -u)/0123456789abcdef.socket"; do
    (($(bytes "$socket") <= 106)) || fail "TMPDIR of $length bytes: $socket takes $(bytes "$socket") bytes"
  done
  [[ ${first[0]} != "${second[0]}" ]] || fail "TMPDIR of $length bytes: two processes share ${first[0]}"
  own=$(dirname "${first[2]}")
  [[ ! -e $own ]] || fail "TMPDIR of $length bytes: $own is left behind"
done

# 2. A test process killed with SIGKILL, as a time-out kills it, leaves its
# folder; the next start removes it, and nothing that is not a dead own-home's.
start_beside "$scratch/killed" sleep 3600 || exit 1
read -r killed_pid killed_home <"$scratch/killed"
killed_own=$(dirname "$killed_home")
{
  kill -KILL "$!" "$killed_pid"
  wait "$!"
} 2>/dev/null
[[ -d $killed_own ]] || fail "the killed process's folder $killed_own was not there to be removed"

start_beside "$scratch/live" sleep 3600 || exit 1
live_launcher=$!
read -r live_pid live_home <"$scratch/live"
live_own=$(dirname "$live_home")

mkdir "$scratch/kwlt.others" "$scratch/target"
touch "$scratch/kwlt.others/kept" "$scratch/target/kept" "$scratch/kwlt.file"
ln -s "$scratch/target" "$scratch/kwlt.link"
mkdir "$scratch/kwlt.fresh" "$scratch/kwlt.old"
touch -d '-2 minutes' "$scratch/kwlt.old"

TMPDIR=$scratch bash "$own_home" true || fail "own-home true failed"
[[ ! -e $killed_own ]] || fail "the killed process's folder $killed_own was left behind"
[[ -d $live_own ]] || fail "the folder of a process still running, $live_own, was removed"
for kept in kwlt.others/kept kwlt.file kwlt.link target/kept kwlt.fresh; do
  [[ -e $scratch/$kept ]] || fail "$kept, not a left-over of own-home, was removed"
done
[[ ! -e $scratch/kwlt.old ]] || fail "an empty folder left a while ago by a start killed at once was kept"

{
  kill "$live_pid"
  wait "$live_launcher"
} 2>/dev/null
[[ ! -e $live_own ]] || fail "the folder $live_own was left after its process ended"

((status == 0)) && echo "own-home: all checks passed"
exit "$status"
