#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo on a real X server, driven by real pointer moves and clicks: the
# title menu lights "はじめから" under the pointer and a click starts the
# story; a second start opens the extras menu, comes back to the title and
# quits from there through the confirmation, which writes the system file.
set -euo pipefail
build=$1
src=$2
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop title"
fail() {
  echo "desktop title: $*" >&2
  [ -s "$work/check.log" ] && tail -n 5 "$work/check.log" >&2
  exit 1
}

windowed_demo "$work/game"

start_xvfb


# Whether the window shows what `what` names: a lit button of the menu sheet
# (86), or the story's first scene (picture 200), compared pixel for pixel.
shows() {
  import -window "$win" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null || return 1
  python3 - "$1" "$work/shot.rgb" "$build/demo-work" 2>"$work/check.log" <<'PY'
import json, os, struct, sys
what, shot, gen = sys.argv[1:4]
d = open(shot, "rb").read()
if len(d) != 640 * 480 * 3:
    sys.exit(1)
screen = lambda x, y: tuple(d[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3])
probes = json.load(open(os.path.join(gen, "probes.json")))
def bmp(n):
    b = open(os.path.join(gen, probes[str(n)]["file"]), "rb").read()
    (off,) = struct.unpack("<I", b[10:14])
    w, h = struct.unpack("<ii", b[18:26])
    stride = (w * 3 + 3) & ~3
    return lambda x, y: (b[off + (h - 1 - y) * stride + x * 3 + 2], b[off + (h - 1 - y) * stride + x * 3 + 1],
                         b[off + (h - 1 - y) * stride + x * 3])
def piece(sheet, sx, sy, w, h, x, y):
    key = sheet(sx, sy + h - 1)
    return all(screen(x + i, y + j) == sheet(sx + i, sy + j)
               for j in range(h) for i in range(w) if sheet(sx + i, sy + j) != key)
menu = bmp(86)
checks = {
    "title-new": lambda: piece(menu, 0, 96, 168, 42, 427, 156),
    "title-quit": lambda: piece(menu, 0, 222, 168, 42, 427, 282),
    "extras": lambda: piece(menu, 0, 272, 168, 40, 428, 173),
    "room": lambda: all(screen(x, y) == bmp(200)(x, y) for y in range(60, 310, 7) for x in range(0, 440, 7)),
}
sys.exit(0 if checks[what]() else 1)
PY
}
until_shows() {
  for _ in $(seq 150); do
    shows "$1" && return 0
    sleep 0.1
  done
  return 1
}
# A real pointer move and left click at a point of the picture.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }

# --- first start: "はじめから" lit under the pointer; a click starts the story.
"$build/polmea" --game "$work/game" 2>"$work/first.log" &
first=$!
pids+=($first)
win=$(wait_window '^ポルメア$') || fail "no window: $(cat "$work/first.log")"
xdotool mousemove --window "$win" 510 176
until_shows title-new || fail "the title menu does not light はじめから under the pointer"
click 510 176
until_shows room || fail "はじめから did not start the story's first scene"
kill "$first"
wait "$first" 2>/dev/null || true

# --- second start: the extras, back to the title, and quit from it.
"$build/polmea" --game "$work/game" 2>"$work/second.log" &
second=$!
pids+=($second)
win=$(wait_window '^ポルメア$') || fail "no window on the second start: $(cat "$work/second.log")"
xdotool mousemove --window "$win" 510 176
until_shows title-new || fail "the title menu did not come up again"
click 510 260
xdotool mousemove --window "$win" 500 190
until_shows extras || fail "おまけ did not open the extras menu"
click 490 420
xdotool mousemove --window "$win" 510 300
until_shows title-quit || fail "the extras menu's 戻る did not lead back to the title"
rm -f "$work/game/Save00.dat"
click 510 300
dialog=$(wait_window '^確認$') || fail "終了 did not ask for confirmation"
xdotool mousemove --window "$dialog" 101 76 click 1
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the game did not end after the confirmed quit"
set +e
wait "$second"
rc=$?
set -e
[ "$rc" = 0 ] || fail "the game ended with status $rc: $(cat "$work/second.log")"
[ "$(stat -c %s "$work/game/Save00.dat" 2>/dev/null)" = 1296 ] || fail "the quit did not write the system file"
echo "desktop title: ok"
