#!/usr/bin/env bash
# The time bound's arithmetic of bench/random/memocheck (time_left.sh): a
# bound read in whole milliseconds, and what is left of it never said as 0,
# which `timeout` would take as no bound at all.
# Usage: time_left_test.sh <time_left.sh>
set -u
source "$1"
faults=0
expect() { # what-was-asked said wanted
  if [[ $2 != "$3" ]]; then
    echo "FAILED: $1 said '$2', not '$3'"
    faults=$((faults + 1))
  fi
}
# Nanoseconds: the bound's end, the time now; the seconds left.
while read -r end now wanted; do
  expect "seconds_left $end $now" "$(seconds_left "$end" "$now")" "${wanted#-}"
done <<'TABLE'
2500000000 0 2.500
1000001000000 1000000000000 0.001
1000000400000 1000000000000 -
1000000999999 1000000000000 -
1000000000000 1000000000000 -
1000000000000 1000000400000 -
1001999999999 1000000000000 1.999
1300000000000 1000000000000 300.000
TABLE
# A bound in seconds; its milliseconds, none when it is no bound.
while read -r seconds wanted; do
  expect "bound_ms $seconds" "$(bound_ms "$seconds")" "${wanted#-}"
done <<'TABLE'
300 300000
0.05 50
.5 500
2. 2000
0.001 1
0.0009 -
0.0005 -
0 -
0.000 -
. -
1e3 -
-1 -
abc -
TABLE
((faults == 0)) && echo "every case as wanted"
((faults == 0))
