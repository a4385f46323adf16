#!/usr/bin/env bash
# Builds Vantrel, prepares its program folder (the executable with its data
# files) and starts it there. When no board is linked as a COM port in that
# folder, the board simulator is started first and linked as COM1.
#
#   VANTREL_FOLDER   the program folder (default: build/run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantrel vantrel-boardsim vantrel-demo-catalogue codes_file

folder=${VANTREL_FOLDER:-$root/build/run}
mkdir -p "$folder"
install -m 755 build/bin/vantrel "$folder/vantrel"
cp -u build/bin/OCM.dat "$folder/"  # a codes file edited there since the build stays
if [ -d data/run ]; then
  cp -n data/run/* "$folder/" 2>/dev/null || true
fi
# A folder without definition files gets the demo catalogue; a user's catalogue is never touched.
if ! compgen -G "$folder/*.rdf" >/dev/null; then
  cp -n build/demo_catalogue/*.rdf build/demo_catalogue/*.hfl "$folder/"
fi

# A COM<n> link whose device exists counts as a board.
board_linked() {
  local link
  for link in "$folder"/COM*; do
    [ -e "$link" ] && return 0
  done
  return 1
}

simulator_pid=""
stop_simulator() {
  if [ -n "$simulator_pid" ]; then
    kill "$simulator_pid" 2>/dev/null || true
    wait "$simulator_pid" 2>/dev/null || true
  fi
}
trap stop_simulator EXIT

if ! board_linked; then
  echo "No board linked in $folder: starting the board simulator as COM1."
  log=$root/build/boardsim.log
  # The demo chips (data/demo_board/options, one argument a line).
  mapfile -t demo_board < data/demo_board/options
  build/bin/vantrel-boardsim --folder "$folder" --com 1 --pace "${demo_board[@]}" >"$log" 2>&1 &
  simulator_pid=$!
  for _ in $(seq 100); do
    grep -q '^ready' "$log" && break
    sleep 0.1
  done
  grep '^ready' "$log" || { echo "The board simulator did not start:" >&2; cat "$log" >&2; exit 1; }
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: running the program in a virtual X server (xvfb-run)."
  (cd "$folder" && xvfb-run -a ./vantrel)
else
  (cd "$folder" && ./vantrel)
fi
