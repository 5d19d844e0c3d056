#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless runner plays an events file on a fixture game folder: it
# writes a PNG and a JSON state, holds and fails expectations with the right
# exit status, and replies to the quit confirmation.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/game" <<'PY'
import os, struct, sys
d = sys.argv[1]
os.makedirs(d)
open(os.path.join(d, "DATA.IFC"), "wb").write(bytes(32000))
index = bytearray(320)
struct.pack_into("<hhii", index, 16, 4, 0, 320, 200000)
bank = bytearray(200000)
struct.pack_into("<hhi", bank, 0, 281, 0, 1)          # label 1
struct.pack_into("<hhihh", bank, 20, 251, 0, 0, 2, 0)  # wait for a key or click
struct.pack_into("<hhi", bank, 40, 201, 0, 1)         # jump back to the wait
open(os.path.join(d, "script.dat"), "wb").write(bytes(index) + bytes(bank))
PY

cat > "$work/play.events" <<'EOF2'
# start-up: the first tick hands over to the script, which waits for a key
ticks 2
expect task == 2512
expect pos == 1
click 10 10
ticks 1
expect task == 0
ticks 1
expect task == 2512
expect flag 1 == 0
expect sysflag 512 != 1
shot out/first.png
state out/first.json
quit
answer cancel
ticks 1
quit
answer ok
EOF2
mkdir -p "$work/out"
(cd "$work" && "$build/polmea" --headless --game game --events play.events)

python3 - "$work" <<'PY'
import json, struct, sys, zlib
w = sys.argv[1]
png = open(w + "/out/first.png", "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", png[16:24])
assert (width, height) == (640, 480), (width, height)
s = json.load(open(w + "/out/first.json"))
assert s["tick"] == 4 and s["time_ms"] == 64, (s["tick"], s["time_ms"])
assert s["TaskNo"] == 2512 and s["ScriptPos"] == 1
assert len(s["Flg"]) == 512 and len(s["SystemFlg"]) == 512 and len(s["MsgLog"]) == 20
assert len(s["CgSeen"]) == 249 and len(s["BgmHeard"]) == 16
assert s["options"] == {"MsgSpeedNormal": 1, "EffectOn": 1, "FullScreenOn": 1, "VoiceOn": 1, "BgmOn": 1, "SeOn": 1}
assert s["close_enabled"] is False and s["popup_attached"] is False
sysfile = open(w + "/game/Save00.dat", "rb").read()
assert len(sysfile) == 1296
PY

# A failed expectation ends the run with status 1 and names the line.
printf 'ticks 1\nexpect task == 5\nticks 1\n' > "$work/fail.events"
set +e
err=$("$build/polmea" --headless --game "$work/game" --events "$work/fail.events" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" = 1 ] || { echo "expected status 1, got $rc"; exit 1; }
grep -q "line 2" <<<"$err" || { echo "the failure does not name line 2: $err"; exit 1; }

# A line after a confirmed close is an error; an unreadable events file is a usage error.
printf 'quit\nanswer ok\nticks 1\n' > "$work/after.events"
set +e
"$build/polmea" --headless --game "$work/game" --events "$work/after.events" 2>/dev/null; rc=$?
"$build/polmea" --headless --game "$work/game" --events "$work/missing.events" 2>/dev/null; rc2=$?
set -e
[ "$rc" = 1 ] || { echo "a line after the close: expected 1, got $rc"; exit 1; }
[ "$rc2" = 2 ] || { echo "missing events file: expected 2, got $rc2"; exit 1; }
# Settings start at their defaults and change for the rest of the run; a
# value out of range or an unknown name fails its line.
printf 'setting volume music 40\nsetting autoforward on\nsetting textspeed 250\nstate out/set.json\n' > "$work/set.events"
(cd "$work" && "$build/polmea" --headless --game game --events set.events)
python3 - "$work/out/set.json" "$work/out/first.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["settings"]
assert s["volume music"] == 40 and s["autoforward"] is True and s["textspeed"] == 250, s
d = json.load(open(sys.argv[2]))["settings"]
assert d["volume music"] == 100 and d["autoforward"] is False and d["textspeed"] == 100 and d["confirm"] is True, d
PY
for bad in 'setting volume music 101' 'setting volume bass 10' 'setting textspeed 0' 'setting autoforward yes' 'setting loudness 3'; do
  printf 'ticks 1\n%s\n' "$bad" > "$work/bad.events"
  set +e
  err=$("$build/polmea" --headless --game "$work/game" --events "$work/bad.events" 2>&1 >/dev/null); rc=$?
  set -e
  [ "$rc" = 1 ] || { echo "$bad: expected status 1, got $rc"; exit 1; }
  grep -q "line 2" <<<"$err" || { echo "$bad: the failure does not name line 2: $err"; exit 1; }
done

echo "headless runner: ok"
