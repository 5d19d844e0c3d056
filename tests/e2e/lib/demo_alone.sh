# SPDX-License-Identifier: GPL-3.0-or-later
# The demo played from its title to its end and back with one kind of input
# alone, sourced by demo_keyboard.sh, demo_gamepad.sh and their desktop_
# counterparts:
#   demo_alone BUILD SRC NAME EVENTS FORBIDDEN            headless
#   demo_alone_in_window BUILD SRC NAME EVENTS FORBIDDEN  in the window on Xvfb
# EVENTS is the events file under tests/e2e; a line starting with one of the
# FORBIDDEN words (a grep -E alternation) means another kind of input crept
# in. The play must end at the title menu with the ending seen; in the
# window, also in the same game state as a headless run of the same file.

# Sets work (removed at the end unless a caller's x_session owns it) and
# copies a fresh demo and the events into it.
demo_alone_prepare() {
  local build=$1 src=$2 name=$3 events=$4 forbidden=$5
  [ -e "$build/demo/SCRIPT.DAT" ] || { echo "$name: build/demo is missing" >&2; exit 1; }
  if grep -Eq "^($forbidden)" "$src/tests/e2e/$events"; then
    echo "$name: the events use another kind of input ($forbidden)" >&2
    exit 1
  fi
  if [ -z "${work:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
  fi
  cp -r "$build/demo" "$work/game"
  rm -f "$work"/game/Save*.dat
  cp "$src/tests/e2e/$events" "$work/play.events"
}

# Plays play.events headless from a copy of the fresh game; the state at the
# end goes to $work/$1.
demo_alone_headless() {
  local build=$1 name=$2 out=$3
  rm -rf "$work/headless" && cp -r "$work/game" "$work/headless"
  { cat "$work/play.events"; echo "state $out"; } >"$work/headless.events"
  (cd "$work" && "$build/polmea" --headless --game headless --events headless.events 2>headless.log) || {
    echo "$name: $(grep -v XDG_RUNTIME "$work/headless.log")" >&2
    exit 1
  }
}

# The play ended at the title menu, with the ending seen.
demo_alone_check_end() {
  python3 - "$2" <<'PY' || { echo "$1: the play did not end at the title with the ending seen" >&2; exit 1; }
import json, sys
s = json.load(open(sys.argv[1]))
sys.exit(0 if s["TaskNo"] == 9011 and s["SystemFlg"][12] == 1 and s["SystemFlg"][17] == 1 else 1)
PY
}

demo_alone() {
  local build=$1 src=$2 name=$3
  demo_alone_prepare "$@"
  demo_alone_headless "$build" "$name" end.json
  demo_alone_check_end "$name" "$work/end.json"
  echo "$name: ok"
}

demo_alone_in_window() {
  local build=$1 src=$2 name=$3
  . "$src/tests/e2e/lib/x_session.sh"
  x_session "$name"
  demo_alone_prepare "$@"
  # The desktop's settings and read-messages store stay in the work folder.
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  start_xvfb
  (cd "$work" && timeout 240 "$build/tests/window_player" game play.events window.json 2>window.log) ||
    fail "the play in the window stopped: $(grep -v XDG_RUNTIME "$work/window.log" | tail -5)"
  demo_alone_check_end "$name" "$work/window.json"
  demo_alone_headless "$build" "$name" headless.json
  python3 - "$work/window.json" "$work/headless.json" <<'PY' || fail "the window and a headless run end in other states"
import json, sys
w, h = (json.load(open(p)) for p in sys.argv[1:])
keys = ["TaskNo", "Flg", "SystemFlg", "MsgLog", "MsgLogPos", "CgSeen", "BgmHeard", "options"]
diff = [k for k in keys if w[k] != h[k]]
if diff:
    print("differ: " + ", ".join(diff), file=sys.stderr)
sys.exit(1 if diff else 0)
PY
  echo "$name: ok"
}
