# SPDX-License-Identifier: GPL-3.0-or-later
# The common frame of the end-to-end runs on a real X server, sourced by
# tests/e2e/desktop_*.sh: a work folder removed at the end with every process
# the run started, the real window instead of CTest's offscreen platform, a
# single-instance socket kept away from a game the user may be running, and
# an Xvfb of its own.
#   x_session NAME        sets work and pids, the cleanup and fail "..."
#   start_xvfb [WxHxD]    starts the server and exports DISPLAY
#   wait_window [TITLE]   prints the first visible window whose title matches
#                         the regular expression (the game's by default),
#                         waiting up to 10 s; fails when none comes
#   keep_shots            copies the run's screenshots to $POLMEA_KEEP_SHOTS
#                         where that is set (fail does it too)
# A script that wants more from fail defines its own after x_session.

x_session() {
  x_session_name=$1
  work=$(mktemp -d)
  pids=()
  trap x_session_cleanup EXIT
  unset QT_QPA_PLATFORM
  export TMPDIR=$work/tmp
  mkdir -p "$TMPDIR"
}

x_session_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

keep_shots() {
  if [ -n "${POLMEA_KEEP_SHOTS:-}" ]; then cp "$work"/*.png "$POLMEA_KEEP_SHOTS"/ 2>/dev/null || true; fi
}

fail() {
  echo "$x_session_name: $*" >&2
  keep_shots
  exit 1
}

# -noreset: the server must stay up when the last client (a killed game) goes.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
}

wait_window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "${1:-^ポルメア$}" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to five seconds for window WIN to become WIDTH pixels wide; fails
# when it does not.
wait_width() {
  for _ in $(seq 50); do
    [ "$(xwininfo -id "$1" | awk '/Width:/ {print $2}')" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# A fresh copy of the built demo at DEST with no slots and a system file that
# has every option on but full screen, so that the window keeps its frame.
windowed_demo() {
  [ -e "$build/demo/SCRIPT.DAT" ] || fail "build/demo is missing: the demo target did not build"
  cp -r "$build/demo" "$1"
  rm -f "$1"/Save*.dat
  python3 - "$1/Save00.dat" <<'PY'
import sys
rec = bytearray(1296)
rec[1289:1295] = bytes([1, 1, 1, 1, 1, 0])
open(sys.argv[1], "wb").write(bytes(rec))
PY
}
