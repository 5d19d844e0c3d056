#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless runner's timers run at the desktop's intervals, as the game
# sees them: the music timer every 30 ms (a track that ends is noticed at
# the first music tick after its end, counted from when the music started),
# the tenths timer every 100 ms (a message that goes on by itself after five
# tenths does so at the fifth tenth of the clock after it stood complete).
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
fail() { echo "headless timers: $*" >&2; exit 1; }

game=$tmp/game
cp -r "$build/demo" "$game"
rm -f "$game"/Save*.dat
# Track 9: one second of sound at the device's rate, played once.
python3 - "$game/Sound/M09.wav" <<'PY'
import struct, sys, wave
w = wave.open(sys.argv[1], "wb")
w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
w.writeframes(struct.pack("<hh", 8000, 8000) * 44100)
w.close()
PY
cat >"$tmp/story.txt" <<'SRC'
script 1 bank 1
    music 9 0 1             ; once, from the start
    wait 0 2
    message 2 0 5 @went     ; goes on by itself after five tenths, calling @went
    wait 0 2
went:
    set F[30] 1
    return
SRC
"$build/polmea-tool" script asm "$tmp/story.txt" -o "$game/SCRIPT.DAT"

# One millisecond a tick, so that every tick is a millisecond of the clock.
python3 - "$tmp" <<'PY'
import sys
d = sys.argv[1]
ev = ["until task 2512", "state m0.json", "ticks 995"]
ev += ["ticks 1\nstate m%d.json" % k for k in range(1, 41)]
ev += ["press space", "until task 3011", "state w0.json", "ticks 380"]
ev += ["ticks 1\nstate w%d.json" % k for k in range(1, 161)]
open(d + "/run.events", "w").write("\n".join(ev) + "\n")
PY
(cd "$tmp" && "$build/polmea" --headless --game "$game" --events run.events --tick-ms 1 2>"$tmp/err.txt") ||
  fail "the run failed: $(cat "$tmp/err.txt")"

python3 - "$tmp" <<'PY' || exit 1
import json, sys
d = sys.argv[1]
load = lambda n: json.load(open("%s/%s.json" % (d, n)))
m0 = load("m0")
assert m0["music"]["playing"], "the track does not play"
start = m0["time_ms"]
stops = [s["time_ms"] for s in (load("m%d" % k) for k in range(1, 41)) if not s["music"]["playing"]]
assert stops, "the track never ended"
# The music timer restarts with the track; its ticks come 30 ms apart, and
# the one at 1020 ms is the first after the track's end at 1000 ms.
assert stops[0] - start == 1020, "the end of the track was noticed %d ms after its start" % (stops[0] - start)

w0 = load("w0")
complete = w0["time_ms"]
on = [s["time_ms"] for s in (load("w%d" % k) for k in range(1, 161)) if s["Flg"][29] == 1]
assert on, "the message never went on"
# The fifth tenth of the clock after the message stood complete, then one
# tick for the script to go on.
fifth = (complete // 100 + 5) * 100
assert on[0] == fifth + 1, "the message went on at %d ms; complete at %d, fifth tenth at %d" % (on[0], complete, fifth)
PY
