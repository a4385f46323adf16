#!/usr/bin/env bash
# Runs every benchmark and prints its figures. --smoke runs each one briefly,
# only to show that it still works.
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
if [ "${1:-}" = "--smoke" ]; then args=(--benchmark_min_time=0.01); fi

cmake --build build -j "$(nproc)" >/dev/null
for bench in build/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "-- $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench" "${args[@]}"
done
