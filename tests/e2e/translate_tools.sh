#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# polmea-tool translate on the demo: the templates carry each message's
# context (choice, speaker, voice) and every text of the game's own; check
# finds each kind of fault of a pack, with its context and the exit status
# an error gives; update brings a pack to a changed game the way msgmerge
# does; build writes the message archive with the pack's texts. msgfmt
# --check accepts every file the tools write.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "translate_tools: $*"; exit 1; }
po_ok() { msgfmt --check -o /dev/null "$1" 2>"$tmp/msgfmt.err" || fail "msgfmt --check refuses $1: $(cat "$tmp/msgfmt.err")"; }

cp -r "$build/demo" "$tmp/game"
"$tool" translate template "$tmp/game" -o "$tmp/pot"
po_ok "$tmp/pot/messages.pot"
po_ok "$tmp/pot/game.pot"

# entry FILE CONTEXT: the entry of that context, comments included.
entry() { python3 - "$1" "$2" <<'PY'
import sys
for block in open(sys.argv[1], encoding="utf-8").read().split("\n\n"):
    if f'msgctxt "{sys.argv[2]}"\n' in block + "\n":
        print(block)
PY
}
e=$(entry "$tmp/pot/messages.pot" "message 40")
grep -q "^#\. choice: .*2 rows" <<<"$e" || fail "the choice is not marked as one: $e"
e=$(entry "$tmp/pot/messages.pot" "message 8")
grep -q "^#\. speaker: 【ミナ】" <<<"$e" && grep -q '^#\. voice: Voice\\00000\\V00008.wav' <<<"$e" ||
  fail "message 8 does not name its speaker and voice: $e"
grep -q '^msgstr ""$' <<<"$e" || fail "a template entry holds a translation: $e"
e=$(entry "$tmp/pot/game.pot" "caption empty-slot")
grep -q '^msgid "        未登録        "' <<<"$e" || fail "the empty slot's caption is not in game.pot: $e"
[ "$(grep -c '^msgctxt "place ' "$tmp/pot/game.pot")" = 29 ] || fail "game.pot does not hold the 29 place names"
[ "$(grep -c '^msgctxt "date ' "$tmp/pot/game.pot")" = 44 ] || fail "game.pot does not hold the 44 date labels"

# A pack translated whole (each text as itself) is clean.
mkdir -p "$tmp/pack"
msgen "$tmp/pot/messages.pot" -o "$tmp/pack/messages.po"
msgen "$tmp/pot/game.pot" -o "$tmp/pack/game.po"
out=$("$tool" translate check "$tmp/game" "$tmp/pack") || fail "a whole pack fails the check: $out"
[ "$out" = "0 errors, 0 warnings" ] || fail "a whole pack is not clean: $out"

# translate FILE CONTEXT TEXT: the entry of that context gets TEXT ("\n"
# breaks a line) as its translation; with TEXT "fuzzy", it is marked fuzzy.
translate() { python3 - "$@" <<'PY'
import sys
path, context, text = sys.argv[1:4]
def msgstr(text):
    lines = text.split("\\n")
    return 'msgstr ""\n' + "\n".join('"' + l + ('\\n' if i < len(lines) - 1 else '') + '"' for i, l in enumerate(lines))
blocks = open(path, encoding="utf-8").read().split("\n\n")
for i, b in enumerate(blocks):
    if f'msgctxt "{context}"\n' in b:
        blocks[i] = b.replace("msgctxt", "#, fuzzy\nmsgctxt", 1) if text == "fuzzy" else b[:b.index("msgstr")] + msgstr(text)
open(path, "w", encoding="utf-8").write("\n\n".join(blocks))
PY
}
translate "$tmp/pack/messages.po" "message 2" ""
translate "$tmp/pack/messages.po" "message 3" fuzzy
translate "$tmp/pack/messages.po" "message 4" "A line that runs on past the end"
translate "$tmp/pack/messages.po" "message 5" "All in one line"
translate "$tmp/pack/messages.po" "message 40" "Only one row"
translate "$tmp/pack/game.po" "place 101" ""
printf '\n#~ msgctxt "message 999"\n#~ msgid "古い"\n#~ msgstr "old"\n' >>"$tmp/pack/messages.po"
po_ok "$tmp/pack/messages.po"
status=0
out=$("$tool" translate check "$tmp/game" "$tmp/pack") || status=$?
[ $status = 1 ] || fail "errors in a pack give status $status: $out"
while IFS='|' read -r want; do
  grep -qF -- "$want" <<<"$out" || fail "the check does not say \"$want\": $out"
done <<'WANT'
messages.po: message 2: error: untranslated
messages.po: message 3: warning: fuzzy
messages.po: message 4: error: line 1 is 32 characters long; a line holds 24
messages.po: message 5: warning: the original has 2 lines and the translation 1
messages.po: message 40: error: the choice has 2 rows and the translation 1 lines
messages.po: message 999: warning: obsolete
game.po: place 101: error: untranslated
4 errors, 4 warnings
WANT

# Half-width: a line holds 48 letters, wrapped at spaces; a word wider than
# a line does not fit.
cp -r "$tmp/pot" "$tmp/half"
msgen "$tmp/pot/messages.pot" -o "$tmp/half/messages.po"
msgen "$tmp/pot/game.pot" -o "$tmp/half/game.po"
printf 'layout=half-width\n' >"$tmp/half/pack.ini"
translate "$tmp/half/messages.po" "message 1" "Sunday morning. Soft light comes in between the curtains, and the room is warm."
translate "$tmp/half/messages.po" "message 2" "The phone by the pillow shakes.\\nA word from Mina."
out=$("$tool" translate check "$tmp/game" "$tmp/half") || fail "a half-width pack that fits fails: $out"
translate "$tmp/half/messages.po" "message 2" "Phoneeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"
status=0
out=$("$tool" translate check "$tmp/game" "$tmp/half") || status=$?
[ $status = 1 ] && grep -qF "messages.po: message 2: error: a word is wider than a line of 48 half-width cells" <<<"$out" ||
  fail "a word wider than a half-width line is not found: $out"

# update: message 1 of the game changes; its translation turns fuzzy with
# the original it was made from, the others stay; a pack without game.po
# gets one.
mkdir -p "$tmp/old"
msgen "$tmp/pot/messages.pot" -o "$tmp/old/messages.po"
translate "$tmp/old/messages.po" "message 2" "The phone shakes."
"$tool" messages dump "$tmp/game" -o "$tmp/game.msg"
python3 - "$tmp/game.msg" <<'PY'
import sys
p = sys.argv[1]
s = open(p, encoding="utf-8").read().replace("日曜日の朝。", "土曜日の朝。", 1)
open(p, "w", encoding="utf-8").write(s)
PY
cp -r "$tmp/game" "$tmp/game2"
"$tool" messages build "$tmp/game.msg" -o "$tmp/game2"
"$tool" translate update "$tmp/game2" "$tmp/old" || fail "update fails"
po_ok "$tmp/old/messages.po"
po_ok "$tmp/old/game.po"
e=$(entry "$tmp/old/messages.po" "message 1")
grep -q "^#, fuzzy" <<<"$e" && grep -q '^#| msgid "".*' <<<"$e" && grep -q "土曜日の朝" <<<"$e" ||
  fail "a changed original is not merged as fuzzy: $e"
grep -q 'msgstr "The phone shakes."' <<<"$(entry "$tmp/old/messages.po" "message 2")" || fail "update lost a translation"
[ "$(grep -c '^msgctxt "place ' "$tmp/old/game.po")" = 29 ] || fail "update did not start game.po from the template"

# build: the archive with message 1 translated and every other message as
# it was, for another runtime.
translate "$tmp/pack/messages.po" "message 1" "Sunday.\\nLight."
"$tool" translate build "$tmp/game" "$tmp/pack" -o "$tmp/built" || fail "build fails"
"$tool" messages dump "$tmp/built" -o "$tmp/built.msg"
"$tool" messages dump "$tmp/game" -o "$tmp/orig.msg"
python3 - "$tmp/orig.msg" "$tmp/built.msg" <<'PY' || fail "the built archive is not the game's with the pack's texts"
import re, sys
def messages(path):
    parts = re.split(r"^== (\d+)\n", open(path, encoding="utf-8").read(), flags=re.M)
    return {int(n): body.rstrip("\n") for n, body in zip(parts[1::2], parts[2::2])}
orig, built = messages(sys.argv[1]), messages(sys.argv[2])
if built[1] != "Sunday.\nLight.":
    sys.exit(f"message 1 is {built[1]!r}")
# Entries the pack leaves untranslated, fuzzy, too long or with a choice's
# rows changed keep the original.
for n in (2, 3, 4, 40):
    if built[n] != orig[n]:
        sys.exit(f"message {n} is {built[n]!r}, not the original {orig[n]!r}")
if built[5] != "All in one line":
    sys.exit(f"message 5 is {built[5]!r}")
changed = [n for n in orig if n not in (1, 5) and built.get(n) != orig[n]]
if changed:
    sys.exit(f"messages {changed} changed")
PY
echo "translate_tools: ok"
