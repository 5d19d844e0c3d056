#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the demo game headless from its title menu through the story to its
# end and into its title again (demo_play.events), then checks that each shot
# shows what the story puts there: the background of the scene at points of
# known colour, the characters where the script places them, the message
# window with its frame, text and place label (and no label over a picture
# that is no place), the window's absence where the story closes it, and the
# sound the scene plays. It checks what a new player meets beside that: every
# spoken line names its speaker; the screen never stands still without the
# message window for more than a second, but where the story means it; the
# label's and the buttons' art ends inside the picture instead of at its
# edges; and the play, with the albums it opens, hears all sixteen tracks.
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
           "expect music == 10\nticks 2\nshot shots/branch_sketch.png\nclick 300 200\nuntil task 0\n"
           "until task 3011\nexpect flag 13 == 23\nstate shots/branch_end.json\n")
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

if ! PYTHONPATH="$src/tests/e2e" python3 - "$work/shots" "$build/demo-work" "$build" "$src" "$work" <<'PY'; then
import json, os, re, struct, subprocess, sys
from pictures import read_png
from screen_timeline import samples, still_stretches

shots, gen, build, src, work = sys.argv[1:6]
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

def count(px, rect, colour):
    x0, y0, w, h = rect
    return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if px(x, y) == colour)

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
# The window blends over the scene through its mask: over the room, a
# bitmap, the result is exact.
for x, y, r, g, b, a in picture(97)["probes"]:
    if y < 320:
        continue
    want = tuple((f * (255 - a)) // 255 + (c * a) // 255 for f, c in zip(room(x, y), (r, g, b)))
    if px(x, y) != want:
        fail("01_room", f"window at ({x},{y}) with mask {a} is {px(x, y)}, expected the blend {want}")
# The label's plate and shadow end inside the region the game copies: its
# outer ring is the room itself, no square of shadow.
lx, ly, lw, lh = LABEL
ring = [(x, y) for x in range(lx, lx + lw) for y in (ly, ly + lh - 1)] + \
       [(x, y) for y in range(ly, ly + lh) for x in (lx, lx + lw - 1)]
bad = [(x, y) for x, y in ring if px(x, y) != room(x, y)]
if bad:
    fail("01_room", f"{len(bad)} pixels of the label's outer edge are not the scene, first at {bad[0]}")
# The buttons keep clear of the picture's right and bottom edges, and their
# text keeps clear of their frames.
if any(px(x, y) == GOLD for y in range(400, 480) for x in range(636, 640)) or \
        any(px(x, y) == GOLD for y in range(476, 480) for x in range(584, 640)):
    fail("01_room", "a window button reaches the right or bottom edge of the picture")
for top, bottom in ((402, 426), (428, 452), (454, 478)):
    frame = [x for y in range(top, bottom) for x in range(584, 640) if px(x, y) == GOLD]
    ink = [x for y in range(top + 5, bottom - 5) for x in range(584, 640)
           if min(px(x, y)) > 180 and px(x, y) != GOLD]
    if not frame or not ink:
        fail("01_room", f"the button at row {top} shows no frame or no text")
    elif min(ink) - min(frame) < 4 or max(frame) - max(ink) < 4:
        fail("01_room", f"the text of the button at row {top} fills it: x {min(ink)}..{max(ink)} "
             f"in a frame of x {min(frame)}..{max(frame)}")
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

# 07: the line of the water shooting high shows the fountain back to life.
px = load("07_water_high")
check_window("07_water_high", px, label=True)
check_background("07_water_high", px, 885, [BAND, LABEL])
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

# 08: Sora's drawing and the memory are no places: no label over them. The
# memory is a picture of its own, not an empty fill.
def no_label(shot, px):
    if whites(px, (480, 22, 150, 22)) or count(px, LABEL, GOLD) > 4:
        fail(shot, "the place label is drawn over a picture that is no place")
px = load("08_drawing")
check_window("08_drawing", px, label=False)
check_background("08_drawing", px, 910, [BAND, LABEL])
no_label("08_drawing", px)
px = load("08_memory")
check_window("08_memory", px, label=False)
check_background("08_memory", px, 206, [BAND, LABEL])
no_label("08_memory", px)
if state("08_memory")["CgSeen"][910 - 851] != 1:
    fail("08_memory", "album picture 910 is not marked as seen")

s = state("walk")
sound_is("walk", "effect channel 1", s["se"][0]["file"], "S07.wav")
if not s["se"][0]["looped"]:
    fail("walk", "the footsteps on the way to the park do not go on while the scene changes")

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
check_window("branch_sketch", px, label=False)
check_background("branch_sketch", px, 910, [BAND, LABEL])
no_label("branch_sketch", px)

# Every spoken line names its speaker: a line of 「...」 comes after the name
# in brackets on the message's first line, and a voiced line is in the voice
# of the one it names. The choice lists are the player's own words.
dump = subprocess.run([os.path.join(build, "polmea-tool"), "messages", "dump", os.path.join(build, "demo")],
                      check=True, stdout=subprocess.PIPE, text=True).stdout
messages, current = {}, None
for line in dump.splitlines():
    if line.startswith("== "):
        current = int(line.split()[1])
        messages[current] = []
    elif current is not None and not line.startswith("#"):
        messages[current].append(line)
choices = {int(m) for m in re.findall(r"^\s*choice\s+(\d+)", open(os.path.join(src, "demo", "story"), encoding="utf-8").read(), re.M)}
SPEAKERS = {"ミナ": "mina", "ソラ": "sora", "僕": None}
voices = {}
for line in open(os.path.join(src, "demo", "voices"), encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        n, who = line.split()[:2]
        voices[int(n)] = who
for n, lines in sorted(messages.items()):
    if n in choices:
        continue
    spoken = any(l.lstrip("　 ").startswith("「") for l in lines)
    name = re.fullmatch(r"【(.+)】", lines[0]) if lines else None
    if name and name.group(1) not in SPEAKERS:
        fail(f"message {n}", f"names {name.group(1)}, who is not in the story")
    elif spoken and not name:
        fail(f"message {n}", f"a spoken line with no speaker's name: {lines[0]}")
    elif n in voices and (not name or SPEAKERS[name.group(1)] != voices[n]):
        fail(f"message {n}", f"is voiced by {voices[n]} but names {name.group(1) if name else 'nobody'}")
    if any(re.fullmatch(r"【.+】", l) for l in lines[1:]):
        fail(f"message {n}", "a name stands after the first line")

# The screen never stands still without the message window for more than a
# second, but where the story means it. The tasks that wait for the player
# to pick (the choice, the menus, the map, a wait for a press, the full view
# of a picture) show what to do and are left out.
WAITING = {3110, 3111, 9010, 9011, 9012, 9013, 9014, 9015, 9016, 9017, 9018, 9019, 9110, 2512, 10003}
# Each meant pause is known by the last tick of it.
MEANT = [
    ("the end card's moment as the epilogue begins, before it waits for a click", lambda s: s["music"] == 15),
]
for events in ("play.events", "other.events"):
    run = samples(os.path.join(build, "polmea"), os.path.join(build, "demo"), os.path.join(work, events),
                  os.path.join(work, "timeline-" + events), WAITING)
    seen, longest = set(), 0
    for length, a, b in still_stretches(run, 0, WAITING):
        meant = [what for what, test in MEANT if test(b)]
        if meant:
            seen.add(meant[0])
            continue
        longest = max(longest, length)
        if length <= 1000:
            continue
        fail(events, f"the screen stands still without the message window for {length} ms from {a['time_ms']} ms "
             f"(events line {a['line']}, task {a['task']}, after message {a['message']}, place {a['place']}); "
             f"the first shot of it: {a['shot']}")
    print(f"demo_play: {events}: {len(run)} ticks; the longest still screen without the window, but the meant "
          f"pauses, lasts {longest} ms")
    if events == "play.events":
        for what, _ in MEANT:
            if what not in seen:
                fail(events, f"no still stretch for {what}: the list of meant pauses is out of date")

# After the play, its other answer and the albums it opened, every track
# has been heard: the music album can play all sixteen.
if all(state("01_room")["BgmHeard"]):
    fail("01_room", "every track was heard before the play began")
heard = [max(a, b) for a, b in zip(state("heard")["BgmHeard"], state("branch_end")["BgmHeard"])]
if not all(heard):
    fail("heard", f"tracks never heard: {[k + 1 for k, h in enumerate(heard) if not h]}")

for f in failures:
    print("demo_play:", f)
sys.exit(1 if failures else 0)
PY
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "demo_play: shots that failed their checks are in $keep"
  exit 1
fi
echo "demo_play: ok (17 shots, the spoken lines, the still screens and the tracks checked)"
