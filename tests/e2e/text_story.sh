#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short story written as a script source and a message source, built with
# polmea-tool and played headless: it types a message out, waits, steps back
# to the older message in silver, returns, advances, lets the auto-advance
# call its aside, and closes the window. The screenshots are checked where the
# text cells, the shadow and the colours lie.
#
# usage: text_story.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$1
tool="$build/polmea-tool"
game_bin="$build/polmea"


work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
mkdir -p "$game"

cat > "$work/story.msg" <<'EOF'
# The messages of the story, by number. Lines hold at most 24 characters.
== 1
ポルメアの街に、今年も雪が降る。

「ねえ、聞いてる？」

== 2
　聞いてるよ、と僕は答えた。
窓の外は白く、静かだった。

== 3
返事を待っている。

== 4
（……三秒が過ぎた）

== 5
そして、物語は続く。
EOF

cat > "$work/story.pms" <<'EOF'
script 1 bank 1
  popup 1             # the right-click menu and the window's buttons
  saveload 1
  ctrlskip 1
  placename 1
  set F[11] 1         # the current place: 自宅
  bg 0 40 60 100
  show 0 0 0
  message 1 0 0 0
  message 2 0 0 0
  message 3 0 30 @aside   # after three seconds without a click, the aside runs
  message 5 0 0 0
  message 0
end:
  wait 0 2
  jump @end
aside:
  message 4 0 0 0
  return
EOF

"$tool" script asm "$work/story.pms" -o "$game/SCRIPT.DAT"
"$tool" messages build "$work/story.msg" -o "$game"

# The picture archive: a text window with its mask over the lower band, and
# a parts sheet with the cursor frames and button highlights.
python3 - "$game/DATA.IFC" <<'EOF'
import struct, sys

def bmp(pixel):
    w, h = 640, 480
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        rows.append(b"".join(pixel(x, y) for x in range(w)))
    data = b"".join(rows)
    head = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return head + info + data

def bgr(r, g, b): return bytes((b, g, r))
window = bmp(lambda x, y: bgr(10, 10, 30) if y >= 320 else bgr(0, 0, 0))
mask = bmp(lambda x, y: bgr(160, 160, 160) if y >= 320 else bgr(0, 0, 0))
def parts(x, y):
    if y < 32 and 32 <= x < 96:
        return bgr(255, 0, 255) if (x % 32 < 8 or y < 8) else (bgr(255, 220, 0) if x < 64 else bgr(0, 220, 255))
    if 64 <= y < 88 and x < 184:
        return bgr(255, 0, 255) if y == 87 else bgr(90, 90, 200)
    return bgr(255, 0, 255)
sheet = bmp(parts)
pictures = {97: window, 98: mask, 85: sheet}
index = bytearray(2000 * 16)
blob = bytearray()
offset = len(index)
for number, data in sorted(pictures.items()):
    struct.pack_into("<hHIII", index, 16 * number, 2, 0, offset + len(blob), len(data), 0)
    blob += data
open(sys.argv[1], "wb").write(bytes(index) + bytes(blob))
EOF

cat > "$work/events" <<'EOF'
until task 3010 2000
ticks 5
shot typing.png
until task 3011 2000
ticks 2
shot message1.png
press return
until task 3011 2000
ticks 2
shot message2.png
expect flag 13 == 2
click 600 440
ticks 3
shot back.png
expect task == 3011
click 100 100
ticks 3
shot newest.png
expect task == 3011
click 100 100
ticks 1
until task 3011 2000
expect flag 13 == 3
wait 3500
until task 3011 2000
expect flag 13 == 4
ticks 2
shot aside.png
press return
until task 3011 2000
expect flag 13 == 5
# Return is taken again once its guard of ten ticks has run out.
ticks 12
press return
until task 2512 2000
ticks 2
shot closed.png
state state.json
EOF

cd "$work"
"$game_bin" --headless --game "$game" --events "$work/events"

PYTHONPATH="$2/tests/e2e" python3 - "$work" <<'EOF'
import json, os, sys
from pictures import read_png
work = sys.argv[1]

def png(path):
    """Rows of (red, green, blue) pixels."""
    w, h, bgr = read_png(path)
    return [[(bgr[(y * w + x) * 3 + 2], bgr[(y * w + x) * 3 + 1], bgr[(y * w + x) * 3]) for x in range(w)]
            for y in range(h)]

def cell(r, k): return (20 + (k - 1) * 21, 372 + (r - 1) * 21, 21, 21)

def pixels(img, rect):
    x0, y0, w, h = rect
    return [img[y][x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

def white(p): return min(p) >= 240
def silver(p): return all(180 <= v <= 200 for v in p)
def dark(p): return max(p) <= 12

failures = []
def check(ok, what):
    if not ok: failures.append(what)

shots = {n: png(os.path.join(work, n + ".png")) for n in
         ("typing", "message1", "message2", "back", "newest", "aside", "closed")}

# Typing: the first cells of line 1 are out, the rest of the line is not yet.
t = shots["typing"]
check(sum(white(p) for p in pixels(t, cell(1, 1))) > 20, "typing: cell 1,1 shows its character")
check(sum(white(p) for p in pixels(t, (20 + 10 * 21, 372, 14 * 21, 21))) == 0, "typing: the end of line 1 is still hidden")

# The finished message: text in its cells, a black shadow beside it,
# nothing white left of the first cell or outside the text area.
m1 = shots["message1"]
line1 = pixels(m1, (20, 372, 16 * 21, 21))
check(sum(white(p) for p in line1) > 500, "message 1: line 1 is white text")
check(sum(dark(p) for p in line1) > 100, "message 1: line 1 has its black shadow")
check(sum(white(p) for p in pixels(m1, (20, 372 + 21, 504, 21))) == 0, "message 1: line 2 is empty")
check(sum(white(p) for p in pixels(m1, (20, 372 + 42, 11 * 21, 21))) > 200, "message 1: line 3 is drawn in slot 3")
check(sum(white(p) for p in pixels(m1, (0, 320, 20, 160))) == 0, "message 1: nothing left of the text area")
check(sum(white(p) for p in pixels(m1, (448, 15, 192, 32))) > 30, "message 1: the place label is shown")

# Back: message 1 again, in silver; then the newest in white as before.
b = shots["back"]
check(sum(white(p) for p in pixels(b, (20, 372, 504, 105))) == 0, "back: no white text")
check(sum(silver(p) for p in pixels(b, (20, 372, 16 * 21, 21))) > 300, "back: message 1 in silver")
check(pixels(shots["newest"], (20, 372, 504, 105)) == pixels(shots["message2"], (20, 372, 504, 105)),
      "newest: message 2 as it was shown")
check(sum(white(p) for p in pixels(shots["aside"], (20, 372, 504, 21))) > 200, "aside: the called message is shown")

# Closed: the band is the bare scene again.
c = shots["closed"]
check(all(p == (40, 60, 100) for p in pixels(c, (0, 320, 640, 160))), "closed: the window is gone")

state = json.load(open(os.path.join(work, "state.json")))
check(state["MsgLog"][:5] == [5, 4, 3, 2, 1], "log: %s" % state["MsgLog"][:5])
check(state["TextWindowUp"] == 0, "closed: TextWindowUp is 0")
check(not state["message_boxes"], "no message boxes: %s" % state["message_boxes"])

if failures:
    print("text_story: " + "; ".join(failures))
    if os.environ.get("POLMEA_KEEP_SHOTS"):
        import shutil
        shutil.copytree(work, os.environ["POLMEA_KEEP_SHOTS"], dirs_exist_ok=True)
    sys.exit(1)
print("text_story: all checks passed")
EOF
if [ -n "${POLMEA_KEEP_SHOTS:-}" ]; then cp "$work"/*.png "$work/state.json" "$POLMEA_KEEP_SHOTS"/ 2>/dev/null || true; fi
