#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The exit status of a headless run that could not do what it was asked: a
# game that cannot start runs no event (1), an event whose save, picture or
# state could not be written fails naming its line (1), and an events file
# that is no file or pipe, or holds a line too long to be an event, is
# refused (2) before anything runs when it can be read ahead.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
[ -z "${KEEP:-}" ] || echo "work: $work"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
demo="$build/demo"
title='until task 9011 3000\nmouse 510 176\nticks 3\nclick 510 176\nuntil task 3011 3000\n'

# Game folders that cannot start.
mkdir -p "$work/no-data" "$work/no-script"
for f in "$demo"/*; do
  case "$(basename "$f")" in Save*) continue ;; esac
  ln -s "$f" "$work/no-data/"; ln -s "$f" "$work/no-script/"
done
rm "$work"/no-data/[Dd][Aa][Tt][Aa].[Ii][Ff][Cc] "$work"/no-script/[Ss][Cc][Rr][Ii][Pp][Tt].[Dd][Aa][Tt]
touch "$work/a-file"
# A save folder whose slot 3 is a folder: writing it fails even as root.
mkdir -p "$work/saves/Save03.dat"
# An events line one byte over the limit, and a comment line right at it.
long=$(head -c 65537 /dev/zero | tr '\0' x)
atlimit="#$(head -c 65535 /dev/zero | tr '\0' x)"
mkfifo "$work/fifo"

# run NAME STATUS MESSAGE EVENTS [OPTIONS...]: the events (a text, or the
# path of a file when it begins with /) with "polmea --headless"; the status and a line
# of standard error checked. A run that is to run no event must not write
# the state its first line asks for.
run() {
  local name=$1 want=$2 message=$3 events=$4; shift 4
  local file=$events
  [[ $events == /* ]] || { file="$work/$name.events"; printf '%b' "$events" > "$file"; }
  set +e
  "$build/polmea" --headless --events "$file" "$@" > /dev/null 2> "$work/$name.err"
  local rc=$?
  set -e
  [ "$rc" = "$want" ] || { echo "$name: exit status $rc, expected $want"; cat "$work/$name.err"; exit 1; }
  grep -qF -- "$message" "$work/$name.err" || { echo "$name: expected \"$message\""; cat "$work/$name.err"; exit 1; }
}
first="state $work/ran.json\n"
norun() {  # like run, and no event ran
  rm -f "$work/ran.json"
  run "$@"
  [ ! -e "$work/ran.json" ] || { echo "$1: an event ran"; exit 1; }
}

norun missing 1 "polmea: no event was run: cannot enter the game folder $work/none" "$first" --game "$work/none"
norun file 1 "polmea: no event was run: cannot enter the game folder $work/a-file" "$first" --game "$work/a-file"
norun data 1 "polmea: no event was run: The game in $work/no-data cannot start: DATA.IFC" "$first" --game "$work/no-data"
norun script 1 "polmea: no event was run: The game in $work/no-script cannot start: SCRIPT.DAT" "$first" \
  --game "$work/no-script"

run save 1 "polmea: line 6: The game was not saved: " "${title}menu N5 S3\nstate $work/after.json\n" \
  --game "$demo" --save-dir "$work/saves"
[ ! -e "$work/after.json" ] || { echo "save: the run went on after the failed save"; exit 1; }
run save-ok 0 "" "${title}menu N5 S2\n" --game "$demo" --save-dir "$work/saves"
run shot 1 "polmea: line 2: " "ticks 1\nshot $work/none/x.png\n" --game "$demo"
# A shot is written while the play goes on; its failure still ends the run
# with its own line, at the next expectation or at the end, whatever failed
# after it.
run shot-then-ticks 1 "polmea: line 2: " "ticks 1\nshot $work/none/x.png\nticks 40\n" --game "$demo"
run shot-then-expect 1 "polmea: line 2: " \
  "ticks 1\nshot $work/none/x.png\nticks 2\nexpect task != 99\nstate $work/after-shot.json\n" --game "$demo"
[ ! -e "$work/after-shot.json" ] || { echo "shot: the run went on past the expectation after a failed shot"; exit 1; }
run shot-then-fail 1 "polmea: line 2: " "ticks 1\nshot $work/none/x.png\nnonsense\n" --game "$demo"
run state 1 "polmea: line 3: " "ticks 1\n# a comment\nstate $work/a-file/x.json\n" --game "$demo"
run final 1 "polmea: line 1: " "final $work/none/x.json $work/x.png\nticks 1\n" --game "$demo"

norun folder 2 "polmea: cannot read the events file $work: it is a folder" "$work" --game "$demo"
norun zero 2 "polmea: cannot read the events file /dev/zero: it is neither a file nor a pipe" /dev/zero --game "$demo"
norun absent 2 "polmea: cannot read the events file $work/absent: No such file or directory" "$work/absent" \
  --game "$demo"
norun long 2 "line 3: longer than 65536 bytes" "${first}ticks 1\n$long\n" --game "$demo"
norun quote 2 "line 2: unterminated quote" "${first}state \"x\n" --game "$demo"
run atlimit 0 "" "ticks 1\n$atlimit\nticks 1" --game "$demo"

# A pipe is read as it comes: what came before the long line has run.
rm -f "$work/ran.json"
printf "${first}ticks 1\n%s\n" "$long" > "$work/fifo" &
run pipe-long 2 "$work/fifo line 3: longer than 65536 bytes" "$work/fifo" --game "$demo"
wait
[ -e "$work/ran.json" ] || { echo "pipe-long: the lines before the long one did not run"; exit 1; }
printf 'ticks 2\nexpect task != -1\n' > "$work/fifo" &
run pipe 0 "" "$work/fifo" --game "$demo"
wait
echo "headless exits: ok"
