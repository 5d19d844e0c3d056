#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both programs' command lines: a value after '=' is the same as the next
# word, --help describes every option, and each wrong command line is exit
# status 2 with what is wrong named on standard error and nothing on
# standard output.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
polmea=$build/polmea
tool=$build/polmea-tool
fail() { echo "command line: $*" >&2; exit 1; }

# The same run spelled both ways writes the same state, and the tick period
# given with '=' is the one the run keeps.
printf 'ticks 10\nstate %s\n' "$work/spaced.json" > "$work/spaced.events"
printf 'ticks 10\nstate %s\n' "$work/joined.json" > "$work/joined.events"
"$polmea" --headless --game "$build/demo" --events "$work/spaced.events" --tick-ms 8 --save-dir "$work/s1" 2>/dev/null
"$polmea" --headless --game="$build/demo" --events="$work/joined.events" --tick-ms=8 --save-dir="$work/s2" 2>/dev/null
cmp -s "$work/spaced.json" "$work/joined.json" || fail "--opt=value and --opt value give different runs"
printf 'ticks 10\nstate %s\n' "$work/default.json" > "$work/default.events"
"$polmea" --headless --game "$build/demo" --events "$work/default.events" --save-dir "$work/s3" 2>/dev/null
[ "$(grep time_ms "$work/joined.json")" != "$(grep time_ms "$work/default.json")" ] || fail "--tick-ms=8 was not kept"
[ -e "$work/s2/Save00.dat" ] || fail "--save-dir=DIR was not used"

# --help: every option on a line of its own with what it does.
LANGUAGE= LC_ALL=C "$polmea" --help > "$work/help"
for opt in "game DIR" "save-dir DIR" "tick-ms N" "scale N" "record FILE" "skip-read-only on|off" headless \
           "events FILE" "max-ticks N" help help-events version; do
  grep -Eq -- "^  --$opt( +[a-z]|$)" "$work/help" || fail "--help does not describe --$opt"
done

# wrong PROGRAM MESSAGE ARGS...: status 2, MESSAGE on standard error, nothing on standard output.
wrong() {
  local program=$1 message=$2; shift 2
  set +e
  "$program" "$@" > "$work/out" 2> "$work/err"
  local rc=$?
  set -e
  [ $rc -eq 2 ] || fail "$(basename "$program") $*: exit status $rc, not 2"
  [ ! -s "$work/out" ] || fail "$(basename "$program") $*: wrote to standard output"
  grep -qF -- "$message" "$work/err" || fail "$(basename "$program") $*: expected \"$message\", got: $(cat "$work/err")"
}
wrong "$polmea" "polmea: --headless needs --events FILE" --headless --game "$build/demo"
wrong "$polmea" "polmea: unknown option --frobnicate" --game "$build/demo" --frobnicate
wrong "$polmea" "Missing value after '--game'" --headless --events "$work/joined.events" --game
wrong "$polmea" "Unexpected value after '--headless'" --headless=yes --events "$work/joined.events"
wrong "$polmea" "polmea: unexpected word demo" demo
wrong "$polmea" "polmea: --tick-ms takes a number of milliseconds from 1 to 1000" --tick-ms=0
wrong "$polmea" "polmea: --scale takes 1, 2 or 3" --scale=4
wrong "$polmea" "polmea: --skip-read-only takes on or off" --skip-read-only=yes
wrong "$polmea" "polmea: --record is for the window" --headless --events "$work/joined.events" --record=x
wrong "$tool" "polmea-tool: unknown option --frobnicate" --frobnicate
wrong "$tool" "usage: polmea-tool " --version script

# The player's language: Japanese under a Japanese locale, English where
# the program has no translation, the same bytes as with no locale at all.
LANGUAGE=ja "$polmea" --help > "$work/help.ja"
grep -qF -- "このヘルプを表示して終了します" "$work/help.ja" || fail "--help under LANGUAGE=ja is not in Japanese"
grep -Eq -- "^  --game DIR +ゲームのフォルダ" "$work/help.ja" || fail "--help under LANGUAGE=ja lost its layout"
LANGUAGE=fr LANG=fr_FR.UTF-8 "$polmea" --help > "$work/help.fr"
cmp -s "$work/help" "$work/help.fr" || fail "--help under LANGUAGE=fr is not the English one"
set +e
LANGUAGE=ja "$polmea" --scale=4 2> "$work/err.ja"
set -e
grep -qF -- "polmea: --scale には 1、2、3 のどれかを指定します" "$work/err.ja" &&
  grep -qF -- "詳しくは 'polmea --help' を実行してください。" "$work/err.ja" ||
  fail "a wrong command line under LANGUAGE=ja is not said in Japanese: $(cat "$work/err.ja")"

# A subcommand's own options are its own: they reach it untouched.
"$tool" check "$build/demo" --json | head -c 14 | grep -qF '{"findings": ' ||
  fail "polmea-tool check GAME --json does not reach the subcommand"
"$tool" -h | head -1 | grep -q '^usage: polmea-tool ' || fail "polmea-tool -h shows no usage"
echo "command line: ok"
