#!/usr/bin/env bash
# The demo played from its title to its end and back with a gamepad alone
# (demo_gamepad.events: A and the d-pad, no key, no pointer and no click):
# every message, both map picks and the choice are reached, and the story
# comes back to its title menu with the ending seen.
set -euo pipefail
build=$1
src=$2
[ -e "$build/demo/SCRIPT.DAT" ] || { echo "demo gamepad: build/demo is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo" "$work/game"
rm -f "$work"/game/Save*.dat
if grep -Eq '^(mouse|click|press|hold|key)' "$src/tests/e2e/demo_gamepad.events"; then
  echo "demo gamepad: the events use the mouse or keys" >&2
  exit 1
fi
cp "$src/tests/e2e/demo_gamepad.events" "$work/play.events"
echo "state end.json" >>"$work/play.events"
cd "$work"
"$build/polmea" --headless --game game --events play.events 2>play.log || {
  echo "demo gamepad: $(grep -v XDG_RUNTIME play.log)" >&2
  exit 1
}
python3 - end.json <<'PY' || { echo "demo gamepad: the play did not end at the title with the ending seen" >&2; exit 1; }
import json, sys
s = json.load(open(sys.argv[1]))
sys.exit(0 if s["TaskNo"] == 9011 and s["SystemFlg"][12] == 1 and s["SystemFlg"][17] == 1 else 1)
PY
echo "demo gamepad: ok"
