#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo's title menu, extras menu, character menu and both albums, headless
# (title_extras.events): every screen is checked against the sheets it copies
# from, the album state and the music against what the player chose, and the
# quit from the title writes the system file.
set -euo pipefail
build=$1
src=$2

for f in DATA.IFC SCRIPT.DAT Sound/M16.wav; do
  [ -e "$build/demo/$f" ] || { echo "title_extras: build/demo/$f is missing: the demo target did not build"; exit 1; }
done

work=$(mktemp -d)
keep="$build/title-extras-shots"
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo" "$work/game"
rm -f "$work"/game/Save*.dat
mkdir -p "$work/shots"

# The system file of a player part-way through the story: Mina and Sora
# unlocked (SystemFlg 11, 12), pictures 885 and 910 seen, every track heard.
python3 - "$work/game/Save00.dat" <<'PY'
import struct, sys
rec = bytearray(1296)
struct.pack_into("<h", rec, 2 * 10, 1)   # SystemFlg[11]
struct.pack_into("<h", rec, 2 * 11, 1)   # SystemFlg[12]
rec[1024 + 885 - 851] = 1
rec[1024 + 910 - 851] = 1
rec[1273:1289] = bytes([1] * 16)
rec[1289:1295] = bytes([1, 1, 1, 1, 1, 0])  # options; windowed
open(sys.argv[1], "wb").write(bytes(rec))
PY

status=0
(cd "$work" && "$build/polmea" --headless --game game --events "$src/tests/e2e/title_extras.events") || status=$?
if [ $status -ne 0 ]; then
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "title_extras: the run stopped (status $status); the shots so far are in $keep"
  exit 1
fi

if ! PYTHONPATH="$src/tests/e2e" python3 - "$work/shots" "$build/demo-work" "$work/game" <<'PY'; then
import json, os, struct, sys
from pictures import read_png

shots, gen, game = sys.argv[1:4]
probes = json.load(open(os.path.join(gen, "probes.json")))
failures = []

def fail(shot, what):
    failures.append(f"{shot}: {what}")

def png(name):
    w, h, bgr = read_png(os.path.join(shots, name + ".png"))
    return lambda x, y: (bgr[(y * w + x) * 3 + 2], bgr[(y * w + x) * 3 + 1], bgr[(y * w + x) * 3])

def bmp(n):
    d = open(os.path.join(gen, probes[str(n)]["file"]), "rb").read()
    (off,) = struct.unpack("<I", d[10:14])
    w, h, _, bits = struct.unpack("<iiHH", d[18:30])
    assert bits == 24 and h > 0
    stride = (w * 3 + 3) & ~3
    return lambda x, y: (d[off + (h - 1 - y) * stride + x * 3 + 2], d[off + (h - 1 - y) * stride + x * 3 + 1],
                         d[off + (h - 1 - y) * stride + x * 3])

def state(name):
    return json.load(open(os.path.join(shots, name + ".json")))

parts, menu, normal, lit = bmp(85), bmp(86), bmp(87), bmp(88)

def piece(shot, px, sheet, sx, sy, w, h, x, y, what, transparent=False):
    """The screen at (x, y) shows the w x h piece of `sheet` at (sx, sy);
    transparently drawn pieces leave out their bottom-left colour."""
    key = sheet(sx, sy + h - 1)
    bad = 0
    for j in range(h):
        for i in range(w):
            want = sheet(sx + i, sy + j)
            if transparent and want == key:
                continue
            if px(x + i, y + j) != want:
                bad += 1
    if bad:
        fail(shot, f"{what}: {bad} pixels differ from the sheet")

def not_piece(shot, px, sheet, sx, sy, w, h, x, y, what):
    same = sum(1 for j in range(h) for i in range(w) if px(x + i, y + j) == sheet(sx + i, sy + j))
    if same > w * h // 4:
        fail(shot, f"{what}: the screen shows the piece, but should not")

def mark(shot, px, x, y, what):
    """The blinking mark: one of the two frames of the parts sheet, drawn transparently."""
    for fx in (32, 64):
        key = parts(fx, 31)
        if all(px(x + i, y + j) == parts(fx + i, j) for j in range(32) for i in range(32) if parts(fx + i, j) != key):
            return
    fail(shot, f"{what}: no cursor mark at ({x},{y})")

# 01: the title menu, はじめから lit with the mark beside it, the title music.
px = png("01_title")
piece("01_title", px, menu, 0, 96, 168, 42, 427, 156, "the lit はじめから")
mark("01_title", px, 394, 156, "the title menu")
for k in range(1, 4):
    not_piece("01_title", px, menu, 0, 96 + 42 * k, 168, 42, 427, 156 + 42 * k, f"button {k + 1}")
s = state("01_title")
if not s["music"]["file"].lower().endswith("m01.wav") or not s["music"]["playing"]:
    fail("01_title", f"the title music is not playing: {s['music']}")
# Story flags all 0, but for the music's record (flags 15 to 17: track 1, looped, rewound).
if any(v for i, v in enumerate(s["Flg"], 1) if i not in (15, 16, 17)) or s["Flg"][14:17] != [1, 1, 1]:
    fail("01_title", "the title command leaves story flags set")
if s["popup_attached"] or s["close_enabled"]:
    fail("01_title", "the title has a game menu or an enabled Close command")

# 02: the extras menu, CGアルバム lit (transparently) with the mark.
px = png("02_extras")
piece("02_extras", px, menu, 0, 272, 168, 40, 428, 173, "the lit CGアルバム", transparent=True)
mark("02_extras", px, 393, 173, "the extras menu")

# 03: the character menu: Mina lit, Sora's plate in the background, rows 3..8 locked.
px = png("03_chars")
piece("03_chars", px, menu, 176, 96, 168, 32, 422, 67, "Mina's lit plate")
mark("03_chars", px, 385, 67, "the character menu")
piece("03_chars", px, menu, 352, 136, 168, 32, 422, 107, "Sora's plate")
for k in range(3, 9):
    not_piece("03_chars", px, menu, 352, 96 + 40 * (k - 1), 168, 32, 422, 67 + 40 * (k - 1), f"locked row {k}")
s = state("03_chars")
if (s["AlbumGroup"], s["AlbumPage"]) != (1, 1):
    fail("03_chars", f"the album would open row {s['AlbumGroup']} page {s['AlbumPage']}")

def slot(s):
    return 62 + 132 * ((s - 1) % 4), 41 + 100 * ((s - 1) // 4)

# 04, 05: Mina's first page; 885 in slot 1 dimmed, lit under the mouse to the
# page's own bytes: every dimmed byte is (b * 127) div 255 of the lit one.
dim, bright = png("04_mina"), png("05_mina_lit")
x0, y0 = slot(1)
bad = [(x, y) for y in range(y0, y0 + 88) for x in range(x0, x0 + 120)
       if dim(x, y) != tuple(b * 127 // 255 for b in bright(x, y))]
if bad:
    fail("05_mina_lit", f"{len(bad)} pixels of slot 1 are not the dimmed page, first at {bad[0]}")
if all(dim(x0 + i, y0 + 40) == bright(x0 + i, y0 + 40) for i in range(120)):
    fail("05_mina_lit", "slot 1 does not light up under the mouse")
for s_ in range(2, 17):
    x, y = slot(s_)
    piece("04_mina", dim, parts, 336, 0, 120, 88, x, y, f"the placeholder of slot {s_}")
s = state("04_mina")
if (s["AlbumGroup"], s["AlbumPage"]) != (1, 1):
    fail("04_mina", f"album row {s['AlbumGroup']} page {s['AlbumPage']}")

# 06: picture 885 full screen, without the text window.
px = png("06_full")
for x, y, r, g, b in probes["885"]["probes"]:
    got = px(x, y)
    if max(abs(got[0] - r), abs(got[1] - g), abs(got[2] - b)) > 10:
        fail("06_full", f"picture 885 at ({x},{y}) is {got}, expected {(r, g, b)}")

# 07: page 2 holds entries 17 to 23: slots 1 to 7 covered, 8 to 16 bare.
px = png("07_mina_page2")
for s_ in range(1, 17):
    x, y = slot(s_)
    if s_ <= 7:
        piece("07_mina_page2", px, parts, 336, 0, 120, 88, x, y, f"the placeholder of slot {s_}")
    else:
        not_piece("07_mina_page2", px, parts, 336, 0, 120, 88, x, y, f"empty slot {s_}")
for name, want in (("07_mina_page2", (1, 2)), ("08_mina_page1", (1, 1)), ("09_sora", (2, 1)), ("10_sora_page3", (2, 3))):
    s = state(name)
    if (s["AlbumGroup"], s["AlbumPage"]) != want:
        fail(name, f"album row {s['AlbumGroup']} page {s['AlbumPage']}, expected row {want[0]} page {want[1]}")

# 11: the music album: every heard track's plate, track 1 lit with the marker.
px = png("11_music")
for k in range(1, 17):
    r = (k - 1) % 8
    sx, x = (0, 60) if k <= 8 else (224, 356)
    piece("11_music", px, lit if k == 1 else normal, sx, 40 * r, 224, 32, x, 84 + 40 * r, f"the plate of track {k}")
mark("11_music", px, 22, 84, "the music album")

# 12: after choosing track 16: its title plate from sheet 88 at (42, 417).
px = png("12_music_16")
piece("12_music_16", px, lit, 256, 440, 252, 36, 42, 417, "the title plate of track 16")
s = state("12_music_16")
if s["LastTrack"] != 16:
    fail("12_music_16", f"LastTrack is {s['LastTrack']}")

# The title's load menu listed the slot saved at the first message, and loading
# it brought the game back to that message.
s = state("13_loaded")
if not s["menu_items"]["T2"]["caption"].strip() or s["menu_items"]["T2"]["caption"] == s["menu_items"]["T3"]["caption"]:
    fail("13_loaded", f"the title load menu's T2 shows {s['menu_items']['T2']}")
if s["MsgLog"][0] != 1 or not s["popup_attached"]:
    fail("13_loaded", "the loaded game is not at its first message with its game menu")

# The quit from the title wrote the system file, with what was seen and heard.
rec = open(os.path.join(game, "Save00.dat"), "rb").read()
if len(rec) != 1296 or rec[1024 + 885 - 851] != 1 or rec[1273:1289] != bytes([1] * 16):
    fail("Save00.dat", "the system file was not written on quitting")

for f in failures:
    print("title_extras:", f)
sys.exit(1 if failures else 0)
PY
  rm -rf "$keep" && cp -r "$work/shots" "$keep"
  echo "title_extras: shots that failed their checks are in $keep"
  exit 1
fi
echo "title_extras: ok"
