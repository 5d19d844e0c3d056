#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the whole demo headless (the end-to-end test's events, from its first
# scene to its end and into its start again) under valgrind's memcheck: no
# invalid read or write, no use of uninitialised memory, no leak of the
# program's own memory. Reports for memory that system libraries keep for the
# life of the process are suppressed by scripts/valgrind.supp, each entry
# explained there.
# usage: valgrind_demo.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/demo" "$work/game"
mkdir -p "$work/shots"
# The title menu's choice is left out: the story starts at once on this branch.
grep -v '^# @title' tests/e2e/demo_play.events > "$work/play.events"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
status=0
(cd "$work" && valgrind --tool=memcheck --error-exitcode=3 --leak-check=full --show-leak-kinds=definite,indirect \
   --errors-for-leak-kinds=definite,indirect --track-origins=yes --suppressions="$OLDPWD/scripts/valgrind.supp" \
   --log-file="$work/valgrind.log" "$build/polmea" --headless --game game --events play.events) > /dev/null 2>&1 ||
  status=$?
mkdir -p "$build/valgrind"
cp "$work/valgrind.log" "$build/valgrind/demo.log"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|suppressed:" "$work/valgrind.log" | sed 's/^==[0-9]*== //'
case $status in
  0) echo "valgrind: the demo ran clean (log: $build/valgrind/demo.log)" ;;
  3) echo "valgrind: errors found (log: $build/valgrind/demo.log)"; exit 1 ;;
  *) echo "valgrind: the demo run failed with status $status (log: $build/valgrind/demo.log)"; exit 1 ;;
esac
