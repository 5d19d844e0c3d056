#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo's English pack: the check finds nothing to fix; the whole play of
# demo_play.events runs in English to its end with the same story (its
# expectations hold), no line of text reaching past the window's text area
# (the strip between the text and the wait cursor is the same as in the
# Japanese play) and nothing reported; the title, the choice and the map are
# drawn with the pack's pictures; a game saved in English loads in Japanese
# and one saved in Japanese loads in English.
set -euo pipefail
build=$1
src=$2
pack="$build/demo/translations/en"
for f in messages.po game.po pack.ini pictures/0081.png pictures/0086.png; do
  [ -e "$pack/$f" ] || { echo "demo_english: $pack/$f is missing: the demo target did not build it"; exit 1; }
done

"$build/polmea-tool" translate check "$build/demo" "$pack" ||
  { echo "demo_english: translate check finds errors in the English pack"; exit 1; }
msgfmt --check -o /dev/null "$pack/messages.po"
msgfmt --check -o /dev/null "$pack/game.po"

work=$(mktemp -d)
keep="$build/demo-english-shots"
trap 'rm -rf "$work"' EXIT
# The title's menu under the mouse, then the play as demo_play.sh plays it.
python3 - "$src/tests/e2e/demo_play.events" "$work/play.events" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
at = lines.index("ticks 3")  # the first: the mouse over "New Game"
lines.insert(at + 1, "shot shots/title.png")
lines.append("state shots/end.json")
open(sys.argv[2], "w", encoding="utf-8").write("\n".join(lines) + "\n")
PY
for lang in en ja; do
  cp -r "$build/demo" "$work/game_$lang"
  mkdir -p "$work/$lang/shots"
  args=()
  [ "$lang" = en ] && args=(--lang en)
  (cd "$work/$lang" && "$build/polmea" --headless --game ../game_$lang "${args[@]}" --events ../play.events) ||
    { rm -rf "$keep" && cp -r "$work/$lang/shots" "$keep"; echo "demo_english: the $lang play stopped; shots in $keep"; exit 1; }
done

PYTHONPATH="$src/tests/e2e" python3 - "$work" <<'PY'
import glob, json, os, sys
from pictures import read_png
w = sys.argv[1]
end = json.load(open(f"{w}/en/shots/end.json"))
assert end["lang"] == "en", end["lang"]
assert not end["message_boxes"], f"the English play reported: {end['message_boxes']}"

def strip(pixels, x0, x1, y0, y1):
    return [bytes(pixels[(y * 640 + x0) * 3:(y * 640 + x1) * 3]) for y in range(y0, y1)]

shots = sorted(os.path.basename(p) for p in glob.glob(f"{w}/en/shots/*.png"))
assert len(shots) >= 15, shots
textless = {"02_room_empty.png"}  # the room after the window has gone
differs = same_scene = 0
for name in shots:
    _, _, en = read_png(f"{w}/en/shots/{name}")
    _, _, ja = read_png(f"{w}/ja/shots/{name}")
    differs += en != ja
    if name in textless: assert en == ja, f"{name} differs from the Japanese play"
    # Over the same scene (the story's pictures are not the pack's), the
    # strip between the text's end (x 524, its shadow 525) and the wait
    # cursor (x 542) is the same in both plays.
    if strip(en, 0, 640, 60, 180) != strip(ja, 0, 640, 60, 180):
        continue
    same_scene += 1
    if strip(en, 527, 541, 370, 480) != strip(ja, 527, 541, 370, 480):
        raise SystemExit(f"demo_english: {name}: text reaches past the window's text area")
assert same_scene >= 8, f"only {same_scene} shots show the same scene in both plays"
# English words everywhere the play goes: the title, the window, the map.
assert differs == len(shots) - len(textless), f"only {differs} of {len(shots)} shots differ from the Japanese play"
PY

# Saves are shared: slot 3 saved at the first message in English loads in
# Japanese at that message, and slot 4 saved there in Japanese loads in English.
cp -r "$build/demo" "$work/shared"
cat > "$work/save_en.events" <<'EOF2'
until task 9011
click 510 176
until task 3011
expect flag 13 == 1
menu N5 S3
click 300 200
until task 0
until task 3011
expect flag 13 == 2
EOF2
cat > "$work/load.events" <<'EOF2'
until task 9011
click 510 218
ticks 1
menu T3
until task 3011
expect flag 13 == 1
ticks 2
shot load.png
click 300 200
until task 0
until task 3011
expect flag 13 == 2
menu N5 S4
EOF2
cat > "$work/load_en.events" <<'EOF2'
until task 9011
click 510 218
ticks 1
menu T4
until task 3011
expect flag 13 == 2
ticks 2
shot load.png
state load.json
EOF2
mkdir -p "$work/s_en" "$work/s_ja" "$work/s_en2"
(cd "$work/s_en" && "$build/polmea" --headless --game ../shared --lang en --events ../save_en.events)
(cd "$work/s_ja" && "$build/polmea" --headless --game ../shared --events ../load.events)
(cd "$work/s_en2" && "$build/polmea" --headless --game ../shared --lang en --events ../load_en.events)
PYTHONPATH="$src/tests/e2e" python3 - "$work" <<'PY'
import json, sys
from pictures import read_png
w = sys.argv[1]
assert json.load(open(f"{w}/s_en2/load.json"))["lang"] == "en"
_, _, ja = read_png(f"{w}/s_ja/load.png")
_, _, en = read_png(f"{w}/s_en2/load.png")
# The Japanese load shows message 1 in Japanese; the English one message 2 in
# English: the window's text differs, the scene above it does not.
band = lambda p: p[372 * 640 * 3:420 * 640 * 3]
assert band(ja) != band(en), "the loaded games show the same text"
PY
echo "demo_english: ok"
