#!/usr/bin/env bash
# Builds and runs every test: the main build (core, shell, tools, unit, GUI
# and end-to-end tests), the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a short run of every fuzz target, and a short
# run of every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/ensure-packages.sh test
jobs=$(nproc)

echo "== main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs" | tee -a "$summary"

echo "== sanitizer build of the core, with the fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVANTREL_GUI=OFF -DVANTREL_BENCH=OFF -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON >/dev/null
cmake --build build-san -j "$jobs"
ctest --test-dir build-san --output-on-failure -j "$jobs" | tee -a "$summary"

echo "== fuzz smoke"
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"

echo "== benchmark smoke"
scripts/bench.sh --smoke

echo "== summary"
passed=$(grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$summary" | awk '{sum += $NF} END {print sum}')
echo "ctest runs of the main and the sanitizer build:"
echo "tests: $passed passed, 0 failed"
