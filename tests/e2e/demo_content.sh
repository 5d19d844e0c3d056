#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the demo game's generated content and sources against what the
# engine reads: every picture it names, at a usable size and kind; the
# transparent pieces of the sheets keyed by their bottom-left colour and the
# opaque ones free of it; soft grey masks one number above each character;
# sixteen music tracks that loop without a jump; voices for the voice list;
# messages that fit the window; a story that names only content that exists;
# and a game folder under 30 MB.
set -euo pipefail
build=$1
src=$2
work="$build/demo-work"
[ -f "$work/generated.stamp" ] || { echo "demo_content: $work holds no generated content (build the demo-assets target)"; exit 1; }

python3 - "$work" "$build/demo" "$src/demo" <<'PY'
import os, re, struct, sys, wave
work, game, demo = sys.argv[1:4]
failures = []
def fail(what):
    failures.append(what)

# --- the picture list and the files it names
pictures = {}
for line in open(os.path.join(work, "pictures.lst"), encoding="utf-8"):
    line = line.split("#")[0].strip()
    if line:
        n, f = line.split(None, 1)
        pictures[int(n)] = os.path.join(work, f.strip('"'))

def size_and_kind(path):
    d = open(path, "rb").read()
    if d[:2] == b"BM":
        w, h, _, bits = struct.unpack("<iiHH", d[18:30])
        return w, abs(h), "bmp%d" % bits
    if d[:8] == b"\x89PNG\r\n\x1a\n":
        w, h = struct.unpack(">II", d[16:24])
        return w, h, "png"
    if d[:2] == b"\xff\xd8":
        i = 2
        while i < len(d):
            marker, length = d[i + 1], struct.unpack(">H", d[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", d[i + 5:i + 9])
                return w, h, "jpeg"
            i += 2 + length
    return 0, 0, "unknown"

album = [(885, 907), (910, 953), (955, 978), (980, 996), (1000, 1015), (1020, 1038), (851, 882), (1040, 1070)]
pages = [29 + 4 * g + p for g, (a, b) in enumerate(album) for p in range(1, (b - a + 1 + 15) // 16 + 1)]
named = {97: (640, 480), 98: (640, 480), 85: (532, 88), 86: (520, 408), 87: (508, 476), 88: (508, 476)}
for n in [80, 81, 82, 83, 84, 91, 92, 93] + pages + [p for a, b in album for p in range(a, b + 1)]:
    named[n] = (640, 480)
kinds = set()
for n, (w, h) in sorted(named.items()):
    if n not in pictures:
        fail(f"picture {n}, which the engine reads, is not in the picture list")
        continue
    pw, ph, kind = size_and_kind(pictures[n])
    kinds.add(kind)
    if kind not in ("bmp24", "jpeg", "png"):
        fail(f"picture {n} is of kind {kind}")
    if pw < w or ph < h:
        fail(f"picture {n} is {pw}x{ph}, smaller than the {w}x{h} the engine reads from it")
if not {"bmp24", "jpeg"} <= kinds:
    fail(f"the archive should hold bitmaps and JPEG pictures, it holds {sorted(kinds)}")

def bmp(n):
    d = open(pictures[n], "rb").read()
    (off,) = struct.unpack("<I", d[10:14])
    w, h, _, bits = struct.unpack("<iiHH", d[18:30])
    assert bits == 24 and h > 0
    stride = (w * 3 + 3) & ~3
    def px(x, y):
        r = off + (h - 1 - y) * stride + x * 3
        return (d[r + 2], d[r + 1], d[r])
    return px, w, h

# --- sheets: transparent pieces keyed by their bottom-left pixel, opaque ones not
KEY = (255, 0, 255)
def near_key(c):
    return c != KEY and c[0] > 180 and c[2] > 180 and c[1] < 90
sheets = {
    85: {"keyed": [(32, 0, 32, 32), (64, 0, 32, 32), (128, 0, 16, 16), (144, 0, 16, 16),
                   (0, 64, 56, 24), (64, 64, 56, 24), (128, 64, 56, 24), (192, 0, 68, 40)],
         "opaque": [(128, 16, 22, 38), (160, 16, 22, 38), (192, 48, 68, 40), (264, 0, 68, 40),
                    (336, 0, 120, 88), (464, 0, 68, 40), (464, 48, 68, 40)]},
    86: {"keyed": [(0, 272, 168, 40), (0, 320, 168, 40)],
         "opaque": [(0, 96 + 42 * i, 168, 42) for i in range(4)] +
                   [(x, 96 + 40 * k, 168, 32) for k in range(8) for x in (176, 352)]},
    87: {"keyed": [], "opaque": [(x, 40 * r, 224, 32) for r in range(8) for x in (0, 224)]},
    88: {"keyed": [], "opaque": [(x, 40 * r, 224, 32) for r in range(8) for x in (0, 224)]},
}
for n, parts in sheets.items():
    px, w, h = bmp(n)
    for x0, y0, pw, ph in parts["keyed"]:
        cols = [px(x, y) for y in range(y0, y0 + ph) for x in range(x0, x0 + pw)]
        if px(x0, y0 + ph - 1) != KEY:
            fail(f"picture {n}: the transparent piece at ({x0},{y0}) has no key colour at its bottom left")
        if all(c == KEY for c in cols):
            fail(f"picture {n}: the piece at ({x0},{y0}) is empty")
        if any(near_key(c) for c in cols):
            fail(f"picture {n}: the piece at ({x0},{y0}) mixes the key colour into its edges")
    for x0, y0, pw, ph in parts["opaque"]:
        if any(px(x, y) == KEY or near_key(px(x, y)) for y in range(y0, y0 + ph) for x in range(x0, x0 + pw)):
            fail(f"picture {n}: the opaque piece at ({x0},{y0}) shows the key colour")

# --- masks: grey, one number above the character, soft at the edges
def check_mask(n, of=None):
    px, w, h = bmp(n)
    values = {}
    for y in range(0, h):
        for x in range(0, w):
            r, g, b = px(x, y)
            if not (r == g == b):
                fail(f"mask {n} is not grey at ({x},{y})")
                return
            values[r] = values.get(r, 0) + 1
    soft = sum(c for v, c in values.items() if 0 < v < 255)
    if of is not None:
        ow, oh, _ = size_and_kind(pictures[of])
        if (ow, oh) != (w, h):
            fail(f"mask {n} is {w}x{h}, its character {of} is {ow}x{oh}")
        if values.get(255, 0) < 1000 or values.get(0, 0) < 1000 or soft < 500:
            fail(f"mask {n} is not a soft figure: {values.get(255, 0)} opaque, {soft} soft pixels")
for n in (100, 102, 110, 112):
    if n not in pictures or n + 1 not in pictures:
        fail(f"character {n} or its mask {n + 1} is missing")
    else:
        check_mask(n + 1, n)
check_mask(98)

# --- sounds
def samples(path):
    with wave.open(path) as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1, path
        raw = w.readframes(w.getnframes())
        return list(struct.unpack("<%dh" % (len(raw) // 2), raw)), w.getframerate()
for name, looped in [("M%02d" % k, True) for k in range(1, 17)] + [("S%02d" % k, k in (3, 4)) for k in range(1, 9)]:
    path = os.path.join(game, "Sound", name + ".wav")
    if not os.path.exists(path):
        fail(f"Sound/{name}.wav is missing")
        continue
    s, rate = samples(path)
    if len(s) < rate // 20 or max(map(abs, s)) < 3000:
        fail(f"Sound/{name}.wav is empty or nearly silent")
        continue
    if looped:
        # A loop must not stop at its seam: sound on both sides of it, and no
        # step there larger than any step elsewhere in the track.
        def rms(part):
            return (sum(v * v for v in part) / len(part)) ** 0.5
        edge = rate // 20
        whole = rms(s)
        if rms(s[-edge:]) < 0.1 * whole or rms(s[:edge]) < 0.1 * whole:
            fail(f"Sound/{name}.wav falls silent where it loops")
        if abs(s[0] - s[-1]) > max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1)):
            fail(f"Sound/{name}.wav clicks where it loops")
voiced = {}
for line in open(os.path.join(demo, "voices"), encoding="utf-8"):
    if line.strip() and not line.startswith("#"):
        n = int(line.split()[0])
        voiced[n] = True
        path = os.path.join(game, "Voice", "00000", "V%05d.wav" % n)
        if not os.path.exists(path):
            fail(f"the voice of message {n} is missing")
        elif max(map(abs, samples(path)[0])) < 2000:
            fail(f"the voice of message {n} is silent")

# --- messages: at most five lines of at most 24 UTF-16 units
messages, current = {}, None
for line in open(os.path.join(demo, "messages"), encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#"):
        continue
    if line.startswith("=="):
        current = int(line[2:].split()[0])
        messages[current] = []
    elif current is not None:
        messages[current].append(line)
for n, lines in messages.items():
    while lines and not lines[-1]:
        lines.pop()
    if not 1 <= len(lines) <= 5:
        fail(f"message {n} has {len(lines)} lines")
    for l in lines:
        if len(l.encode("utf-16-le")) // 2 > 24:
            fail(f"message {n}: the line '{l}' is longer than 24 characters")
for n in voiced:
    if n not in messages:
        fail(f"voice {n} has no message")

# --- the story names only what exists
used = {"bg": set(), "char": set(), "message": set(), "music": set(), "se": set()}
scripts = []
for line in open(os.path.join(demo, "story"), encoding="utf-8"):
    words = re.split(r"[#;]", line)[0].split()
    if not words:
        continue
    if words[0] == "script":
        scripts.append(int(words[1]))
        continue
    nums = [int(w) for w in words[1:] if re.fullmatch(r"-?\d+", w)]
    if words[0] == "bg" and nums[0]:
        used["bg"].add(nums[0])
    elif words[0] == "char" and len(nums) > 1 and nums[1]:
        used["char"].add(nums[1])
    elif words[0] in ("message", "choice") and nums[0]:
        used["message"].add(nums[0])
    elif words[0] == "music" and nums[0]:
        used["music"].add(nums[0])
    elif words[0] == "se" and len(nums) > 1 and nums[1]:
        used["se"].add(nums[1])
for n in used["bg"] | used["char"] | {c + 1 for c in used["char"]}:
    if n not in pictures:
        fail(f"the story shows picture {n}, which is not in the picture list")
for n in used["message"]:
    if n not in messages:
        fail(f"the story shows message {n}, which is not in the message source")
unshown = set(messages) - used["message"]
if unshown:
    fail(f"messages never shown by the story: {sorted(unshown)}")
for n in used["music"]:
    if not 1 <= n <= 16:
        fail(f"the story plays music {n}")
for n in used["se"]:
    if not os.path.exists(os.path.join(game, "Sound", "S%02d.wav" % n)):
        fail(f"the story plays effect {n}, which does not exist")
if sorted(scripts) != [1, 2, 3]:
    fail(f"the story should hold scripts 1, 2 and 3, it holds {scripts}")

# --- the game folder stays small
total = 0
for root, _, files in os.walk(game):
    total += sum(os.path.getsize(os.path.join(root, f)) for f in files if f.upper() != "DATA.IFC" and not f.startswith("Save"))
archive = os.path.join(game, "DATA.IFC")
if os.path.exists(archive):
    total += os.path.getsize(archive)
else:
    # Until the archive is built: its index, and the files as the tool stores them.
    total += 32000
    for n, path in pictures.items():
        w, h, kind = size_and_kind(path)
        total += 54 + ((w * 3 + 3) & ~3) * h if kind == "png" else os.path.getsize(path)
if total >= 30_000_000:
    fail(f"the game folder takes {total} bytes, over 30 MB")

for f in failures:
    print("demo_content:", f)
print(f"demo_content: {len(pictures)} pictures, {len(messages)} messages, game folder {total / 1e6:.1f} MB")
sys.exit(1 if failures else 0)
PY
echo "demo_content: ok"
