#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What showing a full-screen dissolve at 2x costs the client and the X server
# (Xvfb), for each way bench/desktop/x_present.c knows, in turn, ROUNDS
# rounds: the share of one core each, from the task clocks.
#
#   bench/x_present.sh [STEPS_PER_SECOND] [SECONDS] [ROUNDS]
#
# CPU=n pins the client to core n and the X server to the core before it.
# Needs the Xlib, XShm and RENDER headers (libx11-dev, libxext-dev,
# libxrender-dev), which the program's own build does not.
set -euo pipefail
rate=${1:-40}
seconds=${2:-6}
rounds=${3:-3}
cpu=${CPU:-$(($(nproc) - 1))}
xcpu=$((cpu > 0 ? cpu - 1 : 0))
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/x_present" "$here/desktop/x_present.c" -lX11 -lXext -lXrender

run() {  # MODE
  taskset -c "$xcpu" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" \
    2>/dev/null &
  local xpid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=:$(head -n1 "$work/display") taskset -c "$cpu" "$work/x_present" "$1" "$rate" $((seconds + 1)) \
    2>/dev/null &
  local pid=$!
  sleep 0.5
  perf stat -x, -e task-clock -p "$pid" -- sleep "$seconds" 2>"$work/c" &
  perf stat -x, -e task-clock -p "$xpid" -- sleep "$seconds" 2>"$work/x"
  wait "$pid" || true
  kill "$xpid"; wait "$xpid" 2>/dev/null || true
  rm -f "$work/display"
  awk -F, -v m="$1" -v s="$seconds" 'FNR == 1 && NR == 1 { c = $1 } FNR == 1 && NR == 2 { x = $1 }
    END { printf "%-11s client %5.2f%%   X server %5.2f%%   together %5.2f%%\n", m, c / s / 10, x / s / 10, (c + x) / s / 10 }' \
    "$work/c" "$work/x"
}

echo "$rate steps a second, ${seconds} s each; client on core $cpu, X server on core $xcpu"
for round in $(seq "$rounds"); do
  for mode in put putclip render renderclip; do run "$mode"; done
done
