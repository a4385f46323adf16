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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  number_file=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  display=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  [ "$display" != ":" ] || { echo "The virtual X server (Xvfb) did not start." >&2; exit 1; }
  echo "$display" >"$root/build/run-display"
  echo "No display found: the program runs on the virtual X display $display, which you cannot see."
  echo "  To look at its window:  bash scripts/look.sh   (saves build/look.png)"
  echo "  To stop it:             press Ctrl+C; it closes as its window would, saving its settings."
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
fi
(cd "$folder" && ./vantrel)
