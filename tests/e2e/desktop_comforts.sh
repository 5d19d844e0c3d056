#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's comforts on real X servers (1920x1080): Alt+3 lowered to the
# scale that fits the screen while 3 is kept; the settings dialog from the
# title, in the player's language; the notices of F12, Alt+S and A over the
# full-screen picture, gone after a few seconds; in the story the quick save
# asks nothing and the quick load asks first; and two starts on two displays
# with their own runtime folders each show their game.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop comforts"

windowed_demo "$work/game"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_PICTURES_DIR=$work/pictures HOME=$work/home
mkdir -p "$work/run1" "$work/run2" "$HOME"
chmod 700 "$work/run1" "$work/run2"
export XDG_RUNTIME_DIR=$work/run1
start_xvfb 1920x1080x24

# The player's language: Japanese (LANGUAGE, since the machine may have no
# Japanese locale installed for LANG).
LANGUAGE=ja "$build/polmea" --game "$work/game" 2>"$work/game.log" &
game=$!
pids+=($game)
win=$(wait_window) || fail "no window: $(cat "$work/game.log")"
xdotool mousemove 5 5
sleep 1

# --- Alt+3: 1920x1440 would not fit; the window is the picture at twice its
# size, and three is what is kept.
xdotool key --window "$win" alt+3
for _ in $(seq 50); do
  height=$(xwininfo -id "$win" | awk '/Height:/ {print $2}')
  [ "$height" = 960 ] && break
  sleep 0.1
done
[ "$height" = 960 ] || fail "after Alt+3 the window is $height high on a 1080 screen"
grep -q '^Scale=3' "$XDG_CONFIG_HOME/polmea/polmea.conf" || fail "the scale kept is not 3: $(cat "$XDG_CONFIG_HOME/polmea/polmea.conf")"

# --- F1 on the title: the program's settings, titled in Japanese.
xdotool key --window "$win" F1
dialog=$(wait_window '^設定$') || fail "F1 did not open the settings dialog on the title"
import -window "$dialog" "$work/settings.png"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(xdotool search --onlyvisible --name '^設定$' 2>/dev/null)" ] && break; sleep 0.1; done

# --- full screen, and each notice over the picture in a shot of the screen.
xdotool key --window "$win" F11
wait_width "$win" 1920 || fail "F11 did not make the window full screen"
# The scale's notice gone, the plain picture.
sleep 3.5
import -window root "$work/plain.png"
# Where a shot differs from the plain screen: WxH+X+Y, or nothing.
changed() { convert "$work/plain.png" "$1" -compose difference -composite -threshold 1% -trim -format '%wx%h+%X+%Y' info: 2>/dev/null || true; }
notice_shows() {
  local name=$1 key=$2
  # Once more when a loaded machine lost the key (the notice lasts seconds).
  for _ in 1 2 3; do
    xdotool key --window "$win" "$key"
    for _ in $(seq 10); do
      import -window root "$work/$name.png"
      box=$(changed "$work/$name.png")
      case $box in 1x1+* | "") ;; *) break 2 ;; esac
      sleep 0.1
    done
  done
  # The plate lies over the picture's top left, on the picture, nowhere else.
  python3 - "$box" "$name" <<'PY' || fail "the $name notice is not where it belongs: changed $box"
import re, sys
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\++(-?\d+)\++(-?\d+)", sys.argv[1]).groups())
assert w > 40 and h > 10, "nothing shown"
assert y + h < 1080 // 4 and x < 1920 // 2, "not at the top left"
PY
}
notice_shows screenshot F12
ls "$XDG_PICTURES_DIR"/polmea-*.png >/dev/null 2>&1 || ls "$HOME"/Pictures/polmea-*.png >/dev/null 2>&1 ||
  ls "$HOME"/polmea-*.png >/dev/null 2>&1 || fail "F12 wrote no picture"
notice_shows skip-read-only alt+s
notice_shows autoforward a
xdotool key --window "$win" a  # auto-forward off again
# A few seconds later the picture is whole again.
for _ in $(seq 60); do
  import -window root "$work/after.png"
  [ -z "$(changed "$work/after.png" | grep -v '^1x1+')" ] && break
  sleep 0.1
done
[ -z "$(changed "$work/after.png" | grep -v '^1x1+')" ] || fail "a notice stayed over the picture"

# --- into the story: F5 saves slot 1 asking nothing; F9 asks first.
xdotool key --window "$win" F11
wait_width "$win" 1280 || true
xdotool mousemove --window "$win" 1020 352 click 1  # はじめから at twice the size
empty=$(md5sum <"$work/game/Save01.dat")
saved=""
for _ in $(seq 60); do
  xdotool key --window "$win" F5
  sleep 0.3
  [ -n "$(xdotool search --onlyvisible --name '^確認$' 2>/dev/null)" ] && fail "the quick save asked"
  [ "$(md5sum <"$work/game/Save01.dat")" != "$empty" ] && { saved=yes; break; }
  xdotool key --window "$win" Return
done
import -window "$win" "$work/story.png"
[ -n "$saved" ] || fail "F5 never saved slot 1 in the story"
xdotool key --window "$win" F9
question=$(wait_window '^確認$') || fail "F9 during play did not ask"
import -window "$question" "$work/load-question.png"
xdotool key Escape
kill -0 "$game" || fail "the game ended"

# --- a second display with a runtime folder of its own starts its own game.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$work/display2" 2>"$work/xvfb2.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display2" ] && break; sleep 0.1; done
display2=:$(head -n1 "$work/display2")
DISPLAY=$display2 XDG_RUNTIME_DIR=$work/run2 "$build/polmea" --game "$work/game" 2>"$work/second.log" &
pids+=($!)
DISPLAY=$display2 wait_window >/dev/null || fail "the start on the second display shows nothing: $(cat "$work/second.log")"
[ -n "$(xdotool search --onlyvisible --name '^ポルメア$' 2>/dev/null)" ] || fail "the first display lost its game"
[ -S "$work/run1/$(ls "$work/run1" | grep -v lock | head -n1)" ] || fail "no instance socket in the runtime folder"
keep_shots
echo "desktop comforts: ok"
