#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A play of the demo in the window, recorded with --record while real keys,
# a click and game menu choices drive it on an X server: the arrow keys
# point at the title's first button, Return starts and advances the story,
# Page Up, Page Down and the wheel step through the log and the wheel on into
# the history and out again, Esc opens the game menu for the
# options dialog and for 終了. A headless run of the recording ends in the
# same state and on the same picture as the window did.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop record"

[ -e "$build/demo/SCRIPT.DAT" ] || fail "build/demo is missing: the demo target did not build"
cp -r "$build/demo" "$work/game"
rm -f "$work"/game/Save*.dat
python3 - "$work/game/Save00.dat" <<'PY'
import sys
rec = bytearray(1296)
rec[1289:1295] = bytes([1, 1, 1, 1, 1, 0])  # every option on but full screen
open(sys.argv[1], "wb").write(bytes(rec))
PY
# The replay starts from the same folder as the play did.
cp -r "$work/game" "$work/replay"

start_xvfb


cd "$work"
"$build/polmea" --game "$work/game" --record rec.events 2>"$work/game.log" &
game=$!
pids+=($game)
win=$(wait_window '^ポルメア$') || fail "no window: $(cat "$work/game.log")"
key() { xdotool key --window "$win" "$@"; sleep 0.4; }

sleep 1.5
# Up from the middle of the picture until the top button: はじめから.
key Up
key Up
key Up
key Return
sleep 2
key Return
sleep 1
xdotool mousemove --window "$win" 300 200 click 1
sleep 1.2
key Prior
key Next
# The wheel: up through the log to its oldest message, and on into the
# history; down past its newest line, back onto that message; down to the
# newest.
is_history() { xdotool search --onlyvisible --name '^(History|履歴)$' 2>/dev/null | head -n1 || true; }
ups=0
history=""
while [ -z "$history" ] && [ $ups -lt 25 ]; do
  xdotool click 4
  ups=$((ups + 1))
  sleep 0.4
  history=$(is_history)
done
[ -n "$history" ] || fail "the wheel up past the oldest message did not open the history"
[ $ups -gt 1 ] || fail "the first turn of the wheel opened the history instead of stepping back"
xdotool mousemove --window "$history" 60 40 click 5
for _ in $(seq 50); do [ -z "$(is_history)" ] && break; sleep 0.1; done
[ -z "$(is_history)" ] || fail "the wheel down did not leave the history"
xdotool mousemove --window "$win" 300 200
sleep 0.4
for _ in $(seq $((ups - 1))); do
  xdotool click 5
  sleep 0.4
done
key Return
sleep 1
# The game menu from the keyboard: オプション (third from the bottom), OK.
key Escape
xdotool key Up Up Up Return
sleep 0.3
dialog=$(wait_window 'オプション') || fail "the options dialog did not open"
xdotool key Return
sleep 0.5
key Return
sleep 1
# 終了 (the bottom item) and OK to the question.
key Escape
xdotool key Up Return
wait_window '^確認$' >/dev/null || fail "終了 did not ask for confirmation"
xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end after the confirmed quit"
wait "$game" || fail "the game ended with an error: $(cat "$work/game.log")"

[ -s rec.events.desktop.json ] || fail "the window wrote no state at the end"
for what in 'hold return' click 'key pageup' 'key pagedown' 'menu N8' 'options ' 'menu Exit1' 'answer ok'; do
  grep -q "^$what" rec.events || fail "the recording has no '$what': $(cat rec.events)"
done
grep -q '^mouse ' rec.events || fail "the recording has no pointer moves"
[ "$(grep -c '^key pageup' rec.events)" = $((ups + 1)) ] || fail "Page Up and the wheel up are not both steps back: $(cat rec.events)"
[ "$(grep -c '^key pagedown' rec.events)" = "$ups" ] || fail "Page Down and the wheel down are not both steps forward"
[ "$(grep -c '^history close' rec.events)" = 1 ] || fail "leaving the history is not in the recording: $(cat rec.events)"

"$build/polmea" --headless --game "$work/replay" --events rec.events 2>"$work/replay.log" ||
  fail "the replay failed: $(cat "$work/replay.log")"
cmp -s rec.events.desktop.json rec.events.state.json ||
  fail "the replay ends in another state: $(diff rec.events.desktop.json rec.events.state.json | head -20)"
convert rec.events.desktop.png rgb:desktop.rgb
convert rec.events.png rgb:replay.rgb
cmp -s desktop.rgb replay.rgb || fail "the replay ends on another picture"
cmp -s "$work/game/Save00.dat" "$work/replay/Save00.dat" || fail "the replay wrote another system file"
echo "desktop record: ok"
