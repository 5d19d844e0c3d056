#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A choice and a map pick made with real mouse moves and clicks in the desktop
# window on an X server: the story paints the screen in a colour that says
# which line and which place it was given.
set -euo pipefail
build=$1
. "$(dirname "$0")/lib/x_session.sh"
x_session "desktop choice and map"

mkdir -p "$work/game"

# No pictures: the scene is black, the choices are the only text on it.
python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes(32000))' "$work/game/Data.ifc"
cat >"$work/story.pms" <<'EOF'
script 1 bank 1
    choice 1                ; 北 or 南: F[1]
    jumpeq F[1] 2 @south
    bg 0 200 0 0            ; red for the first line
    show 0
    jump @next
south:
    bg 0 0 200 0            ; green for the second
    show 0
next:
    wait 0 2                ; a click goes on to the map
    set F[28] 1             ; 駅
    set F[23] 2             ; ヴェルダ邸, open without a marker
    map 0
    jumpeq F[1] 3 @house
    bg 0 0 0 200            ; blue for any other place
    show 0
    jump @end
house:
    bg 0 200 200 0          ; yellow for ヴェルダ邸
    show 0
end:
    wait 0 2
    jump @end
EOF
printf '== 1\n北へ行く\n南へ行く\n' >"$work/story.msg"
"$build/polmea-tool" script asm "$work/story.pms" -o "$work/game/SCRIPT.DAT" >/dev/null
"$build/polmea-tool" messages build "$work/story.msg" -o "$work/game" >/dev/null
python3 - "$work/game/Save00.dat" <<'PY'
import sys
system = bytearray(1296)
system[1289:1295] = bytes([1, 1, 1, 1, 1, 0])  # every option on but full screen
open(sys.argv[1], "wb").write(bytes(system))
PY

start_xvfb

"$build/polmea" --game "$work/game" 2>"$work/game.log" &
pids+=($!)
win=$(wait_window) || fail "no window appeared: $(cat "$work/game.log")"

# Pixels of the picture region x y w h that have the colour r,g,b.
count() {
  import -window "$win" "$work/shot.png"
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -fill white -opaque "rgb($5,$6,$7)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Waits until the region holds at least N pixels of the colour.
await() {
  local what=$1 n=$2
  shift 2
  for _ in $(seq 150); do
    [ "$(count "$@")" -ge "$n" ] && return 0
    sleep 0.1
  done
  cp "$work/shot.png" "${POLMEA_KEEP_SHOT:-/dev/null}" 2>/dev/null || true
  fail "$what: $(cat "$work/game.log")"
}
# Whole-screen colour of the story's answer.
await_fill() { await "$1" $((640 * 480 - 50)) 0 0 640 480 "${@:2}"; }

# The choice: two silver lines; the mouse on the second lights it in aqua.
xdotool mousemove --window "$win" 300 100
await "the choices did not appear" 30 0 224 640 32 192 192 192
await "the first choice did not appear" 30 0 192 640 32 192 192 192
xdotool mousemove --window "$win" 200 240
await "the line under the mouse is not lit" 30 0 224 640 32 0 255 255
[ "$(count 0 192 640 32 0 255 255)" = 0 ] || fail "the first line is lit too"
xdotool click 1
await_fill "the second line was not the one picked" 0 200 0

# On to the map: ヴェルダ邸 under the mouse names itself in the label, and a
# click picks it.
xdotool mousemove --window "$win" 600 460 click 1
sleep 1
xdotool mousemove --window "$win" 240 120
await "no place name while the mouse is on ヴェルダ邸" 10 480 22 150 22 255 255 255
xdotool click 1
await_fill "ヴェルダ邸 was not the place picked" 200 200 0
echo "desktop choice and map: ok"
