# Sourced by the run command: makes sure the program gets a display that
# answers. A DISPLAY inherited from a session that has ended (a closed SSH
# forward, a stopped X server) would make the program abort; without a display
# that answers, a virtual X server (Xvfb) is started and the user told.
#
#   choose_display PIDS_ARRAY_NAME DISPLAY_FILE
# starts Xvfb when needed, adds its process id to the named array, writes its
# display to DISPLAY_FILE, and exports DISPLAY and QT_QPA_PLATFORM.

# True when the X display $1 accepts a client within five seconds.
display_answers() {
  DISPLAY=$1 timeout 5 xdpyinfo >/dev/null 2>&1
}

choose_display() {
  local -n started=$1
  local display_file=$2
  if [ -n "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && ! display_answers "$DISPLAY"; then
    echo "The display $DISPLAY does not answer (its session may have ended): starting a virtual display instead."
    unset DISPLAY
  fi
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then return 0; fi

  local number_file display
  number_file=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
  started+=($!)
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  display=":$(head -n 1 "$number_file")"
  rm -f "$number_file"
  [ "$display" != ":" ] || { echo "The virtual X server (Xvfb) did not start." >&2; return 1; }
  echo "$display" >"$display_file"
  echo "No display found: the program runs on the virtual X display $display, which you cannot see."
  echo "  To look at its window:  bash scripts/look.sh   (saves build/look.png)"
  echo "  To stop it:             press Ctrl+C; it closes as its window would, saving its settings."
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
}
