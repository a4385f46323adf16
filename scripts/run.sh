#!/usr/bin/env bash
# Builds Vantrel and its tools, prepares its program folder (the executable;
# the program keeps its files beside it) and starts the program there. When no
# board is linked at the COM port the program will open (the one its settings
# name, COM1 without settings), the board simulator is started and linked at
# that port.
#
#   VANTREL_FOLDER   the program folder (default: build/run)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantrel vantrel-cli vantrel-boardsim vantrel-listfile vantrel-demo-catalogue codes_file known_chips_file

folder=${VANTREL_FOLDER:-$root/build/run}
mkdir -p "$folder"
install -m 755 build/bin/vantrel "$folder/vantrel"
install -m 755 build/bin/vantrel-cli "$folder/vantrel-cli"  # the same program folder, from a terminal
cp -u build/bin/OCM.dat "$folder/"  # a codes file edited there since the build stays
install -m 644 build/bin/known_chips.txt "$folder/known_chips.txt"  # the program's own table: a new version replaces it
# A folder without definition files gets the demo catalogue; a user's catalogue is never touched.
if ! compgen -G "$folder/*.rdf" >/dev/null; then
  cp -n build/demo_catalogue/*.rdf build/demo_catalogue/*.hfl "$folder/"
  # A first start shows the first demo chip selected: settings item 001 is the
  # selection; the program fills in the rest when it closes.
  [ -e "$folder/vnt.dat" ] || echo "0010" | build/bin/vantrel-listfile encode "$folder/vnt.dat"
fi

# The port the program opens: the last item 000 of its settings; a value that
# is not a number from 1 to 255 means COM1, as in the program.
port=1
if [ -f "$folder/vnt.dat" ]; then
  stored=$(build/bin/vantrel-listfile decode "$folder/vnt.dat" 2>/dev/null | grep '^000' | tail -n 1 | cut -c4-) || true
  if [[ "$stored" =~ ^[0-9]{1,3}$ ]] && ((10#$stored >= 1 && 10#$stored <= 255)); then port=$((10#$stored)); fi
fi

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "$root/build/run-display"
}
trap cleanup EXIT

# Helpers run in sessions of their own, so that Ctrl+C reaches only the
# program, which then closes the normal way before they are stopped.
if [ -e "$folder/COM$port" ]; then
  echo "The program opens COM$port: $folder/COM$port -> $(readlink -f "$folder/COM$port")."
else
  echo "No board at COM$port in $folder (the port the program opens): starting the board simulator there."
  log=$root/build/boardsim.log
  # The demo chips (data/demo_board/options, one argument a line).
  mapfile -t demo_board < data/demo_board/options
  setsid build/bin/vantrel-boardsim --folder "$folder" --com "$port" --pace "${demo_board[@]}" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^ready' "$log" && break
    sleep 0.1
  done
  grep '^ready' "$log" || { echo "The board simulator did not start:" >&2; cat "$log" >&2; exit 1; }
fi

source scripts/display.sh
choose_display pids "$root/build/run-display"
(cd "$folder" && ./vantrel)
