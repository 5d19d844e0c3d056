#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The headless runner's limits: an events file asking for more ticks or
# milliseconds than a run may take is an error naming its line, not hours of
# running; so is a run that reaches the limit, even inside one tick (a
# script's pause of weeks).
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

python3 - "$work" <<'PY'
import os, struct, sys
for name, wait in (("game", 2), ("pause", 0)):
    d = os.path.join(sys.argv[1], name)
    os.makedirs(d)
    open(os.path.join(d, "DATA.IFC"), "wb").write(bytes(32000))
    index = bytearray(320)
    struct.pack_into("<hhii", index, 16, 4, 0, 320, 200000)
    bank = bytearray(200000)
    # wait for a key (P2 2), or pause for 2000000000 ms in the tick (P2 0); then jump back
    struct.pack_into("<hhihh", bank, 0, 251, 0, 2000000000 if wait == 0 else 0, wait, 0)
    struct.pack_into("<hhi", bank, 20, 201, 0, 0)
    open(os.path.join(d, "script.dat"), "wb").write(bytes(index) + bytes(bank))
PY

# run NAME GAME EXPECTED-STATUS EXPECTED-MESSAGE [OPTIONS...] with the events on standard input
run() {
  local name=$1 game=$2 want=$3 message=$4; shift 4
  cat > "$work/$name.events"
  set +e
  "$build/polmea" --headless --game "$work/$game" --events "$work/$name.events" "$@" > /dev/null 2> "$work/$name.err"
  local rc=$?
  set -e
  [ "$rc" = "$want" ] || { echo "$name: exit status $rc, expected $want"; cat "$work/$name.err"; exit 1; }
  grep -qF -- "$message" "$work/$name.err" || { echo "$name: expected \"$message\""; cat "$work/$name.err"; exit 1; }
}

limit="(the limit is 1000000 ticks or 16000000 ms; see --max-ticks)"
printf 'ticks 2\nticks 4294967296\n' | run ticks game 1 "polmea: line 2: ticks 4294967296 asks for more than a run may take $limit"
printf 'wait 16000001\n' | run wait game 1 "polmea: line 1: wait 16000001 asks for more than a run may take $limit"
printf 'until task 77 1000001\n' | run until game 1 "polmea: line 1: until task 77 1000001 asks for more than a run may take"
# An until that never comes stops at its own default of 100000 ticks, well within the limit.
printf 'until task 77\n' | run never game 1 "polmea: line 1: task 77 not reached in 100000 ticks (task is 2512)"
# The limit counts the whole run, and --max-ticks sets it.
printf 'ticks 30\nticks 30\n' | run total game 1 \
  "polmea: line 2: the run has reached its tick limit (the limit is 50 ticks or 800 ms; see --max-ticks)" --max-ticks 50
printf 'ticks 50\nexpect task == 2512\n' | run within game 0 "" --max-ticks 50
# A pause inside one tick counts on the virtual clock.
printf 'ticks 3\n' | run pause pause 1 "polmea: line 1: the run has reached its time limit (the limit is 100 ticks or 1600 ms" \
  --max-ticks 100
for bad in 0 -5 x 2147483649; do
  printf 'ticks 1\n' | run "bad$bad" game 2 "--max-ticks takes a number of ticks from 1 to 2147483648" --max-ticks "$bad"
done
