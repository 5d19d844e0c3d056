#!/usr/bin/env bash
# The player's comforts in headless runs of the demo: auto-forward carries
# the story on by itself and stops at the map and at a choice; the history
# holds the game still and lists the log; F5 and F9 save and load slot 1
# with their notices; skipping with "skip read text only" stops at the first
# message this run has not shown.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "comfort: $*" >&2; exit 1; }
title='until task 9011
mouse 510 176
ticks 3
click 510 176
until task 0'

cp -r "$build/demo" "$work/forward"
cat >"$work/forward.events" <<EOF2
$title
setting autoforward on
until task 9110 20000
wait 20000
expect task == 9110
state map.json
click 318 245
until task 0
until task 3111 20000
wait 20000
expect task == 3111
state choice.json
EOF2
(cd "$work" && "$build/polmea" --headless --game forward --events forward.events 2>err) ||
  fail "the auto-forward run stopped: $(cat "$work/err")"

cp -r "$build/demo" "$work/keys"
cat >"$work/keys.events" <<EOF2
$title
until task 3011
click 300 200
until task 0
until task 3011
history open
wait 5000
press return
click 300 200
ticks 5
expect task == 3011
state open.json
history close
key f5
click 300 200
until task 0
until task 3011
click 300 200
until task 0
until task 3011
expect flag 13 == 4
key f9
until task 3011
expect flag 13 == 2
setting skip-read-only on
menu N1
until task 3011
ticks 10
wait 3000
state skipped.json
EOF2
(cd "$work" && "$build/polmea" --headless --game keys --events keys.events 2>err) ||
  fail "the keys run stopped: $(cat "$work/err")"
[ -f "$work/keys/Save01.dat" ] || fail "F5 wrote no Save01.dat"

python3 - "$work" <<'PY'
import json, sys
w = sys.argv[1]
def state(name): return json.load(open(f"{w}/{name}", encoding="utf-8"))
def check(ok, what):
    if not ok: sys.exit("comfort: " + what)
m = state("map.json")
check(m["TaskNo"] == 9110 and m["history"] == [1, 2, 3, 4, 5], f"auto-forward to the map: {m['TaskNo']} {m['history']}")
check(m["notices"] == ["オート オン"], f"the switch's notice: {m['notices']}")
c = state("choice.json")
check(c["TaskNo"] == 3111 and c["Flg"][12] == 22, f"auto-forward waits at the choice over 22: {c['TaskNo']} {c['Flg'][12]}")
o = state("open.json")
check(o["history_open"] and o["history"] == [1, 2] and o["Flg"][12] == 2,
      f"under the history the game stays at message 2: {o['history_open']} {o['history']} {o['Flg'][12]}")
s = state("skipped.json")
check(s["notices"] == ["スロット1にセーブしました", "スロット1をロードしました", "既読スキップ オン"], f"notices: {s['notices']}")
# Loaded at 2; 3 and 4 were read in this run, 5 was not.
check(s["TaskNo"] == 3011 and s["Flg"][12] == 5 and s["history"] == [2, 3, 4, 5],
      f"skipping stops at the first unread message: {s['TaskNo']} {s['Flg'][12]} {s['history']}")
check(not s["history_open"], "the history closed")
PY
echo "comfort: ok"
