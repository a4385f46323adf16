#!/usr/bin/env bash
# Builds and runs every test: the main build (core, shell, tools, unit, GUI
# and end-to-end tests), the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of every fuzz target, and a short
# run of every benchmark. Ends with the count of tests passed and the time
# each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
summary=$(mktemp)
sanitizer_log=$(mktemp)
times_dir=$(mktemp -d)
sanitizer_pid=""
cleanup() {
  # A failure leaves no sanitizer build running on its own.
  if [ -n "$sanitizer_pid" ]; then kill -- -"$sanitizer_pid" 2>/dev/null || true; fi
  rm -rf "$summary" "$sanitizer_log" "$times_dir"
}
trap cleanup EXIT

now() { echo "${EPOCHREALTIME/,/.}"; }
seconds_since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.0f", e - s }'; }
# cpu_seconds FILE: the children's user + system seconds in the output of `times`
cpu_seconds() {
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); sum += t[1] * 60 + t[2] } }
       END { printf "%.0f", sum }' "$1"
}
script_start=$(now)

# timed NAME COMMAND...: runs the command in a subshell of its own and notes
# its wall-clock seconds and its CPU seconds (user + system of every process it
# ran), so phases that overlap are still counted apart.
timed() {
  local name=$1 start
  shift
  start=$(now)
  ( "$@"; times >"$times_dir/$name.cpu" )
  printf '%s\t%s\t%s\t%s\n' "$start" "$name" "$(seconds_since "$start")" \
    "$(cpu_seconds "$times_dir/$name.cpu")" >"$times_dir/$name.phase"
}

main_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs"
}
main_tests() {
  QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" | tee -a "$summary"
}
# At idle priority the sanitizer build only takes the processor time that the
# main build and the main tests leave over, so it cannot slow a timed test.
sanitizer_build() {
  chrt --idle -p 0 "$BASHPID" >/dev/null
  CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVANTREL_GUI=OFF -DVANTREL_BENCH=OFF -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON >/dev/null
  cmake --build build-san -j "$jobs"
}
sanitizer_tests() {
  ctest --test-dir build-san --output-on-failure -j "$jobs" | tee -a "$summary"
}

timed "packages" scripts/ensure-packages.sh test

echo "== main build (the sanitizer build of the core, with the fuzz targets, runs beside it at idle priority)"
set -m  # the sanitizer build in a process group of its own, which cleanup can stop whole
timed "sanitizer build (idle priority)" sanitizer_build >"$sanitizer_log" 2>&1 &
sanitizer_pid=$!
set +m
timed "main build" main_build

echo "== main tests"
timed "main tests" main_tests

echo "== sanitizer build"
# The timed tests are over: from here the sanitizer build need not leave the
# processor to other work (at idle priority, other load on the machine would
# hold it back for as long as that load runs).
for pid in $(pgrep -g "$sanitizer_pid" 2>/dev/null); do chrt --other -p 0 "$pid" >/dev/null 2>&1 || true; done
if ! wait "$sanitizer_pid"; then
  sanitizer_pid=""
  cat "$sanitizer_log"
  echo "the sanitizer build failed" >&2
  exit 1
fi
sanitizer_pid=""
cat "$sanitizer_log"

echo "== sanitizer tests"
timed "sanitizer tests" sanitizer_tests

echo "== fuzz smoke"
timed "fuzz smoke" scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

echo "== benchmark smoke"
timed "benchmark smoke" scripts/bench.sh --smoke

echo "== summary"
passed=$(grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" | awk '{sum += $NF} END {print sum}')
echo "ctest runs of the main and the sanitizer build:"
echo "tests: $passed passed, 0 failed"
echo
times >"$times_dir/all.cpu"
echo "phase times in seconds (CPU: user + system of all its processes; overlapping phases overlap in wall time):"
{
  printf '%s\t%s\t%s\n' phase wall CPU
  sort -n "$times_dir"/*.phase | cut -f2-
  printf '%s\t%s\t%s\n' "whole test command" "$(seconds_since "$script_start")" \
    "$(cpu_seconds "$times_dir/all.cpu")"
} | awk -F'\t' '{ printf "  %-34s %6s %6s\n", $1, $2, $3 }'
