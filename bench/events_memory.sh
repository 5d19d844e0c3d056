#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The peak memory of a headless run against the size of its events file: a
# file of MB megabytes of "ticks 0" lines, as a regular file and through a
# pipe, beside a file of one line, with /usr/bin/time's maximum resident
# set. The events are read a line at a time, so the figures stay level.
#
#   bench/events_memory.sh [BUILD_DIR] [MB]
set -euo pipefail
build=${1:-build}
mb=${2:-100}
polmea=${POLMEA:-$build/polmea}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

echo 'ticks 0' > "$work/small.events"
(yes 'ticks 0' || true) | head -c $((mb * 1024 * 1024)) > "$work/big.events"
echo 'ticks 0' >> "$work/big.events"

peak() {  # LABEL EVENTS-PATH: one line of figures
  local label=$1 events=$2
  /usr/bin/time -v -o "$work/time" "$polmea" --headless --game "$build/demo" --events "$events" \
    > /dev/null 2> "$work/err" || { echo "$label: the run failed"; cat "$work/err"; exit 1; }
  local rss secs
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time")
  printf '%-28s max RSS %7d KiB   wall %s\n' "$label" "$rss" "$secs"
}

peak "1 line" "$work/small.events"
peak "$mb MB file" "$work/big.events"
mkfifo "$work/pipe"
cat "$work/big.events" > "$work/pipe" &
peak "$mb MB through a pipe" "$work/pipe"
wait
