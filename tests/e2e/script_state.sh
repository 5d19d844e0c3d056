#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A story script assembled from source computes into the flags in a headless
# run; the state the runner writes holds the results.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
game=$tmp/game
mkdir -p "$game"

cat >"$tmp/story.txt" <<'SRC'
script 1 bank 1
    set F[10] 1234
    add F[10] 766            # 2000
    mul F[10] 40             # 80000 wraps to 14464
    set F[20] 0
    set F[21] 0
sum:                         # F[20] = 1 + 2 + ... + 100
    add F[21] 1
    add F[20] F[21]
    jumplt F[21] 100 @sum
    random F[30] 6
    random F[31] 6
    random F[32] 6
    random F[33] 1000
    set F[40] -7
    div F[40] 2              # -3
    set F[41] -7
    mod F[41] 2              # -1
    div F[42] 0              # 0
    loadbank2 2
    callbank2 0
    set F[50] S[5]           # written by the call into bank 2
    set F[600] 1             # no such flag: reported, nothing written
    wait 0 2

script 2 bank 2
    set S[5] 77
    return
SRC

"$build/polmea-tool" script asm "$tmp/story.txt" -o "$game/SCRIPT.DAT"
# The text form gives back the same archive.
"$build/polmea-tool" script disasm "$game/SCRIPT.DAT" -o "$tmp/again.txt"
"$build/polmea-tool" script asm "$tmp/again.txt" -o "$tmp/again.dat"
cmp "$game/SCRIPT.DAT" "$tmp/again.dat"

# A fault in a source is named with its file and line, and no archive is written.
printf 'script 1 bank 1\n    mesage 120\n' >"$tmp/bad.txt"
if "$build/polmea-tool" script asm "$tmp/bad.txt" -o "$tmp/bad.dat" 2>"$tmp/bad.err"; then
  echo "a source with an unknown command assembled" >&2
  exit 1
fi
grep -q "bad.txt:2: unknown command 'mesage'" "$tmp/bad.err"
test ! -e "$tmp/bad.dat"

# An empty picture archive: 2000 index entries of 16 bytes.
python3 -c "import sys; open(sys.argv[1], 'wb').write(bytes(32000))" "$game/DATA.IFC"

cat >"$tmp/events.txt" <<EVENTS
ticks 3
expect task == 2512
state "$tmp/state.json"
EVENTS
"$build/polmea" --headless --game "$game" --events "$tmp/events.txt" 2>"$tmp/stderr.txt" || {
  cat "$tmp/stderr.txt" >&2
  exit 1
}

python3 - "$tmp/state.json" <<'PY'
import json, sys

s = json.load(open(sys.argv[1]))
flg = lambda i: s["Flg"][i - 1]

# The generator: state * 134775813 + 1 mod 2^32, the result the high half of
# state * range; the state starts at 0 with every run.
state = 0
def rand(r):
    global state
    state = (state * 134775813 + 1) % 2**32
    return (state * r) >> 32

want = {10: 14464, 20: 5050, 21: 100, 30: rand(6), 31: rand(6), 32: rand(6), 33: rand(1000),
        40: -3, 41: -1, 42: 0, 50: 77}
bad = {i: (flg(i), v) for i, v in want.items() if flg(i) != v}
assert not bad, f"flags (have, want): {bad}"
assert s["SystemFlg"][4] == 77, s["SystemFlg"][4]
assert s["TaskNo"] == 2512, s["TaskNo"]
assert s["ReturnDepth"] == 0, s["ReturnDepth"]
assert s["message_boxes"] == ["flag index 600 out of range at script position 20"], s["message_boxes"]
others = [i for i in range(1, 513) if i not in want and flg(i) != 0]
assert not others, f"flags written that the script does not name: {others}"
print("script state ok")
PY
