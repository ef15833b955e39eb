#!/usr/bin/env bash
# The lock and hand-over tests where /tmp is read-only and TMPDIR too long for
# their sockets, each run as CTest runs it, through scripts/own-home: with
# another short folder to be had they run there and pass; without one,
# own-home says why and they are skipped with that reason instead of failing.
# Tests that keep what a process writes to its error output, or run their
# code in a fresh process, pass either way.
# Usage: read-only-tmp.sh <shell_tests> <foundation_tests> <nestcore_tests>
set -uo pipefail
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=$(realpath "$1")
foundation_tests=$(realpath "$2")
nestcore_tests=$(realpath "$3")
skipped=77

# A test run in a mount namespace of its own: as root, or as root of a user
# namespace where the system allows one.
if [[ ${4:-} != --inside ]]; then
  if unshare --mount true 2>/dev/null; then
    namespace=(unshare --mount)
  elif unshare --map-root-user --mount true 2>/dev/null; then
    namespace=(unshare --map-root-user --mount)
  else
    echo "skipped: no mount namespace of our own can be had here"
    exit "$skipped"
  fi
  scratch=$(mktemp -d) || exit 1
  trap 'rm -rf "$scratch"' EXIT
  status=0
  for short_folder in yes no; do
    "${namespace[@]}" bash "${BASH_SOURCE[0]}" "$tests" "$foundation_tests" "$nestcore_tests" \
      --inside "$short_folder" "$scratch" || status=1
  done
  ((status == 0)) && echo "read-only /tmp: all checks passed"
  exit "$status"
fi

short_folder=$5
scratch=$6
status=0
fail() {
  echo "FAILED ($([[ $short_folder == yes ]] && echo "a short folder to be had" || echo "no short folder")): $*"
  status=1
}

# /tmp read-only; a TMPDIR of 90 bytes on a file system of its own, and a
# home and a runtime folder as long. /dev/shm is the short folder to be had
# (a fresh one where it is not writable), or is read-only too, as is the
# user's folder in /run/user. What is mounted inside a folder made read-only
# stays writable.
padding=$(printf 'p%.0s' $(seq 100))
long=$scratch/
((${#long} < 89)) && long+=${padding:0:$((90 - ${#long}))} || long+=p
read_only() { mount --rbind "$1" "$1" && mount -o remount,ro,bind "$1"; }
if [[ $short_folder == yes && ! -w /dev/shm ]]; then
  mount -t tmpfs tmpfs /dev/shm || exit 1
fi
mkdir -p "$long" && mount -t tmpfs tmpfs "$long" || exit 1
mkdir -p "$long/home" "$long/runtime"
chmod 700 "$long/runtime"
read_only /tmp || exit 1
if [[ $short_folder == no ]]; then
  read_only /dev/shm || exit 1
  if [[ -d /run/user/$(id -u) ]]; then
    read_only "/run/user/$(id -u)" || exit 1
  fi
fi
touch /tmp/kwlt.write 2>/dev/null && fail "/tmp was not made read-only"
export TMPDIR=$long HOME=$long/home XDG_RUNTIME_DIR=$long/runtime QT_QPA_PLATFORM=offscreen

# What own-home tells the test process, and says itself.
said=$(bash "$scripts/own-home" sh -c 'printf "%s\n%s\n" "$TMPDIR" "${KWL_NO_ROOM_FOR_A_SOCKET:-}"' 2>&1 >"$long/told")
mapfile -t told <"$long/told"
if [[ $short_folder == yes ]]; then
  [[ ${told[0]:-} == /dev/shm/kwlt.*/tmp ]] || fail "the test's temporary folder is ${told[0]:-none}, not in /dev/shm"
  [[ -z ${told[1]:-} && -z $said ]] || fail "own-home said: $said${told[1]:-}"
else
  [[ ${told[0]:-} == "$long"/kwlt.*/tmp ]] || fail "the test's temporary folder is ${told[0]:-none}, not in TMPDIR"
  [[ ${told[1]:-} == *"no folder of a short path"* ]] || fail "the test was not told why there is no short folder"
  (($(grep -c "no folder of a short path" <<<"$said") == 1)) || fail "own-home did not say once why: $said"
fi

# Tests of the lock and the hand-over in the process and with the program.
for test in HandOverTest.ALaterStartThatCannotHandOverSaysSoAndFails \
  HandOverTest.TwoProgramsStartedAtOnceEndInOneWindowWithBothProjects \
  SingleInstanceTest.TheSocketBelongsToTheSessionOfTheLock; do
  output=$(bash "$scripts/own-home" "$tests" --gtest_filter="$test" 2>&1)
  ended=$?
  if [[ $short_folder == yes ]]; then
    [[ $ended == 0 && $output == *"[  PASSED  ] 1 test"* && $output != *SKIPPED* ]] ||
      fail "$test ended with $ended:"$'\n'"$output"
  else
    [[ $ended == 0 && $output == *"[  SKIPPED ] 1 test"* && $output == *"no folder of a short path"* ]] ||
      fail "$test was not skipped with the reason (it ended with $ended):"$'\n'"$output"
  fi
done

for test in "$foundation_tests SessionLogTest.TheLogLivesInThePerUserDataFolderAndStartsWithItsHeader" \
  "$nestcore_tests TryOCDMemory.RemembersAndChecks" \
  "$nestcore_tests TryOCDMemoryUnits.CheckModeCoversTheUnitAnswerByLikeness"; do
  output=$(bash "$scripts/own-home" "${test% *}" --gtest_filter="${test##* }" 2>&1)
  ended=$?
  [[ $ended == 0 && $output == *"[  PASSED  ] 1 test"* ]] ||
    fail "${test##* } ended with $ended:"$'\n'"$output"
done
exit "$status"
