#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop's extra keys against their mouse equivalents, on the demo:
# Page Up (and the wheel up) steps back through the log exactly as the game
# menu's rewind item does, Page Down (and the wheel down) returns to the
# newest message exactly as a click on a message of the log does, and both
# do nothing where the mouse equivalent would do nothing. Past the oldest
# message Page Up goes on into the history, and Page Down comes back out.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "headless keys: $*" >&2
  exit 1
}
[ -e "$build/demo/SCRIPT.DAT" ] || fail "build/demo is missing"
cd "$work"

# From a fresh copy of the demo: `prefix` then the lines given, then the
# state and picture under the case's name.
run() {
  local name=$1 prefix=$2
  shift 2
  rm -rf game && cp -r "$build/demo" game && rm -f game/Save*.dat
  { cat "$prefix.events"; printf '%s\n' "$@"; printf 'ticks 3\nstate %s.json\nshot %s.png\n' "$name" "$name"; } >"$name.events"
  "$build/polmea" --headless --game game --events "$name.events" 2>"$name.log" || fail "$name: $(cat "$name.log")"
}
# Two runs end alike: the same picture, and the same state but for the
# captions and greying of the game menu, which only opening it writes.
same() {
  cmp -s "$1.png" "$2.png" || fail "$1 and $2 end on different pictures"
  python3 - "$1.json" "$2.json" <<'PY' || fail "$1 and $2 end in different states"
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:3])
for s in (a, b):
    s.pop("menu_items")
sys.exit(0 if a == b else 1)
PY
}
field() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$1.json" "$2"; }

cat >title.events <<'EOF2'
until task 9011
mouse 510 176
ticks 3
EOF2
# The third message of the story, waiting.
cat >message.events <<'EOF2'
until task 9011
mouse 510 176
ticks 3
click 510 176
until task 0
until task 3011
click 300 200
until task 0
until task 3011
click 300 200
until task 0
until task 3011
expect flag 13 == 3
ticks 2
EOF2

run menu_back message 'menu N2'
run key_back message 'key pageup'
same menu_back key_back
[ "$(field key_back ShowingLog)" = 1 ] || fail "Page Up did not show the message before"
run click_forward message 'menu N2' 'ticks 3' 'click 300 200'
run key_forward message 'key pageup' 'ticks 3' 'key pagedown'
same click_forward key_forward
[ "$(field key_forward ShowingLog)" = 0 ] || fail "Page Down did not return to the newest message"
[ "$(field key_forward TaskNo)" = 3011 ] || fail "Page Down went on past the newest message"

# Page Up past the oldest message the log holds opens the history, with the
# game where it was; Page Down leaves it onto the same older message.
oldest=('key pageup' 'ticks 3' 'key pageup' 'ticks 3')
run at_oldest message "${oldest[@]}"
[ "$(field at_oldest MsgLogPos)" = 3 ] || fail "two steps back did not reach message 1"
run past_oldest message "${oldest[@]}" 'key pageup' 'state under.json' 'key pagedown'
python3 - <<'PY' || fail "Page Up past the oldest message did not open the history over the waiting message"
import json
s = json.load(open("under.json"))
raise SystemExit(0 if s["history_open"] and s["TaskNo"] == 3011 and s["MsgLogPos"] == 3 else 1)
PY
[ "$(field past_oldest history_open)" = False ] || fail "Page Down in the history did not close it"
same at_oldest past_oldest

# Nothing where the mouse would do nothing: Page Down on the newest message
# (a click there would go on), both keys on the title (no game menu).
run still message
run key_newest message 'key pagedown'
same still key_newest
run title_still title
run title_keys title 'key pageup' 'key pagedown'
same title_still title_keys
echo "headless keys: ok"
