#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Self-voicing in the window, through a speech-dispatcher of the test's own
# (a private socket, the dummy output module, a log of every request): V
# switches it on at the title, and the daemon receives the first message and
# the choice row the arrow key points at, and the game menu's item the Down key
# reaches; the setting is kept for the user.
set -euo pipefail
build=$1
src=$2
. "$src/tests/e2e/lib/x_session.sh"
x_session desktop_speech
command -v speech-dispatcher >/dev/null || fail "speech-dispatcher is not installed (scripts/setup.sh)"
[ -e "$build/demo/SCRIPT.DAT" ] || fail "build/demo is missing"
mkdir -p "$work/sd/conf" "$work/sd/log" "$work/sd/run"
cat >"$work/sd/conf/speechd.conf" <<'CONF'
LogLevel 5
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
sock=$work/sd/run/speechd.sock
log=$work/sd/log/speech-dispatcher.log
env -u SPEECHD_ADDRESS HOME="$work/sd" XDG_RUNTIME_DIR="$work/sd/run" speech-dispatcher -s -t 0 -l 5 \
  -C "$work/sd/conf" -L "$work/sd/log" -c unix_socket -S "$sock" -P "$work/sd/run/pid" >"$work/sd/out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$sock" ] && break; sleep 0.1; done
[ -S "$sock" ] || fail "speech-dispatcher did not start: $(cat "$work/sd/out")"
# Only this daemon: never a session's, and none started on the way.
export SPEECHD_ADDRESS=unix_socket:$sock
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
start_xvfb
cp -r "$build/demo" "$work/game" && rm -f "$work"/game/Save*.dat
{ echo "until task 9011"; echo "key v"
  awk 'NR > 1 && !/^#/ { print } /^until task 3111$/ { exit }' "$src/tests/e2e/demo_keyboard.events"
  echo "ticks 5"; echo "key down"; echo "ticks 400"; } >"$work/play.events"
(cd "$work" && timeout 240 "$build/tests/window_player" game play.events window.json 2>window.log) &
player=$!
pids+=($player)
win=$(wait_window) || fail "no window came"
# At the choice, the game menu as the Menu key opens it: its first item is
# said as Down reaches it.
for _ in $(seq 600); do grep -q "Queueing message |選択肢" "$log" 2>/dev/null && break; sleep 0.1; done
# Down before the menu is up only moves the game's pointer, so it is sent
# until the item is said.
xdotool key --window "$win" Escape
for _ in $(seq 30); do
  sleep 0.3
  xdotool key Down
  grep -q "Queueing message |メッセージスキップ" "$log" 2>/dev/null && break
done
xdotool key Escape
wait "$player" || fail "the play in the window stopped: $(tail -5 "$work/window.log")"
python3 - "$log" "$src/demo/messages" <<'PY' || fail "the daemon did not receive what the screen showed"
import re, sys, time
log, messages = sys.argv[1:3]
lines, n, msgs = [], None, {}
for line in open(messages, encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("#"): continue
    m = re.match(r"== (\d+)$", line)
    if m: n = int(m.group(1)); msgs[n] = []
    elif n is not None and line.strip(): msgs[n].append(line.strip(" \u3000"))
want = ["".join(msgs[1]), msgs[40][1], "メッセージスキップ"]
for _ in range(50):
    said = re.findall(r"Queueing message \|(.*)\|", open(log, encoding="utf-8", errors="replace").read())
    if all(w in said for w in want): sys.exit(0)
    time.sleep(0.1)
print("received: " + repr(said) + "\nwanted: " + repr(want), file=sys.stderr)
sys.exit(1)
PY
grep -rqs "speech=true\|speech=on" "$work/config" || fail "the self-voicing key was not kept for the user"
echo "desktop_speech: ok"
