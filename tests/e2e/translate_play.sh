#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Translation packs in play: a pack that translates nothing leaves the whole
# demo play as it was, shot for shot and state for state; a pack with one
# message changed shows it in the window and nowhere else, and shows the
# original of a message it lacks; game.po renames a place and a menu item;
# a save made in a pack is the save made without one. Bad packs (a broken PO
# file, a picture of the wrong size, a font that is not installed, a pack
# that is not there) are said once and change nothing.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
fail() { echo "translate_play: $*"; exit 1; }

cp -r "$build/demo" "$tmp/game"
"$tool" translate template "$tmp/game" -o "$tmp/pot"

# play NAME EVENTS PACK [--lang L]: a fresh copy of the game with the pack
# folder PACK (or "-") as translations/L, played headless in $tmp/runs/NAME;
# its standard error in stderr there, the game folder left in game there.
play() {
  local name=$1 events=$2 pack=$3
  shift 3
  local run="$tmp/runs/$name"
  rm -rf "$run"
  mkdir -p "$run/shots"
  cp -r "$tmp/game" "$run/game"
  # After the shift "$@" is "--lang L": the pack goes in as translations/L.
  if [ "$pack" != - ]; then mkdir -p "$run/game/translations" && cp -r "$pack" "$run/game/translations/$2"; fi
  cp "$events" "$run/play.events"
  (cd "$run" && "$build/polmea" --headless --game game --events play.events "$@" 2>stderr) ||
    fail "$name: the run stopped: $(cat "$run/stderr")"
}
# The state without its "lang" line, which names the pack.
state() { grep -v '^"lang":' "$1"; }
same_run() {  # A B: every shot and state of run A as in run B
  for f in "$tmp/runs/$2"/shots/*; do
    case $f in
      *.png) cmp -s "$f" "$tmp/runs/$1/shots/${f##*/}" || fail "$1: ${f##*/} differs from $2" ;;
      *.json) diff <(state "$f") <(state "$tmp/runs/$1/shots/${f##*/}") >/dev/null || fail "$1: ${f##*/} differs from $2" ;;
    esac
  done
}
boxes() { grep -c "^message box: .*$2" "$tmp/runs/$1/stderr" || true; }

# --- the whole demo in a pack that translates nothing
mkdir -p "$tmp/none"
cp "$tmp/pot/messages.pot" "$tmp/none/messages.po"
cp "$tmp/pot/game.pot" "$tmp/none/game.po"
play orig "$src/tests/e2e/demo_play.events" -
play none "$src/tests/e2e/demo_play.events" "$tmp/none" --lang none
[ "$(ls "$tmp/runs/orig/shots" | wc -l)" -gt 20 ] || fail "the demo play took too few shots"
same_run none orig
grep -q '^"lang":null' "$tmp/runs/orig/shots/01_room.json" || fail "without a pack the state's lang is not null"
grep -q '^"lang":"none"' "$tmp/runs/none/shots/01_room.json" || fail "the state does not name the pack in use"
[ "$(boxes none '')" = 0 ] || fail "the empty pack raised: $(cat "$tmp/runs/none/stderr")"

# --- the first two messages, a save made at the first
cat > "$tmp/short.events" <<'EV'
until task 9011
shot shots/title.png
mouse 510 176
ticks 3
click 510 176
until task 0
until task 3011
ticks 2
shot shots/m1.png
state shots/m1.json
menu N5 S2
click 300 200
until task 0
until task 3011
ticks 2
shot shots/m2.png
state shots/m2.json
menu N2
ticks 30
shot shots/rewind.png
EV
play short "$tmp/short.events" -

# One message changed, the second left out: the first shows the new text
# in the window only; the second is the original. The new lines are as long
# as the old ones (6, 11 and 15), so the reveal takes as many ticks.
mkdir -p "$tmp/one"
cat > "$tmp/one/messages.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "message 1"
msgid "x"
msgstr ""
"Sunny.\n"
"Curtains up\n"
"Light falls in."
PO
play one "$tmp/short.events" "$tmp/one" --lang one
python3 - "$tmp/runs/short/shots/m1.png" "$tmp/runs/one/shots/m1.png" "$src/tests/e2e" <<'PY' || fail "message 1 in the pack"
import sys
sys.path.insert(0, sys.argv[3])
from pictures import read_png
w, h, a = read_png(sys.argv[1])
_, _, b = read_png(sys.argv[2])
changed = {(i // 3) // w for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]}
if not changed:
    sys.exit("the translated message looks like the original")
if min(changed) < 320:
    sys.exit(f"pixels above the message window changed (row {min(changed)})")
PY
cmp -s "$tmp/runs/short/shots/m2.png" "$tmp/runs/one/shots/m2.png" || fail "a message the pack lacks is not the original"
# The rewind lays message 1 out again: in the pack's words.
cmp -s "$tmp/runs/short/shots/rewind.png" "$tmp/runs/one/shots/rewind.png" && fail "the rewind shows the original"
cmp -s "$tmp/runs/short/shots/title.png" "$tmp/runs/one/shots/title.png" || fail "the title changed in the pack"
for f in m1.json m2.json; do
  diff <(state "$tmp/runs/short/shots/$f") <(state "$tmp/runs/one/shots/$f") >/dev/null || fail "the pack changed the state ($f)"
done
# Saves are shared between languages: the same game saved is the same file.
diff -r -x translations "$tmp/runs/short/game" "$tmp/runs/one/game" >/dev/null || fail "a save made in the pack differs"

# game.po: the room's label, the skip item and the empty slots' caption in
# the pack's words.
mkdir -p "$tmp/texts"
cat > "$tmp/texts/game.po" <<'PO'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgctxt "place 101"
msgid "自室"
msgstr "My room"

msgctxt "menu N1"
msgid "メッセージスキップ"
msgstr "Skip messages"

msgctxt "caption empty-slot"
msgid "        未登録        "
msgstr "(empty)"

msgctxt "caption unread-slot"
msgid "--未登録--"
msgstr "(not read)"
PO
play texts "$tmp/short.events" "$tmp/texts" --lang texts
python3 - "$tmp/runs/short/shots/m1.png" "$tmp/runs/texts/shots/m1.png" "$src/tests/e2e" <<'PY' || fail "the place label in the pack"
import sys
sys.path.insert(0, sys.argv[3])
from pictures import read_png
w, h, a = read_png(sys.argv[1])
_, _, b = read_png(sys.argv[2])
changed = [((i // 3) % w, (i // 3) // w) for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
if not changed:
    sys.exit("the label shows the original name")
outside = [p for p in changed if not (448 <= p[0] < 640 and 15 <= p[1] < 47)]
if outside:
    sys.exit(f"pixels outside the place label changed, first at {outside[0]}")
PY
grep -q '"N1":{"caption":"Skip messages"' "$tmp/runs/texts/shots/m1.json" || fail "the menu item keeps its original caption"
grep -q '"N2":{"caption":"テキストの巻き戻し"' "$tmp/runs/texts/shots/m1.json" || fail "an item the pack lacks lost its caption"
grep -q '"S3":{"caption":"(empty)"' "$tmp/runs/texts/shots/m2.json" || fail "an empty slot keeps its original caption"
grep -q '"L3":{"caption":"(not read)"' "$tmp/runs/texts/shots/m1.json" || fail "a slot not read yet keeps its original caption"

# --- bad packs: each said once, the original shown
mkdir -p "$tmp/broken"
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\nmsgctxt "message 1"\nmsgid "x"\nmsgstr "Sunday\n' \
  >"$tmp/broken/messages.po"
play broken "$tmp/short.events" "$tmp/broken" --lang broken
[ "$(boxes broken 'messages.po cannot be read')" = 1 ] || fail "a broken PO file is not said once: $(cat "$tmp/runs/broken/stderr")"
cmp -s "$tmp/runs/short/shots/m1.png" "$tmp/runs/broken/shots/m1.png" || fail "a broken PO file changed the message"

mkdir -p "$tmp/pictures/pictures"
python3 - "$tmp/pictures/pictures" "$src/tests/e2e" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from pictures import picture, write_png
write_png(sys.argv[1] + "/0081.png", 10, 10, picture(10, 10, lambda x, y: (255, 0, 0)))
PY
play small "$tmp/short.events" "$tmp/pictures" --lang pictures
[ "$(boxes small 'pictures/0081.png is 10x10, where picture 81 is 640x480')" = 1 ] ||
  fail "a picture of the wrong size is not said once: $(cat "$tmp/runs/small/stderr")"
cmp -s "$tmp/runs/short/shots/title.png" "$tmp/runs/small/shots/title.png" || fail "a picture of the wrong size was shown"
python3 - "$tmp/pictures/pictures" "$src/tests/e2e" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from pictures import picture, write_png
write_png(sys.argv[1] + "/0081.png", 640, 480, picture(640, 480, lambda x, y: (255, 0, 0)))
PY
play big "$tmp/short.events" "$tmp/pictures" --lang pictures
python3 - "$tmp/runs/big/shots/title.png" "$src/tests/e2e" <<'PY' || fail "the pack's title picture is not shown"
import sys
sys.path.insert(0, sys.argv[2])
from pictures import read_png
w, h, p = read_png(sys.argv[1])
if p[0:3] != bytes((0, 0, 255)):
    sys.exit(f"the title's corner is {tuple(p[0:3])} (blue, green, red), not the pack's red")
PY

mkdir -p "$tmp/font"
cp "$tmp/one/messages.po" "$tmp/font/"
printf 'language=Test\nfont=No Such Font Family\n' >"$tmp/font/pack.ini"
play font "$tmp/short.events" "$tmp/font" --lang font
[ "$(boxes font 'the font "No Such Font Family" is not installed')" = 1 ] || fail "a missing font is not said once"
cmp -s "$tmp/runs/one/shots/m1.png" "$tmp/runs/font/shots/m1.png" || fail "a pack naming a missing font lost its messages"

play absent "$tmp/short.events" - --lang zz
[ "$(boxes absent 'There is no translation pack "zz"')" = 1 ] || fail "a missing pack is not said"
grep -q '^"lang":null' "$tmp/runs/absent/shots/m1.json" || fail "a missing pack is named in the state"
cmp -s "$tmp/runs/short/shots/m1.png" "$tmp/runs/absent/shots/m1.png" || fail "a missing pack changed the game"
play outside "$tmp/short.events" - --lang ../game
[ "$(boxes outside 'cannot name a translation pack')" = 1 ] || fail "a pack name leading out of translations/ is taken"

# A read-only game: the pack in the user's data folder.
mkdir -p "$tmp/data/polmea/translations/game"
cp -r "$tmp/one" "$tmp/data/polmea/translations/game/one"
XDG_DATA_HOME="$tmp/data" play user "$tmp/short.events" - --lang one
cmp -s "$tmp/runs/one/shots/m1.png" "$tmp/runs/user/shots/m1.png" || fail "the pack in the user's data folder is not used"
echo "translate_play: ok"
