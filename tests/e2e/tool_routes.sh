#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# polmea-tool routes on the demo: every map pick, both answers of the choice
# and both ways through the timed message are played, the one ending is
# found with an events file that replays to it, nothing the script names is
# left unreached (the demo means to show all of it: a change that strands a
# message, picture or track fails here), the graph is drawn with every
# message in it. On a copy whose picture 910 is damaged, the message box is
# found, and its events file replays headless to the same box.
set -euo pipefail
build=$1
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# replay EVENTS STATE: plays EVENTS on the demo copy from a first start and
# writes the state at its end.
replay() {
  local game=$1 events=$2 state=$3
  rm -rf "$tmp/saves" && mkdir "$tmp/saves"
  { cat "$events"; echo "state $state"; } >"$tmp/replay.events"
  "$build/polmea" --headless --game "$game" --save-dir "$tmp/saves" --events "$tmp/replay.events" 2>/dev/null
}

"$tool" routes "$build/demo" --out "$tmp/demo" --jobs 4 2>"$tmp/progress" >/dev/null \
  || { echo "tool_routes: the demo's exploration failed"; cat "$tmp/progress"; exit 1; }
grep -q '^routes: .* states' "$tmp/progress" || { echo "tool_routes: no progress line"; exit 1; }
python3 - "$tmp/demo" <<'PY'
import json, re, sys
out = sys.argv[1]
r = json.load(open(f"{out}/routes.json", encoding="utf-8"))
def fail(what):
    sys.exit(f"tool_routes: {what}: {json.dumps(r, ensure_ascii=False)[:2000]}")
if not r["complete"] or r["failures"]:
    fail("not explored whole")
for key in ("unreached_messages", "unreached_pictures", "unreached_tracks", "message_boxes", "dead_ends"):
    if r[key]:
        fail(f"{key} is not empty")
reached, named = r["coverage"]["messages"]
if reached != named or named != 39:
    fail("the demo's 39 messages and choice are not all reached")
if len(r["endings"]) != 1 or r["endings"][0]["last_message"] != 33 or r["endings"][0]["picture"] != 205:
    fail("the one ending, after message 33 over the end card, is not found")
# Four map states (the first arrival and one after each detour), the timed
# message, and the choice twice (the poke leaves its effect's number in
# flag 33); 16 orders of detours on the map before the station, times the
# two ways through message 12, times the two answers.
if r["states"] != 7 or r["routes"] != 64 or not r["routes_exact"]:
    fail("not 7 states and 64 routes")
dot = open(f"{out}/routes.dot", encoding="utf-8").read()
edges = set(re.findall(r'-> (\w+) \[label="([^"]*)"\]', dot))
for label in ("自宅", "公園", "商店街", "駅", "clicked in time", "left until its time ran out"):
    if not any(l == label for _, l in edges):
        fail(f"no edge for the answer {label}")
if sum(1 for _, l in edges if l.startswith(("1: ", "2: "))) != 2:
    fail("the choice's two answers are not both edges")
svg = open(f"{out}/routes.svg", encoding="utf-8").read()
nodes = set(re.findall(r'<title>m(\d+)</title>', svg))
if nodes != {str(n) for n in list(range(1, 37)) + [41, 42]}:
    fail(f"the SVG does not draw every message: {sorted(nodes, key=int)}")
html = open(f"{out}/routes.html", encoding="utf-8").read()
if "<svg" not in html or "events/ending-1.events" not in html:
    fail("the page has no graph or no link to the ending's events")
PY
replay "$build/demo" "$tmp/demo/events/ending-1.events" "$tmp/end.json"
python3 - "$tmp/end.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1], encoding="utf-8"))
# At the title again, with the end's albums opened.
if s["TaskNo"] not in (9010, 9011) or s["SystemFlg"][12:18] != [1] * 6:
    sys.exit(f"tool_routes: the ending's events do not replay to the title with the end seen: task {s['TaskNo']}")
PY

# Held to --max-states, the exploration says it is not complete.
"$tool" routes "$build/demo" --out "$tmp/cut" --max-states 2 --quiet >/dev/null
python3 - "$tmp/cut/routes.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
if r["complete"] or r["states"] != 2:
    sys.exit(f"tool_routes: --max-states 2 gave {r['states']} states, complete {r['complete']}")
PY

# Picture 910 (Sora's sketchbook, shown after the first answer and in the
# evening) with its JPEG's first bytes wiped.
cp -r "$build/demo" "$tmp/broken"
rm -f "$tmp"/broken/Save*.dat
python3 - "$tmp/broken/DATA.IFC" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
kind, _, offset, size = struct.unpack_from("<hhII", data, 16 * 910)
data[offset:offset + 64] = bytes(64)
open(path, "wb").write(data)
PY
"$tool" routes "$tmp/broken" --out "$tmp/b" --quiet >/dev/null || { echo "tool_routes: the broken copy's exploration failed"; exit 1; }
python3 - "$tmp/b/routes.json" >"$tmp/boxes" <<'PY'
import json, sys
r = json.load(open(sys.argv[1], encoding="utf-8"))
boxes = r["message_boxes"]
if not boxes or not all("910" in b["text"] for b in boxes):
    sys.exit(f"tool_routes: the damaged picture's message box is not found: {boxes}")
if not any(d.startswith("choice 40: 1") for b in boxes for d in b["decisions"]):
    sys.exit(f"tool_routes: the box after the first answer is not found: {boxes}")
for b in boxes:
    print(b["events"] + "\t" + b["text"])
PY
while IFS=$'\t' read -r events text; do
  replay "$tmp/broken" "$tmp/b/$events" "$tmp/box.json" || { echo "tool_routes: $events does not replay"; exit 1; }
  python3 - "$tmp/box.json" "$text" <<'PY'
import json, sys
s = json.load(open(sys.argv[1], encoding="utf-8"))
if sys.argv[2] not in s["message_boxes"]:
    sys.exit(f"tool_routes: the replay does not meet the box {sys.argv[2]!r}: {s['message_boxes']}")
PY
done <"$tmp/boxes"
echo "tool_routes: ok"
