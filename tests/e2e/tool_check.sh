#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# polmea-tool check: the demo passes with nothing to say, and each copy of it
# damaged the way a content author would damage it (rebuilt with the tool's
# own build commands, or one file removed or patched) is reported at the
# place of the fault, in the text form and in --json, with the exit status
# that says whether an error was found.
set -euo pipefail
build=$1
src=$2
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("$tool" check "$build/demo" --source "$src/demo/story") || { echo "tool_check: the demo fails: $out"; exit 1; }
[ "$out" = "$build/demo: 0 errors, 0 warnings" ] || { echo "tool_check: the demo is not clean: $out"; exit 1; }

# fresh: a copy of the demo's game folder and sources in $tmp/c.
fresh() {
  rm -rf "$tmp/c"
  mkdir -p "$tmp/c"
  cp -r "$build/demo" "$tmp/c/game"
  cp "$src/demo/story" "$src/demo/messages" "$tmp/c/"
}
line_of() { grep -n -m1 -- "$1" "$tmp/c/story" | cut -d: -f1; }
asm() { "$tool" script asm "$tmp/c/story" -o "$tmp/c/game/SCRIPT.DAT" >/dev/null; }

# expect NAME STATUS COUNT LEVEL WHERE WHAT: the check of $tmp/c/game exits
# with STATUS and reports COUNT findings, one of them of LEVEL at a place
# that holds WHERE and with a text that holds WHAT; the text form says the
# same.
expect() {
  local name=$1 status=$2 count=$3 level=$4 where=$5 what=$6 rc=0
  "$tool" check "$tmp/c/game" --source "$tmp/c/story" --json >"$tmp/c/out.json" 2>/dev/null || rc=$?
  [ "$rc" = "$status" ] || { echo "tool_check: $name: exit status $rc, not $status"; cat "$tmp/c/out.json"; exit 1; }
  python3 - "$tmp/c/out.json" "$name" "$count" "$level" "$where" "$what" <<'PY'
import json, sys
path, name, count, level, where, what = sys.argv[1:]
report = json.load(open(path, encoding="utf-8"))
found = report["findings"]
counts = {"error": 0, "warning": 0}
for x in found:
    counts[x["level"]] += 1
if (report["errors"], report["warnings"]) != (counts["error"], counts["warning"]):
    sys.exit(f"tool_check: {name}: counts {report['errors']}/{report['warnings']} do not match {found}")
if len(found) != int(count) or not any(x["level"] == level and where in x["where"] and what in x["what"] for x in found):
    sys.exit(f"tool_check: {name}: expected {count} findings, one {level} at '{where}' saying '{what}', "
             f"got {json.dumps(found, ensure_ascii=False)}")
PY
  local text
  text=$("$tool" check "$tmp/c/game" --source "$tmp/c/story" 2>/dev/null || true)
  grep -qF "$level: " <<<"$text" && grep -qF "$what" <<<"$text" || { echo "tool_check: $name: text form: $text"; exit 1; }
}

# A picture taken out of the list the archive is built from.
fresh
ln -s "$build/demo-work/pictures" "$tmp/c/pictures"
grep -v '^203 ' "$build/demo-work/pictures.lst" >"$tmp/c/pictures.lst"
"$tool" pictures build "$tmp/c/pictures.lst" -o "$tmp/c/game/DATA.IFC" >/dev/null
expect "picture removed" 1 2 error "script 3, $tmp/c/story:$(line_of 'bg 203')" "background: picture 203 is not in DATA.IFC"
grep -qF '"where": "bank 3 position 200' "$tmp/c/out.json" || { echo "tool_check: no bank and position"; exit 1; }

# A jump past the end of bank 1.
fresh
n=$(line_of 'jump @back_to_map')
sed -i "${n}s/jump @back_to_map/jump 10005/" "$tmp/c/story"
asm
expect "jump past the bank" 1 1 error "script 1, $tmp/c/story:$n" "the jump to 10005 lies in bank 2, outside bank 1"

# A spoken line whose voice is gone (Mina's other lines keep theirs).
fresh
rm "$tmp/c/game/Voice/00000/V00008.wav"
expect "missing voice" 0 1 warning "script 2, $tmp/c/story:$(line_of 'message 8$')" \
  'Voice\00000\V00008.wav is missing'

# The choice at the fountain with its second answer taken out.
fresh
sed -i '/^「ぼくたちも、一緒に待とうか」$/d' "$tmp/c/messages"
"$tool" messages build "$tmp/c/messages" -o "$tmp/c/game" >/dev/null
expect "choice of one" 1 1 error "$tmp/c/story:$(line_of 'choice 40')" "choice 40 has one line"

# A message whose entry says six lines for the window's five.
fresh
python3 - "$tmp/c/game/MESSAGE.HED" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    f.seek((5 - 1) * 8 + 4)
    f.write(struct.pack("<i", 6))
PY
expect "six lines" 1 1 error "$tmp/c/story:$(line_of 'message 5$')" "message 5 gives 6 lines"

# A labelled scene nothing jumps to.
fresh
n=$(line_of '^to_station:')
sed -i "${n}i stray:\\n    message 36\\n    jump @town" "$tmp/c/story"
asm
expect "unreachable label" 0 1 warning "script 1, $tmp/c/story:$((n + 1))" \
  "no path from the start reaches the commands at positions"

# An effect on a channel the game does not have.
fresh
n=$(line_of 'se 2 6 0')
sed -i "${n}s/se 2 6 0/se 4 6 0/" "$tmp/c/story"
asm
expect "parameter out of range" 0 1 warning "$tmp/c/story:$n" "P1 4 is outside 1 to 3: there are effect channels 1 to 3 only"

# A flag the fountain's branch tests that nothing sets.
fresh
n=$(line_of 'jumpeq F\[1\] 2 @wait_together')
sed -i "${n}s/F\[1\]/F[99]/" "$tmp/c/story"
asm
expect "flag never set" 0 1 warning "$tmp/c/story:$n" "tests F[99], which no command sets"

# The sound folder in other letters (the game ignores case) with one track gone.
fresh
mv "$tmp/c/game/Sound" "$tmp/c/game/SOUND"
rm "$tmp/c/game/SOUND/M07.wav"
expect "music missing" 1 1 error "$tmp/c/story:$(line_of 'music 7 1 1')" 'Sound\M07.wav is missing'

# The park loaded from a script number the archive does not hold.
fresh
sed -i 's/loadbank3 3/loadbank3 7/' "$tmp/c/story"
asm
expect "script not in the archive" 1 3 error "$tmp/c/story:$(line_of 'loadbank3 7')" \
  "cannot load: SCRIPT.DAT holds no script 7"
grep -qF 'no command loads a script into bank 3' "$tmp/c/out.json" || { echo "tool_check: callbank3 not named"; exit 1; }
grep -qF '"where": "SCRIPT.DAT script 3", "what": "no command loads this script"' "$tmp/c/out.json" ||
  { echo "tool_check: the unloaded script 3 not named"; exit 1; }

# A source that is not what the game was built from gives no lines, and says so.
fresh
sed -i 's/message 36 /message 34 /' "$tmp/c/story"
expect "other source" 0 1 warning "$tmp/c/story" "assembles to another SCRIPT.DAT"

echo "tool_check: ok"
