# The time bound of bench/random/memocheck in whole milliseconds, so that
# what is handed to `timeout` is never a bound of 0, which `timeout` takes
# as no bound at all. Sourced; both functions print nothing for no bound.

# Milliseconds of a bound given in seconds, a fraction taken ("0.05" is 50);
# nothing when it is not a number or is under a millisecond.
bound_ms() { # seconds
  [[ $1 =~ [0-9] && $1 =~ ^([0-9]*)(\.([0-9]*))?$ ]] || return 0
  local whole=${BASH_REMATCH[1]:-0} fraction=${BASH_REMATCH[3]}000
  local ms=$((10#$whole * 1000 + 10#${fraction:0:3}))
  ((ms >= 1)) && printf '%d' "$ms"
  return 0
}

# Seconds left of a bound ending at end_ns, at now_ns (nanoseconds since
# the epoch, as `date +%s%N` says them), in whole milliseconds ("1.250");
# nothing when less than a millisecond is left.
seconds_left() { # end_ns now_ns
  local ms=$((($1 - $2) / 1000000))
  ((ms >= 1)) && printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
  return 0
}
