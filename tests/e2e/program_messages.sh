#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's own words in the player's language, through the real
# program: a damaged settings file at the window's start and an unknown
# option are said in Japanese under a Japanese locale and in English under
# C; a headless run says the English whatever the locale.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
fail() { echo "program messages: $*" >&2; exit 1; }

# The demo game with a settings file of three bytes, one folder a start.
damaged() {  # DIR
  mkdir -p "$1/save" "$1/run"
  chmod 700 "$1/run"
  printf 'abc' > "$1/save/Save00.dat"
}

# The window's start under LANG: its box is said on standard error too, and
# waits for the player; the program is ended once it has said it.
window_says() {  # LANG TEXT
  local dir="$work/window-$1"
  damaged "$dir"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$1" XDG_RUNTIME_DIR="$dir/run" \
    "$build/polmea" --game "$build/demo" --save-dir "$dir/save" 2> "$dir/err" &
  pid=$!
  for _ in $(seq 200); do
    grep -qF -- "$2" "$dir/err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  grep -qF -- "$2" "$dir/err" || fail "the window under LANG=$1 did not say \"$2\": $(cat "$dir/err")"
}
window_says ja_JP.UTF-8 "polmea: Save00.dat が壊れています（Save00.dat: "
ja_said="^polmea: Save00.dat が壊れています（Save00.dat: [0-9]+ バイトに足りません）。"
ja_said+="Save00.dat.bad という名前で別に残し、設定を初期状態に戻しました。$"
grep -qE "$ja_said" "$work/window-ja_JP.UTF-8/err" ||
  fail "the damaged settings file is only half said in Japanese: $(cat "$work/window-ja_JP.UTF-8/err")"
window_says C "polmea: Save00.dat is damaged (Save00.dat: shorter than"
grep -qF "it was moved aside as Save00.dat.bad and the settings start afresh." "$work/window-C/err" ||
  fail "the damaged settings file under C is not the English text: $(cat "$work/window-C/err")"

# Headless, the same fault is the English text under either locale.
for lang in ja_JP.UTF-8 C; do
  dir="$work/headless-$lang"
  damaged "$dir"
  printf 'ticks 5\n' > "$dir/events"
  env -u LANGUAGE -u LC_ALL LANG="$lang" "$build/polmea" --headless --game "$build/demo" --save-dir "$dir/save" \
    --events "$dir/events" 2> "$dir/err" || true
  grep -qF "message box: Save00.dat is damaged (Save00.dat: shorter than" "$dir/err" ||
    fail "headless under LANG=$lang does not say the English text: $(cat "$dir/err")"
done

# An unknown option: Japanese under ja, English under C, status 2 for both.
for case in "ja_JP.UTF-8|polmea: 不明なオプション --frobnicate です" "C|polmea: unknown option --frobnicate"; do
  lang=${case%%|*} said=${case#*|}
  set +e
  env -u LANGUAGE -u LC_ALL LANG="$lang" "$build/polmea" --frobnicate > /dev/null 2> "$work/option.err"
  rc=$?
  set -e
  [ $rc -eq 2 ] || fail "an unknown option under LANG=$lang: exit status $rc, not 2"
  head -1 "$work/option.err" | grep -qxF -- "$said" ||
    fail "an unknown option under LANG=$lang: expected \"$said\", got: $(cat "$work/option.err")"
done
echo "program messages: ok"
