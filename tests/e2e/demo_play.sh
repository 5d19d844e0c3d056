#!/usr/bin/env bash
# Plays the demo game headless from its title menu through the story to its
# end and into its title again (demo_play.events), then checks that each shot
# shows what the story puts there: the background of the scene at points of
# known colour, the characters where the script places them, the message
# window with its frame, text and place label, the window's absence where the story closes it,
# and the sound the scene plays.
set -euo pipefail
build=$1
src=$2

# The build assembles the demo with polmea-tool.
for f in DATA.IFC SCRIPT.DAT MESSAGE.HED MESSAGE.DAT Sound/M01.wav Sound/S01.wav; do
  [ -e "$build/demo/$f" ] || { echo "demo_play: build/demo/$f is missing: the demo target did not build"; exit 1; }
done

work=$(mktemp -d)
keep="$build/demo-play-shots"
trap 'rm -rf "$work"' EXIT
# A fresh copy: the game writes its system and save files into its folder.
cp -r "$build/demo" "$work/game"
mkdir -p "$work/shots"
cp "$src/tests/e2e/demo_play.events" "$work/play.events"

status=0
(cd "$work" && "$build/polmea" --headless --game game --events play.events) || status=$?
if [ $status -ne 0 ]; then
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "demo_play: the run stopped (status $status); the shots so far are in $keep"
  exit 1
fi

# The other answer at the fountain: the same play up to the pick, then the
# first line instead of the second.
python3 - "$work/play.events" "$work/other.events" <<'PY'
import sys
out = []
for line in open(sys.argv[1], encoding="utf-8"):
    if line.strip() == "# @pick":
        break
    out.append(line)
out.append("click 200 210\nuntil task 0\nexpect flag 1 == 1\nuntil task 3011\nexpect flag 13 == 41\n"
           "ticks 2\nshot shots/branch_sketch.png\nclick 300 200\nuntil task 0\nuntil task 3011\n"
           "expect flag 13 == 23\n")
open(sys.argv[2], "w", encoding="utf-8").write("".join(out))
PY
rm -rf "$work/game2" && cp -r "$build/demo" "$work/game2"
status=0
(cd "$work" && "$build/polmea" --headless --game game2 --events other.events) || status=$?
if [ $status -ne 0 ]; then
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "demo_play: the run to the other answer stopped (status $status); the shots so far are in $keep"
  exit 1
fi

if ! PYTHONPATH="$src/tests/e2e" python3 - "$work/shots" "$build/demo-work" <<'PY'; then
import json, os, struct, sys
from pictures import read_png

shots, gen = sys.argv[1], sys.argv[2]
probes = json.load(open(os.path.join(gen, "probes.json")))
failures = []

def png(path):
    """The shot as a function of (x, y) giving (red, green, blue)."""
    w, h, bgr = read_png(path)
    return lambda x, y: (bgr[(y * w + x) * 3 + 2], bgr[(y * w + x) * 3 + 1], bgr[(y * w + x) * 3])

def bmp(path):
    d = open(path, "rb").read()
    (off,) = struct.unpack("<I", d[10:14])
    w, h, _, bits = struct.unpack("<iiHH", d[18:30])
    assert bits == 24 and h > 0, path
    stride = (w * 3 + 3) & ~3
    def px(x, y):
        r = off + (h - 1 - y) * stride + x * 3
        return (d[r + 2], d[r + 1], d[r])
    return px, w, h

def fail(shot, what):
    failures.append(f"{shot}: {what}")

def inside(x, y, rects):
    return any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in rects)

BAND = (0, 320, 640, 160)
LABEL = (448, 15, 192, 32)
CURSOR = (542, 446, 32, 32)
GOLD = (232, 196, 112)  # the window frame
STAR = (190, 140, 40)   # outline of both wait cursor frames

def picture(n):
    return probes[str(n)]

def check_background(shot, px, n, covered):
    pic = picture(n)
    tol = 10 if pic["jpeg"] else 0
    used = 0
    for x, y, r, g, b in pic["probes"]:
        if inside(x, y, covered):
            continue
        used += 1
        got = px(x, y)
        if max(abs(got[0] - r), abs(got[1] - g), abs(got[2] - b)) > tol:
            fail(shot, f"background {n} at ({x},{y}) is {got}, expected {(r, g, b)}")
    if used < 3:
        fail(shot, f"background {n}: only {used} probe points are visible")

def check_character(shot, px, n, cx, cy):
    for x, y, r, g, b in picture(n)["probes"]:
        got = px(cx + x, cy + y)
        if got != (r, g, b):
            fail(shot, f"character {n} at ({cx + x},{cy + y}) is {got}, expected {(r, g, b)}")

def whites(px, rect):
    x0, y0, w, h = rect
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if px(x, y) == (255, 255, 255))

def has_colour(px, rect, colour):
    x0, y0, w, h = rect
    return any(px(x, y) == colour for y in range(y0, y0 + h) for x in range(x0, x0 + w))

def check_window(shot, px, label, cursor=True):
    # The frame where the mask is opaque shows the window picture itself.
    for x, y, r, g, b, a in picture(97)["probes"]:
        if a != 255 or (y < 60 and not label):
            continue
        if px(x, y) != (r, g, b):
            fail(shot, f"window frame at ({x},{y}) is {px(x, y)}, expected {(r, g, b)}")
    if whites(px, (20, 372, 504, 21)) < 30:
        fail(shot, "no white message text on the first line of the window")
    if label and whites(px, (480, 22, 150, 22)) < 10:
        fail(shot, "no place name in the label")
    if cursor != has_colour(px, CURSOR, STAR):
        fail(shot, "the wait cursor is " + ("missing" if cursor else "drawn on a message that cannot be clicked"))

def state(name):
    return json.load(open(os.path.join(shots, name + ".json")))

def sound_is(shot, what, got, number):
    got = (got or "").replace("\\", "/").lower()
    if not got.endswith(number.lower()):
        fail(shot, f"{what} plays '{got}', expected {number}")

def load(name):
    return png(os.path.join(shots, name + ".png"))

# 01: the room, message 1, place label "自室". Above the window the screen is
# picture 200 itself (a bitmap: exact), apart from the label.
room, rw, rh = bmp(os.path.join(gen, picture(200)["file"]))
px = load("01_room")
check_window("01_room", px, label=True)
check_background("01_room", px, 200, [BAND, LABEL])
bad = [(x, y) for y in range(0, 320, 3) for x in range(0, 640, 3) if not inside(x, y, [LABEL]) and px(x, y) != room(x, y)]
if bad:
    fail("01_room", f"{len(bad)} sampled pixels above the window differ from picture 200, first at {bad[0]}")
s = state("01_room")
sound_is("01_room", "the music", s["music"]["file"], "M02.wav")
sound_is("01_room", "effect channel 1", s["se"][0]["file"], "S04.wav")
if not s["se"][0]["looped"]:
    fail("01_room", "the birds on effect channel 1 do not loop")
first = px

# 02: the window has gone; the whole screen is picture 200.
px = load("02_room_empty")
bad = [(x, y) for y in range(0, 480, 2) for x in range(0, 640, 2) if px(x, y) != room(x, y)]
if bad:
    fail("02_room_empty", f"{len(bad)} sampled pixels differ from picture 200, first at {bad[0]}")

# 03: the station with Mina (picture 100 at 60, 80).
MINA = (60, 80, 240, 400)
SORA = (340, 80, 240, 400)
px = load("03_station")
check_window("03_station", px, label=True)
check_background("03_station", px, 201, [BAND, LABEL, MINA])
check_character("03_station", px, 100, 60, 80)
s = state("03_station")
sound_is("03_station", "the music", s["music"]["file"], "M03.wav")
sound_is("03_station", "the voice", s["voice"]["file"], "V00008.wav")

# 04: the message that came by itself when the player waited.
px = load("04_poke")
check_window("04_poke", px, label=True)
check_character("04_poke", px, 102, 60, 80)

# 05: the dry fountain with Mina and Sora.
px = load("05_fountain")
check_window("05_fountain", px, label=True)
check_background("05_fountain", px, 203, [BAND, LABEL, MINA, SORA])
check_character("05_fountain", px, 100, 60, 80)
check_character("05_fountain", px, 110, 340, 80)
sound_is("05_fountain", "the music", state("05_fountain")["music"]["file"], "M04.wav")

# 06: the message that a click does not end: still up, with no wait cursor.
px = load("06_locked")
check_window("06_locked", px, label=True, cursor=False)

# 07: the fountain back to life, album picture 885, with the water looping.
px = load("07_cg")
check_window("07_cg", px, label=True)
check_background("07_cg", px, 885, [BAND, LABEL])
s = state("07_cg")
sound_is("07_cg", "the music", s["music"]["file"], "M06.wav")
sound_is("07_cg", "effect channel 3", s["se"][2]["file"], "S03.wav")
if not s["se"][2]["looped"]:
    fail("07_cg", "the water on effect channel 3 does not loop")
if s["CgSeen"][885 - 851] != 1:
    fail("07_cg", "album picture 885 is not marked as seen")

# 08: the memory, a colour fill (250, 238, 214) without place label: the
# screen above the window is that colour, and the window blends over it.
px = load("08_memory")
fill = (250, 238, 214)
bad = [(x, y) for y in range(0, 320, 4) for x in range(0, 640, 4) if px(x, y) != fill]
if bad:
    fail("08_memory", f"{len(bad)} sampled pixels above the window are not the fill colour, first at {bad[0]}")
check_window("08_memory", px, label=False)
for x, y, r, g, b, a in picture(97)["probes"]:
    if y < 320:
        continue
    want = tuple((f * (255 - a)) // 255 + (c * a) // 255 for f, c in zip(fill, (r, g, b)))
    if px(x, y) != want:
        fail("08_memory", f"window at ({x},{y}) with mask {a} is {px(x, y)}, expected the blend {want}")
if state("08_memory")["CgSeen"][910 - 851] != 1:
    fail("08_memory", "album picture 910 is not marked as seen")

# 09: the end card, picture 205, and no window.
px = load("09_end")
check_background("09_end", px, 205, [])
if whites(px, (20, 372, 504, 21)) or any(px(x, y) == GOLD for x, y, *_ in picture(97)["probes"] if y >= 320):
    fail("09_end", "a message window is still drawn over the end card")

# 10: after the end the story starts again: the first scene, as the first time.
px = load("10_again")
bad = [(x, y) for y in range(480) for x in range(640) if not inside(x, y, [CURSOR]) and px(x, y) != first(x, y)]
if bad:
    fail("10_again", f"{len(bad)} pixels differ from the first scene, first at {bad[0]}")

# The town map: markers on the three places opened with 1, none on the closed
# ones nor on 商店街 (opened with 2), which is under the mouse: lit marker,
# pointer and its name in the label.
MARKERS = {1: (473, 218), 2: (49, 257), 3: (234, 114), 4: (88, 73), 5: (209, 307), 7: (348, 290), 8: (312, 240),
           9: (490, 105)}
POINTERS = {1: (484, 193), 2: (60, 232), 3: (245, 89), 4: (100, 49), 5: (220, 282), 7: (360, 265), 8: (324, 215),
            9: (501, 80)}
MARK, LIT = (226, 64, 64), (255, 224, 80)
px = load("map_hover")
GRASS = (170, 206, 140)  # the map's ground, a JPEG: near that colour
for x, y in ((560, 300), (400, 420), (150, 420), (20, 350)):
    if max(abs(a - b) for a, b in zip(px(x, y), GRASS)) > 10:
        fail("map_hover", f"the map picture at ({x},{y}) is {px(x, y)}, expected about {GRASS}")
for n, (x, y) in MARKERS.items():
    if has_colour(px, (x, y, 16, 16), MARK) != (n in (1, 5, 8)):
        fail("map_hover", f"place {n}: the marker is " + ("missing" if n in (1, 5, 8) else "drawn"))
if not has_colour(px, (348, 290, 12, 16), LIT):
    fail("map_hover", "the marker of 商店街 under the mouse is not lit")
if not has_colour(px, (360, 265, 32, 32), STAR):
    fail("map_hover", "no pointer over 商店街")
if sum(has_colour(px, (x, y, 32, 32), STAR) for x, y in POINTERS.values()) != 1:
    fail("map_hover", "a pointer over a place the mouse is not on")
if whites(px, (480, 22, 150, 22)) < 10:
    fail("map_hover", "no place name in the label")
if state("map_hover")["Flg"][10] != 7:
    fail("map_hover", f"flag 11 is {state('map_hover')['Flg'][10]}, expected 7")
# The message at the picked place carries its name.
check_window("map_street", load("map_street"), label=True)

# The choice over message 22: two rows, the second in aqua; under them the
# scene as the fountain shot shows it.
px = load("choice_row2")
fountain = load("05_fountain")
check_window("choice_row2", px, label=True, cursor=False)
def count(px, rect, colour):
    x0, y0, w, h = rect
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if px(x, y) == colour)
AQUA, SILVER = (0, 255, 255), (192, 192, 192)
if count(px, (0, 224, 640, 32), AQUA) < 30 or count(px, (0, 192, 640, 32), AQUA):
    fail("choice_row2", "the second line is not the one in aqua")
if count(px, (0, 192, 640, 32), SILVER) < 30:
    fail("choice_row2", "the first line is not in silver")
bad = [(x, y) for y in range(256, 320) for x in range(640) if px(x, y) != fountain(x, y)]
if bad:
    fail("choice_row2", f"{len(bad)} pixels below the two rows differ from the scene, first at {bad[0]}")
if sum(1 for y in range(192, 256, 2) for x in range(0, 640, 2) if px(x, y) != fountain(x, y)) < 1000:
    fail("choice_row2", "the two rows do not show over the scene")
s = state("choice_row2")
if s["SelectCount"] != 2 or s["SelectWindowVisible"] != 1:
    fail("choice_row2", f"SelectCount {s['SelectCount']}, SelectWindowVisible {s['SelectWindowVisible']}")
# The two answers: Mina smiling over the fountain, or Sora's sketchbook.
px = load("branch_together")
check_window("branch_together", px, label=True)
check_character("branch_together", px, 102, 60, 80)
px = load("branch_sketch")
check_window("branch_sketch", px, label=True)
check_background("branch_sketch", px, 910, [BAND, LABEL])

for f in failures:
    print("demo_play:", f)
sys.exit(1 if failures else 0)
PY
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "demo_play: shots that failed their checks are in $keep"
  exit 1
fi
echo "demo_play: ok (15 shots checked)"
