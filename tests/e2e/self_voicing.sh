#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Self-voicing, headless: the demo played with keys alone with self-voicing
# on says every message it reaches (the speaker first), the choice's rows
# and the row picked, the map's places as the pointer steps over them; a
# voiced line is said only with speech-voiced on; the title's buttons and the
# albums' slots are said by what they are; with self-voicing off nothing is.
set -euo pipefail
build=$1
src=$2
[ -e "$build/demo/SCRIPT.DAT" ] || { echo "self_voicing: build/demo is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play NAME SETTINGS... : the keyboard play with those setting lines first,
# the end state in $work/NAME.json
play() {
  local name=$1
  shift
  rm -rf "$work/game" && cp -r "$build/demo" "$work/game" && rm -f "$work"/game/Save*.dat
  { for s in "$@"; do echo "setting $s"; done
    cat "$src/tests/e2e/demo_keyboard.events"
    echo "state $name.json"; } >"$work/$name.events"
  (cd "$work" && "$build/polmea" --headless --game game --events "$name.events" 2>"$name.log") ||
    { echo "self_voicing: the $name play stopped: $(tail -3 "$work/$name.log")" >&2; exit 1; }
}
play voiced "speech on" "speech-voiced on"
play unvoiced "speech on"
play off

python3 - "$work" "$src/demo/messages" "$src/demo/voices" <<'PY'
import json, re, sys
work, messages, voices = sys.argv[1:4]
msgs, n = {}, None
for line in open(messages, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#"):
        continue
    m = re.match(r"== (\d+)$", line)
    if m:
        n = int(m.group(1)); msgs[n] = []
    elif n is not None and line.strip():
        msgs[n].append(line.strip(" \u3000"))
def words(lines):
    if len(lines) > 1 and lines[0].startswith("【") and lines[0].endswith("】"):
        return lines[0][1:-1] + "、" + "".join(lines[1:])
    return "".join(lines)
said = {k: json.load(open(f"{work}/{k}.json"))["spoken"] for k in ("voiced", "unvoiced", "off")}
failures = []
def need(cond, what):
    if not cond:
        failures.append(what)
v = said["voiced"]
# every message of the home, the station and the park (not the map's wrong
# turns nor the choice's other answer), in the order they come
story = [words(msgs[k]) for k in range(1, 29)] + [words(msgs[k]) for k in range(29, 34)]
at = -1
for text in story:
    if text not in v:
        need(False, "never said: " + text)
        continue
    need(v.index(text, at + 1 if at + 1 < len(v) else 0) > at, "said out of order: " + text)
    at = v.index(text)
rows = msgs[40]
need("選択肢、" + "、".join(rows) in v, "the choice's rows together")
need(rows[1] in v, "the row the keys point at")
for place in ("商店街", "駅"):
    need(place in v, "the map's place " + place)
need(v[0] == "はじめから", "the title's first button before the story")
# the lines a voice speaks: those of the voices list
voiced_lines = [words(msgs[k]) for k in msgs if k in range(1, 34) and words(msgs[k]).startswith(("ミナ、", "ソラ、"))]
need(voiced_lines, "the demo has voiced lines")
for text in voiced_lines:
    need(text in v, "voiced line said with speech-voiced on: " + text)
    need(text not in said["unvoiced"], "voiced line said over its voice: " + text)
need(words(msgs[1]) in said["unvoiced"], "an unvoiced line with speech-voiced off")
need(said["off"] == [], "self-voicing off said " + repr(said["off"][:3]))
if failures:
    print("self_voicing: " + "\n  ".join(failures), file=sys.stderr)
    sys.exit(1)
PY

# The menus: a system file with Mina unlocked, picture 885 seen, track 1 heard.
rm -rf "$work/game" && cp -r "$build/demo" "$work/game" && rm -f "$work"/game/Save*.dat
python3 - "$work/game/Save00.dat" <<'PY'
import struct, sys
rec = bytearray(1296)
struct.pack_into("<h", rec, 2 * 10, 1)  # SystemFlg[11]: Mina
rec[1024 + 885 - 851] = 1
rec[1273] = 1
rec[1289:1295] = bytes([1, 1, 1, 1, 1, 0])
open(sys.argv[1], "wb").write(bytes(rec))
PY
{ cat "$src/tests/e2e/self_voicing_menus.events"; echo "state menus.json"; } >"$work/menus.events"
(cd "$work" && "$build/polmea" --headless --game game --events menus.events 2>menus.log) ||
  { echo "self_voicing: the menus play stopped: $(tail -3 "$work/menus.log")" >&2; exit 1; }
python3 - "$work/menus.json" <<'PY'
import json, sys
said = json.load(open(sys.argv[1]))["spoken"]
# the pointer stays where the last screen left it: over the extras' second
# item, the character menu's fourth row, the album's fourth slot
want = ["はじめから", "つづきから", "おまけ", "終了", "おまけ", "つづきから", "おまけ",
        "音楽鑑賞", "CGアルバム", "キャラクター4、まだ開いていない", "キャラクター3、まだ開いていない",
        "キャラクター1", "1ページ目、全2ページ", "4枚目、全16枚中、まだ見ていない", "1枚目、全16枚中、見た",
        "2枚目、全16枚中、まだ見ていない", "2枚目、全16枚中、まだ見ていない", "戻る"]
if said[:len(want)] != want:
    print("self_voicing: the menus said\n  " + "\n  ".join(said) + "\nwanted\n  " + "\n  ".join(want), file=sys.stderr)
    sys.exit(1)
PY
echo "self_voicing: ok"
