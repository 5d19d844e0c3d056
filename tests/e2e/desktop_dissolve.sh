#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window after dissolves on a real X server: at twice the picture's size,
# two dissolves between the demo's pictures, and then every pixel of the
# window is the game's own picture (its F12 shot) scaled up.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop dissolve"

windowed_demo "$work/game"
cat >"$work/dissolve.src" <<'SRC'
script 1 bank 1
    wait 0 2
    bg 200
    show 1 20
    bg 203
    show 1 20
stay:
    wait 0 2
    jump @stay
SRC
"$build/polmea-tool" script asm "$work/dissolve.src" -o "$work/game/SCRIPT.DAT" >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_PICTURES_DIR=$work/pictures HOME=$work/home
mkdir -p "$HOME" "$XDG_PICTURES_DIR"
start_xvfb 1920x1080x24

"$build/polmea" --game "$work/game" 2>"$work/game.log" &
pids+=($!)
win=$(wait_window) || fail "no window: $(cat "$work/game.log")"
xdotool key --window "$win" alt+2
wait_width "$win" 1280 || fail "Alt+2 did not double the window"
# The scale's notice gone, then the click that starts the dissolves.
sleep 3.5
xdotool mousemove --window "$win" 640 480 click 1
# The dissolves are over once the window stays the same (a loaded machine
# may take its time).
import -window "$win" "$work/before.png"
for _ in $(seq 60); do
  sleep 0.3
  import -window "$win" "$work/now.png"
  [ "$(compare -metric AE "$work/before.png" "$work/now.png" null: 2>&1 || true)" = 0 ] &&
    [ "$(convert "$work/now.png" -format '%[fx:int(255*maxima)]' info:)" -gt 0 ] && break
  mv "$work/now.png" "$work/before.png"
done
xdotool key --window "$win" F12
for _ in $(seq 50); do
  shot=$(ls "$XDG_PICTURES_DIR"/polmea-*.png "$HOME"/Pictures/polmea-*.png 2>/dev/null | head -n1 || true)
  [ -n "$shot" ] && break
  sleep 0.1
done
[ -n "$shot" ] || fail "F12 wrote no picture"
[ "$(identify -format '%wx%h' "$shot")" = 640x480 ] || fail "the game's picture is $(identify -format '%wx%h' "$shot")"
convert "$shot" -scale 200% "$work/want.png"
# Once the screenshot's notice is gone.
for _ in $(seq 60); do
  import -window "$win" "$work/window.png"
  differ=$(compare -metric AE "$work/want.png" "$work/window.png" null: 2>&1 || true)
  [ "$differ" = 0 ] && break
  sleep 0.1
done
[ "$differ" = 0 ] || fail "$differ window pixels differ from the game's picture at twice its size"
# Not a black screen held to a black picture: the dissolves showed the demo's
# second picture.
[ "$(convert "$shot" -format '%[fx:int(255*maxima)]' info:)" -gt 0 ] || fail "the game's picture is black"
echo "desktop dissolve: ok"
