#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the programs write lands where it is aimed: through a link (which
# stays a link), into a device made here (never the system's own) or a pipe
# as a stream, to standard output for "-"; a device that takes nothing fails
# the run with its reason.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
cp -r "$build/demo" "$work/game"
mkdir -p "$work/synced"

headless() {  # EVENTS-TEXT: the run's status; its standard output in $work/out
  printf '%b' "$1" > "$work/run.events"
  set +e
  "$build/polmea" --headless --game "$work/game" --events "$work/run.events" > "$work/out" 2> "$work/err"
  echo $?
  set -e
}

# --- a state and a shot through links into another folder
ln -s "$work/synced/state.json" "$work/state.json"
ln -s synced/shot.png "$work/shot.png"  # relative to the link
[ "$(headless "ticks 5\nstate $work/state.json\nshot $work/shot.png\n")" = 0 ] || { cat "$work/err"; exit 1; }
[ -L "$work/state.json" ] && [ -L "$work/shot.png" ] || { echo "a link was replaced by a file"; exit 1; }
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["tick"] == 5' "$work/synced/state.json"
[ "$(head -c 4 "$work/synced/shot.png" | tail -c 3)" = PNG ] || { echo "the shot is not behind its link"; exit 1; }

# --- "-" is standard output
[ "$(headless "ticks 5\nstate -\n")" = 0 ] || { cat "$work/err"; exit 1; }
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["tick"] == 5' "$work/out"
[ ! -e "$work/-" ] || { echo "\"-\" was taken for a file name"; exit 1; }

# --- a named pipe gets the stream; nothing is put in its place
mkfifo "$work/pipe"
cat "$work/pipe" > "$work/from-pipe" &
reader=$!
[ "$(headless "ticks 5\nstate $work/pipe\n")" = 0 ] || { cat "$work/err"; exit 1; }
wait "$reader"
[ -p "$work/pipe" ] || { echo "the pipe was replaced"; exit 1; }
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["tick"] == 5' "$work/from-pipe"

# --- devices made here: one that takes everything, one that is always full
if mknod "$work/null" c 1 3 2>/dev/null && mknod "$work/full" c 1 7 2>/dev/null; then
  [ "$(headless "ticks 5\nshot $work/null\n")" = 0 ] || { cat "$work/err"; exit 1; }
  [ "$(headless "ticks 5\nshot $work/full\n")" = 1 ] || { echo "a shot into a full device must fail the run"; exit 1; }
  grep -q "line 2: $work/full: cannot write: No space left on device" "$work/err" || { cat "$work/err"; exit 1; }
  [ -c "$work/null" ] && [ -c "$work/full" ] || { echo "a device was replaced by a file"; exit 1; }
  echo "devices: checked"
else
  echo "devices: skipped (device nodes cannot be made here; mknod needs root)"
fi

# --- the tools: polmea-tool save set through a link
ln -s "$work/game/Save03.dat" "$work/linked03.dat"
"$build/polmea-tool" save set "$work/linked03.dat" Flg[11]=7
[ -L "$work/linked03.dat" ] || { echo "save set replaced the link"; exit 1; }
"$build/polmea-tool" save dump "$work/game/Save03.dat" | grep -q '^Flg\[11\] = 7$' || { echo "save set missed the target"; exit 1; }
echo "file writes: checked"
