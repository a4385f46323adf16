#!/usr/bin/env bash
# Takes a screenshot of the main window under a virtual X server, with the
# board simulator answering PC Connect as COM1: docs/main-window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/docs/main-window.png}

scripts/ensure-packages.sh test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target vantrel vantrel-boardsim >/dev/null

folder=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

install -m 755 build/bin/vantrel "$folder/vantrel"
build/bin/vantrel-boardsim --folder "$folder" --com 1 >"$folder/sim.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q '^ready' "$folder/sim.log" && break; sleep 0.1; done

display=:97
Xvfb "$display" -screen 0 1024x600x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$folder" && DISPLAY=$display QT_QPA_PLATFORM=xcb ./vantrel) &
pids+=($!)
sleep "${SCREENSHOT_DELAY:-3}"
DISPLAY=$display import -window root "$out"
convert "$out" -trim +repage "$out"  # the bare screen around the window
echo "wrote $out"
