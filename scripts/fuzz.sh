#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds each (default 600),
# two at a time (one per core of a 2-core machine). Each line of the output
# gives a target's executions and executions per second. The corpus of each
# target grows in .fuzz-corpus/<target>/ between runs and is minimised after
# each run; a crash is kept as .fuzz-corpus/<target>-crash-* and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
parallel=2

if [ ! -d build-san/fuzz ]; then
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVANTREL_GUI=OFF -DVANTREL_BENCH=OFF -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON >/dev/null
fi
cmake --build build-san -j "$(nproc)" --target fuzz_targets >/dev/null

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

final_stat() {  # final_stat NAME LOG: the final statistic NAME of a libFuzzer log
  grep -oE "stat::$1: *[0-9]+" "$2" | grep -oE '[0-9]+$' || echo "?"
}

# Runs one target and prints its line of the report, also kept in
# $results/<name>; the report starts with FINDING when the target found one.
fuzz_one() {
  local target=$1 name corpus seeds log merged
  name=$(basename "$target")
  corpus=.fuzz-corpus/$name
  mkdir -p "$corpus"
  seeds=tests/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=""
  log=$results/$name.log
  if "$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=".fuzz-corpus/$name-" "$corpus" $seeds >"$log" 2>&1; then
    echo "$name: $(final_stat number_of_executed_units "$log") executions in $seconds s" \
      "($(final_stat average_exec_per_sec "$log") exec/s), no finding" >"$results/$name"
  else
    { echo "FINDING in $name:"; tail -n 40 "$log"; } >"$results/$name"
  fi
  cat "$results/$name"
  # Keep only the inputs that add coverage, so the corpus stays small.
  merged=$(mktemp -d "$results/$name.merge.XXXXXX")
  if "$target" -merge=1 "$merged" "$corpus" >"$log.merge" 2>&1; then
    rm -rf "$corpus" && mv "$merged" "$corpus"
  fi
}

running=0
for target in build-san/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

! grep -l '^FINDING' "$results"/*_fuzz >/dev/null
