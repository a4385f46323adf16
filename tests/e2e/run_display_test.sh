#!/usr/bin/env bash
# The run command's display: a DISPLAY that no longer answers is replaced by a
# virtual display of its own, and the user is told; one that answers is kept.
#   run_display_test.sh SOURCE_DIR
set -euo pipefail
source "$1/scripts/display.sh"

pids=()
work=$(mktemp -d)
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A display nobody serves, as a session that has ended leaves it.
for number in $(seq 700 799); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && ! display_answers ":$number"; then export DISPLAY=:$number; break; fi
done
dead=$DISPLAY
choose_display pids "$work/display" >"$work/said"
grep -qF "The display $dead does not answer" "$work/said" || fail "nothing said of $dead: $(cat "$work/said")"
grep -qF "virtual X display $DISPLAY" "$work/said" || fail "no virtual display named: $(cat "$work/said")"
[ "$DISPLAY" != "$dead" ] || fail "the dead display was kept"
[ "$(cat "$work/display")" = "$DISPLAY" ] || fail "the display file does not name $DISPLAY"
display_answers "$DISPLAY" || fail "the virtual display $DISPLAY does not answer"
[ "$QT_QPA_PLATFORM" = xcb ] || fail "QT_QPA_PLATFORM is '$QT_QPA_PLATFORM'"

# A display that answers is used as it is.
unset QT_QPA_PLATFORM
live=$DISPLAY
choose_display pids "$work/again" >"$work/said-again"
[ "$DISPLAY" = "$live" ] || fail "the answering display $live was replaced by $DISPLAY"
[ ! -s "$work/said-again" ] || fail "said: $(cat "$work/said-again")"
[ ! -e "$work/again" ] || fail "a display file was written"
echo "ok: $dead replaced by $live"
