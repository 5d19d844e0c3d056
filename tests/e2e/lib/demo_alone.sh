# The demo played headless from its title to its end and back with one kind
# of input alone, sourced by demo_keyboard.sh and demo_gamepad.sh:
#   demo_alone BUILD SRC NAME EVENTS FORBIDDEN
# EVENTS is the events file under tests/e2e; a line starting with one of the
# FORBIDDEN words (a grep -E alternation) means another kind of input crept
# in. The play must end at the title menu with the ending seen.
demo_alone() {
  local build=$1 src=$2 name=$3 events=$4 forbidden=$5
  [ -e "$build/demo/SCRIPT.DAT" ] || { echo "$name: build/demo is missing" >&2; exit 1; }
  if grep -Eq "^($forbidden)" "$src/tests/e2e/$events"; then
    echo "$name: the events use another kind of input ($forbidden)" >&2
    exit 1
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$build/demo" "$work/game"
  rm -f "$work"/game/Save*.dat
  cp "$src/tests/e2e/$events" "$work/play.events"
  echo "state end.json" >>"$work/play.events"
  cd "$work"
  "$build/polmea" --headless --game game --events play.events 2>play.log || {
    echo "$name: $(grep -v XDG_RUNTIME play.log)" >&2
    exit 1
  }
  python3 - end.json <<'PY' || { echo "$name: the play did not end at the title with the ending seen" >&2; exit 1; }
import json, sys
s = json.load(open(sys.argv[1]))
sys.exit(0 if s["TaskNo"] == 9011 and s["SystemFlg"][12] == 1 and s["SystemFlg"][17] == 1 else 1)
PY
  echo "$name: ok"
}
