#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's two questions in the window on a real X server, answered
# both ways: saving over a used slot through the game's SAVE menu asks
# "overwrite slot 1?" (No leaves the slot's bytes as they were, Yes writes
# it), and F9 during play asks before loading (No leaves the game where it
# was, Yes loads the slot).
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop questions"

windowed_demo "$work/game"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
start_xvfb

LANGUAGE=ja "$build/polmea" --game "$work/game" 2>"$work/game.log" &
game=$!
pids+=($game)
win=$(wait_window) || fail "no window: $(cat "$work/game.log")"
key() { xdotool key --window "$win" "$@"; sleep 0.4; }
slot=$work/game/Save01.dat
sum() { md5sum <"$slot" 2>/dev/null || true; }
question_up() { [ -n "$(xdotool search --onlyvisible --name '^確認$' 2>/dev/null)" ]; }
question_gone() {
  for _ in $(seq 50); do question_up || return 0; sleep 0.1; done
  fail "the question stayed open"
}
# The message band of the window's picture, which says where the story is:
# without the wait cursor, which turns meanwhile, and below the notices.
picture() {
  import -window "$win" "$work/$1.png"
  convert "$work/$1.png" -fill black -draw 'rectangle 542,446 573,477' -crop 640x160+0+320 "rgb:$work/$1.rgb"
}
# The band once the message has typed out: the same twice half a second
# apart.
settled() {
  picture "$1"
  for _ in $(seq 30); do
    sleep 0.5
    cp "$work/$1.rgb" "$work/last.rgb"
    picture "$1"
    cmp -s "$work/$1.rgb" "$work/last.rgb" && return 0
  done
  fail "the message band never settled"
}

sleep 1.5
# Up from the middle of the picture to the title's top button: はじめから.
key Up
key Up
key Up
key Return
# Slot 1 used: the quick save, which asks nothing, where the story lets it.
# (The game makes its slot files empty as it starts.)
empty=$(sum)
for _ in $(seq 60); do
  key F5
  question_up && fail "the quick save asked"
  [ "$(sum)" != "$empty" ] && break
  key Return
done
[ "$(sum)" != "$empty" ] || fail "F5 never saved slot 1 in the story"
quick=$(sum)
# On to a later message, which a save over slot 1 would write.
key Return
key Return
sleep 1.5

# The game menu from the keyboard: セーブ (fifth from the bottom), slot 1.
save_slot1() {
  key Escape
  xdotool key Up Up Up Up Up Right Return
  for _ in $(seq 50); do question_up && return 0; sleep 0.1; done
  fail "saving over the used slot 1 did not ask"
}
save_slot1
import -window "$(xdotool search --onlyvisible --name '^確認$' | head -n1)" "$work/overwrite-question.png"
xdotool key Escape
question_gone
sleep 0.5
[ "$(sum)" = "$quick" ] || fail "No to the overwrite question changed slot 1"
save_slot1
xdotool key Return
question_gone
for _ in $(seq 50); do [ "$(sum)" != "$quick" ] && break; sleep 0.1; done
[ "$(sum)" != "$quick" ] || fail "Yes to the overwrite question did not write slot 1"
settled saved

# Further on, then F9: No stays there, Yes comes back to the saved message.
key Return
key Return
settled before
cmp -s "$work/saved.rgb" "$work/before.rgb" && fail "the story did not move on from the saved message"
key F9
for _ in $(seq 50); do question_up && break; sleep 0.1; done
question_up || fail "F9 during play did not ask"
xdotool key Escape
question_gone
sleep 1
picture refused
cmp -s "$work/before.rgb" "$work/refused.rgb" || fail "No to the load question changed the game"
written=$(sum)
key F9
for _ in $(seq 50); do question_up && break; sleep 0.1; done
question_up || fail "F9 asked only once"
xdotool key Return
question_gone
# The fade out, the restore and the message again.
for _ in $(seq 30); do
  sleep 0.5
  picture loaded
  cmp -s "$work/saved.rgb" "$work/loaded.rgb" && break
done
cmp -s "$work/saved.rgb" "$work/loaded.rgb" || fail "Yes to the load question did not come back to the saved message"
[ "$(sum)" = "$written" ] || fail "loading wrote slot 1"
kill -0 "$game" || fail "the game ended: $(cat "$work/game.log")"
keep_shots
echo "desktop questions: ok"
