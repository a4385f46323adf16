#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds each (default 600).
# The corpus of each target grows in .fuzz-corpus/<target>/ between runs;
# a crash is kept as .fuzz-corpus/<target>-crash-* and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}

if [ ! -d build-san/fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVANTREL_GUI=OFF -DVANTREL_BENCH=OFF -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON >/dev/null
fi
cmake --build build-san -j "$(nproc)" >/dev/null

status=0
for target in build-san/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=.fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=tests/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=""
  log=$(mktemp)
  if "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=".fuzz-corpus/$name-" "$corpus" $seeds >"$log" 2>&1; then
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
    echo "$name: ${runs} executions in ${seconds} s, no finding"
  else
    echo "$name: FINDING"; tail -n 40 "$log"; status=1
  fi
  rm -f "$log"
done
exit $status
