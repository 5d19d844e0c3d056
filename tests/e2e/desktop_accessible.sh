#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on the accessibility bus: on a D-Bus session and an AT-SPI bus
# of the test's own, a pyatspi client (desktop_accessible.py) reads the
# window's accessible tree while the demo plays with keys: the message's
# text is there and changes with the next message, the choice's rows are
# there while the choice waits, and the game menu's items have captions.
set -euo pipefail
build=$1
src=$2
. "$src/tests/e2e/lib/x_session.sh"
x_session desktop_accessible
py=/usr/bin/python3  # the system's, which has pyatspi
"$py" -c "import pyatspi" 2>/dev/null || fail "python3-pyatspi is not installed (scripts/setup.sh)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi2-core is not installed (scripts/setup.sh)"
[ -e "$build/demo/SCRIPT.DAT" ] || fail "build/demo is missing"
start_xvfb
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
[ -s "$work/bus" ] || fail "dbus-daemon did not start: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
cp -r "$build/demo" "$work/game" && rm -f "$work"/game/Save*.dat
# The keyboard play up to the choice, with time at the first two messages
# and at the choice for the client to read.
awk 'NR > 1 && !/^#/ { print } /^until task 3111$/ { exit }' "$src/tests/e2e/demo_keyboard.events" |
  awk '/^expect flag 13 == [12]$/ { print "ticks 150" } { print }' >"$work/play.events"
echo "ticks 900" >>"$work/play.events"
(cd "$work" && timeout 240 "$build/tests/window_player" game play.events window.json 2>window.log) &
player=$!
pids+=($player)
win=$(wait_window) || fail "no window came"
"$py" "$src/tests/e2e/desktop_accessible.py" "$work/seen.jsonl" "$win" "$work/stop" 2>"$work/client.log" &
client=$!
pids+=($client)
wait "$player" || fail "the play in the window stopped: $(tail -5 "$work/window.log")"
touch "$work/stop"
wait "$client" || true
"$py" - "$work/seen.jsonl" "$src/demo/messages" <<'PY' || fail "the accessible tree did not show the screen ($(tail -3 "$work/client.log"))"
import json, re, sys
seen = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
msgs, n = {}, None
for line in open(sys.argv[2], encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#"): continue
    m = re.match(r"== (\d+)$", line)
    if m: n = int(m.group(1)); msgs[n] = []
    elif n is not None and line.strip(): msgs[n].append(line.strip(" \u3000"))
texts = [s.get("message", "") for s in seen]
first, second = "".join(msgs[1]), "".join(msgs[2])
problems = []
if first not in texts: problems.append("the first message never showed")
elif second not in texts[texts.index(first):]: problems.append("the message did not change to the second")
rows = [s["rows"] for s in seen if s.get("rows")]
# The client reads the tree while the game renames it: a snapshot taken in the
# middle of the choice's rows being named may hold some of them; the rows
# must all be there, in order, once the choice waits.
if msgs[40] not in rows: problems.append("the choice rows: %r" % (rows[-1:],))
menu = [s["menu"] for s in seen if s.get("opened")]
want = {"メッセージスキップ", "テキストの巻き戻し", "ウィンドウ消去", "オプション", "タイトルへ戻る", "終了"}
if not menu or not want <= set(menu[0]): problems.append("the game menu's items: %r" % (menu[:1],))
if problems:
    print("\n".join(problems) + "\nseen: %d snapshots, last %r" % (len(seen), seen[-1:] if seen else None), file=sys.stderr)
    sys.exit(1)
PY
echo "desktop_accessible: ok"
