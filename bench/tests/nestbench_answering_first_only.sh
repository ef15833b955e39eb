#!/usr/bin/env bash
# Stands in for nestbench in the cases of bench/random/memocheck: answers
# the first target of a set at once, with one fixed line, and never answers
# any other (it waits until the time bound ends it).
for arg; do file=$arg; done
if [[ $file == *_0001.txt ]]; then
  echo '{"sheets":1,"placed":1,"digest":"0"}'
  exit 0
fi
exec sleep infinity
