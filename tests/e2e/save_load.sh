#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saving and loading in headless runs of the demo: a save at a message, a
# load that comes back to the same picture, the slot menus' captions, a
# damaged slot, the options and the return to the title; saves at the map
# and at a choice that load back to the same picture; then a run on a
# read-only copy of the game folder, which saves into the per-user folder
# and loads from there.
set -euo pipefail
build=$1
src=$2

work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "work: $work"
trap 'chmod -R u+w "$work" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cp -r "$build/demo" "$work/game"
rm -f "$work"/game/Save*.dat
mkdir -p "$work/shots"

# Is the title menu there yet? Then "はじめから" is chosen at each "# @title".
printf 'ticks 400\nstate shots/probe.json\n' > "$work/probe.events"
(cd "$work" && "$build/polmea" --headless --game game --events probe.events) >/dev/null 2>&1 || true
rm -f "$work"/game/Save*.dat
title=$(python3 -c 'import json,sys
try: print(1 if json.load(open(sys.argv[1]))["TaskNo"] == 9011 else 0)
except Exception: print(0)' "$work/shots/probe.json")
expand() {  # events with "# @title" filled in
  python3 - "$1" "$2" "$title" <<'PY'
import sys
src, dst, title = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
choose = "until task 9011\nmouse 510 176\nticks 3\nclick 510 176\nuntil task 0\n"
out = [choose if (line.strip() == "# @title" and title) else line for line in open(src, encoding="utf-8")]
open(dst, "w", encoding="utf-8").writelines(out)
PY
}

# A slot that was cut short, as a full disk or a copy gone wrong leaves it.
head -c 312 /dev/zero > "$work/game/Save05.dat"

cat > "$work/play.src" <<'EOF2'
# @title
until task 3011
expect flag 13 == 1
ticks 2
shot shots/msg1_before.png
state shots/before.json
menu N5 S3
click 300 200
until task 0
until task 3011
expect flag 13 == 2
menu N6
state shots/loadmenu.json
menu N6 L3
expect task == 1510
until task 999
shot shots/black.png
until task 3011
expect flag 13 == 1
ticks 2
shot shots/msg1_after.png
state shots/after.json
# music off and on again, at once
menu N8
options BgmOn=0 ok
ticks 3
expect music == 0
state shots/music_off.json
menu N8
options BgmOn=1 MsgSpeedNormal=0 ok
ticks 3
# the track had ended for the game when the music went off: silence until the next one
expect music == 0
menu N8
options cancel
# quit refused: the game goes on at its message
menu Exit1
answer cancel
ticks 2
expect task == 3011
# back to the title: cancelled, then confirmed
menu N10
answer cancel
expect task == 3011
expect pos != 0
menu N10
answer ok
expect task == 0
expect pos == 0
expect music == 0
state shots/title.json
quit
answer ok
EOF2
expand "$work/play.src" "$work/play.events"
(cd "$work" && "$build/polmea" --headless --game game --events play.events) 2> "$work/play.err" ||
  { cat "$work/play.err"; echo "save_load: the run failed"; exit 1; }

"$build/polmea-tool" save dump "$work/game/Save03.dat" > "$work/slot3.txt"
cp "$work/game/Save03.dat" "$work/saved_at_message.dat"
PYTHONPATH="$src/tests/e2e" python3 - "$work" <<'PY'
import json, struct, sys
from pictures import read_png
w = sys.argv[1]

def state(name): return json.load(open(f"{w}/shots/{name}.json"))

# The same picture after the load, but for the wait cursor's animation frame.
_, _, before = read_png(f"{w}/shots/msg1_before.png")
_, _, after = read_png(f"{w}/shots/msg1_after.png")
differ = [(i // 3 % 640, i // 3 // 640) for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3]]
outside = [(x, y) for x, y in differ if not (542 <= x < 574 and 446 <= y < 478)]
assert not outside, f"the loaded game shows another picture at {outside[:5]} ({len(outside)} pixels)"
_, _, black = read_png(f"{w}/shots/black.png")
assert not any(black), "the load did not fade to black"

slot = open(f"{w}/game/Save03.dat", "rb").read()
assert len(slot) == 1260
place, = struct.unpack_from("<h", slot, 20); day, = struct.unpack_from("<h", slot, 258)
assert (place, day) == (101, 9), (place, day)
dump = open(f"{w}/slot3.txt", encoding="utf-8").read()
assert 'caption: " 10/09\u3000\u3000自室\\t' in dump, dump[:200]

menu = state("loadmenu")["menu_items"]
assert menu["L3"]["enabled"] and menu["L3"]["caption"].startswith(" 10/09\u3000\u3000自室\t"), menu["L3"]
assert menu["S3"] == {"caption": "        未登録        ", "enabled": True}, "as set when the save menu opened"
for n in (1, 2, 4, 16):
    assert menu[f"L{n}"] == {"caption": "        未登録        ", "enabled": False}, menu[f"L{n}"]
assert menu["L5"] == {"caption": "Save05.dat is damaged: 312 bytes, a save holds 1260", "enabled": False}, menu["L5"]
assert menu["N5"] == {"caption": "ＳＡＶＥ", "enabled": True} and menu["N6"]["enabled"]
assert menu["T1"]["caption"] == "QuickSave" and menu["T2"]["caption"] == "--未登録--", "title menu never opened"

b, a = state("before"), state("after")
for key in ("SkipArmed", "PlaceNameOn", "CtrlSkipOn", "SaveAllowed", "LoadAllowed", "CursorOn", "PopupMenuOn",
            "Bank2Script", "Bank3Script", "ScriptPos", "popup_attached", "cursor_visible", "close_enabled"):
    assert a[key] == b[key], (key, b[key], a[key])
assert (a["SaveAllowed"], a["PopupMenuOn"], a["CursorOn"]) == (1, 1, 1)
assert a["MsgLog"][:2] == [1, 0], a["MsgLog"][:3]
assert a["music"]["playing"] and a["music"]["file"].endswith("M02.wav"), a["music"]
assert a["se"][0]["playing"] and a["se"][0]["looped"], "the looping birds did not come back"

sysfile = open(f"{w}/game/Save00.dat", "rb").read()
assert sysfile[1289] == 0 and sysfile[1292] == 1, "options after the run"
off = state("music_off")
assert off["options"]["BgmOn"] == 0 and not off["music"]["playing"]
t = state("title")
assert t["popup_attached"] is False and t["ScriptPos"] == 0
assert not t["music"]["playing"] and not any(c["playing"] for c in t["se"]) and not t["voice"]["playing"]
boxes = [m for m in t["message_boxes"] if "Save05" in m]
assert boxes == [], boxes  # the damaged slot is shown in its menu item, not in a box
PY

# --- saved at the map and at a choice: the play of demo_play.events up to
# there, then a save, a step on, and the load back
upto() {  # demo_play.events up to and including its first line $1
  python3 - "$src/tests/e2e/demo_play.events" "$1" <<'PY'
import sys
for line in open(sys.argv[1], encoding="utf-8"):
    print(line, end="")
    if line.strip() == sys.argv[2]:
        break
else:
    sys.exit("no line " + sys.argv[2])
PY
}
for place in map choice; do
  rm -f "$work"/game/Save*.dat
  if [ $place = map ]; then
    { upto "until task 9110"; cat <<'EOF2'
mouse 600 460
ticks 3
shot shots/map_before.png
state shots/map_before.json
menu N5 S6
mouse 353 295
ticks 3
click 353 295
until task 3011
expect flag 13 == 36
menu N6 L6
until task 999
until task 9110
mouse 600 460
ticks 3
shot shots/map_after.png
state shots/map_after.json
EOF2
    } > "$work/$place.src"
  else
    { upto "until task 3111"; cat <<'EOF2'
mouse 200 250
ticks 3
shot shots/choice_before.png
state shots/choice_before.json
menu N5 S7
click 200 250
until task 3011
expect flag 13 == 42
menu N6 L7
until task 999
until task 3111
mouse 200 250
ticks 3
shot shots/choice_after.png
state shots/choice_after.json
EOF2
    } > "$work/$place.src"
  fi
  expand "$work/$place.src" "$work/$place.events"
  (cd "$work" && "$build/polmea" --headless --game game --events $place.events) 2> "$work/$place.err" ||
    { cat "$work/$place.err"; echo "save_load: the run that saves at the $place failed"; exit 1; }
done
PYTHONPATH="$src/tests/e2e" python3 - "$work" <<'PY'
import json, sys
from pictures import read_png
w = sys.argv[1]
for place, task in (("map", 9110), ("choice", 3111)):
    _, _, before = read_png(f"{w}/shots/{place}_before.png")
    _, _, after = read_png(f"{w}/shots/{place}_after.png")
    differ = sum(1 for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3])
    assert differ == 0, f"the game loaded at the {place} shows another picture ({differ} pixels differ)"
    b = json.load(open(f"{w}/shots/{place}_before.json"))
    a = json.load(open(f"{w}/shots/{place}_after.json"))
    assert a["TaskNo"] == b["TaskNo"] == task and a["ScriptPos"] == b["ScriptPos"], (place, a["ScriptPos"])
    assert a["Flg"] == b["Flg"], place
    assert a["music"]["playing"] == b["music"]["playing"], place
    assert [c["playing"] for c in a["se"]] == [c["playing"] for c in b["se"]], place
PY

# --- a read-only copy of the game folder, with a game saved in it
ro="$work/ro/polmea-demo"
mkdir -p "$work/ro" "$work/data" "$work/out"
cp -r "$build/demo" "$ro"
rm -f "$ro"/Save*.dat
cp "$work/saved_at_message.dat" "$ro/Save02.dat"
cat > "$work/ro.src" <<'EOF2'
# @title
until task 3011
expect flag 13 == 1
menu N6
state out/ro_menu.json
menu N5 S4
click 300 200
until task 0
until task 3011
expect flag 13 == 2
menu N6 L4
until task 999
until task 3011
expect flag 13 == 1
menu N6 L2
until task 999
until task 3011
expect flag 13 == 1
quit
answer ok
EOF2
expand "$work/ro.src" "$work/ro.events"
chmod -R a-w "$ro"
chmod 755 "$work" "$work/ro"
chmod 777 "$work/data" "$work/out"
run=()
if [ "$(id -u)" = 0 ]; then
  # root writes anywhere; the run is made as a user who cannot.
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
(cd "$work" && env HOME="$work/data" XDG_DATA_HOME="$work/data" "${run[@]}" \
   "$build/polmea" --headless --game "$ro" --events ro.events) 2> "$work/ro.err" ||
  { cat "$work/ro.err"; echo "save_load: the read-only run failed"; exit 1; }
# The per-user folder is named by the game folder's name and a hash of its path.
saves=("$work/data/polmea"/polmea-demo-????????)
[ ${#saves[@]} = 1 ] && [ -d "${saves[0]}" ] || { echo "no one per-user folder: $(ls "$work/data/polmea")"; exit 1; }
saves=${saves[0]}
[ "$(stat -c %s "$saves/Save04.dat")" = 1260 ] || { echo "no Save04.dat in the per-user folder"; exit 1; }
[ "$(stat -c %s "$saves/Save00.dat")" = 1296 ] || { echo "no Save00.dat in the per-user folder"; exit 1; }
[ ! -e "$saves/Save02.dat" ] || { echo "the slot beside the game was copied before it was written"; exit 1; }
[ "$(ls "$ro" | grep -ci '^save')" = 1 ] || { echo "the read-only game folder gained save files"; exit 1; }
python3 - "$work/out/ro_menu.json" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))["menu_items"]
assert m["L2"]["enabled"] and m["L2"]["caption"].startswith(" 10/09\u3000\u3000自室\t"), m["L2"]
assert not m["L4"]["enabled"]
PY
if grep -q "message box" "$work/ro.err"; then cat "$work/ro.err"; echo "the read-only run reported problems"; exit 1; fi
echo "save_load: ok"
