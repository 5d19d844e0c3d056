#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop game's cost on a real X server (Xvfb): its share of one core
# while it waits at a message, while text types out and while a dissolve
# runs, windowed and full screen, with its peak memory; then the start-up
# times of both modes.
#
#   bench/desktop_idle.sh [BUILD_DIR] [SECONDS]
#
# SECONDS 0 times the start-ups only.
# POLMEA=path measures another polmea binary (an older build, say) against
# the same game folders. CPU=n pins the game to core n, the X server to the
# core before it and the start-up probe to the one before that (taskset), so
# that a busy machine disturbs less and the probe's polling never takes the
# game's core. The X server's time is counted beside the game's: what the
# game asks it to draw is part of its cost.
# RUNS=n start-ups are timed for each mode (median and spread printed).
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
polmea=${POLMEA:-$build/polmea}
tool=$build/polmea-tool
probe=$build/bench/desktop/first_paint
cpu=${CPU:-$(($(nproc) - 1))}
xcpu=$((cpu > 0 ? cpu - 1 : 0))
pcpu=$((xcpu > 0 ? xcpu - 1 : 0))
runs=${RUNS:-15}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# A game folder: the demo's pictures, messages and sounds with one of the
# scripts beside this file, and a system file with every option on, full
# screen as asked.
make_game() {  # NAME SCRIPT FULLSCREEN
  local d=$work/$1
  cp -r "$build/demo" "$d"
  rm -f "$d"/Save*.dat
  "$tool" script asm "$here/desktop/$2.src" -o "$d/SCRIPT.DAT" >/dev/null
  python3 - "$d/Save00.dat" "$3" <<'PY'
import sys
system = bytearray(1296)
# MsgSpeedNormal, EffectOn, VoiceOn, BgmOn, SeOn, FullScreenOn
system[1289:1295] = bytes([1, 1, 1, 1, 1, int(sys.argv[2])])
open(sys.argv[1], "wb").write(bytes(system))
PY
}

# 1920x1080 shows the picture at twice its size in full screen; -retro gives
# the grey weave behind the windows that the start-up probe looks for.
taskset -c "$xcpu" Xvfb -displayfd 3 -screen 0 1920x1080x24 -retro -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xpid=$!
pids+=($xpid)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# Run time in nanoseconds, from the scheduler's own account of each thread
# (the first field of schedstat): the 10 ms ticks of /proc/PID/stat would
# make a step of 0.125 % over 8 s. A process's time is the sum over its
# threads; a thread that ends between the two readings takes its time with it.
runns() {  # PID [THREAD NAME PREFIX]: the threads' run time, all or those named so
  local t sum=0 name ns
  for t in /proc/"$1"/task/*; do
    if [ -n "${2:-}" ]; then
      read -r name <"$t/comm" 2>/dev/null || continue
      [[ $name == "$2"* ]] || continue
    fi
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    sum=$((sum + ns))
  done
  echo $sum
}
mainns() { read -r ns _ <"/proc/$1/task/$1/schedstat"; echo "$ns"; }
# The main thread's wake-ups: each time it slept and was woken is one
# voluntary context switch.
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/task/$1/status"; }

measure() {  # SCRIPT FULLSCREEN LABEL
  make_game "m-$1-$2" "$1" "$2"
  taskset -c "$cpu" "$polmea" --game "$work/m-$1-$2" 2>"$work/m.log" &
  local pid=$!
  pids+=($pid)
  sleep 3  # start-up, full screen and the first dissolve are over
  local t0 x0 s0 w0 m0 a0 t1 x1 s1 w1 m1 a1
  t0=$(runns $pid); x0=$(runns $xpid); m0=$(mainns $pid); a0=$(runns $pid SDLAudio); w0=$(wakeups $pid)
  s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(runns $pid); x1=$(runns $xpid); m1=$(mainns $pid); a1=$(runns $pid SDLAudio); w1=$(wakeups $pid)
  s1=$(date +%s.%N)
  local hwm
  hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  kill $pid; wait $pid 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v xa="$x0" -v xb="$x1" -v s="$s0" -v e="$s1" -v m="$hwm" -v l="$3" \
    -v wa="$w0" -v wb="$w1" -v ma="$m0" -v mb="$m1" -v aa="$a0" -v ab="$a1" \
    'function share(from, to) { return 100 * (to - from) / 1e9 / (e - s) }
     BEGIN { g = share(a, b); x = share(xa, xb); w = (wb - wa) / (e - s);
             printf "%-28s %6.2f%% of a core (game %5.2f%%, X server %5.2f%%)   peak %5.1f MB   main thread %4.0f wake-ups/s   (main thread %5.2f%%, audio %5.2f%%)\n", l, g + x, g, x, m / 1024, w, share(ma, mb), share(aa, ab) }'
}

echo "polmea: $polmea; game on core $cpu, X server on core $xcpu, start-up probe on core $pcpu; ${seconds} s each"
for fs in 0 1; do
  [ "$seconds" -gt 0 ] || break  # SECONDS 0: the start-up times only
  mode=$([ $fs = 1 ] && echo "full screen" || echo "windowed")
  measure wait $fs "$mode, message wait"
  measure typing $fs "$mode, typing"
  measure effect $fs "$mode, dissolve"
done

# Start-up: to the first painted window on the desktop, to the first
# composed frame headless (one tick of the demo, whose first tick composes
# the title).
startup() {  # LABEL COMMAND...
  local label=$1
  shift
  local times=()
  for _ in $(seq "$runs"); do times+=("$("$@")"); done
  printf '%s\n' "${times[@]}" | sort -n | awk -v l="$label" '
    { t[NR] = $1 } END { printf "%-28s median %6.1f ms   min %6.1f   max %6.1f   (%d runs)\n", l, t[int((NR + 1) / 2)], t[1], t[NR], NR }'
}
if [ -x "$probe" ]; then
  make_game s-win wait 0
  make_game s-fs wait 1
  # The probe polls the screen on its own core and starts the game on the
  # game's core.
  startup "desktop start, windowed" taskset -c "$pcpu" "$probe" taskset -c "$cpu" "$polmea" --game "$work/s-win"
  startup "desktop start, full screen" taskset -c "$pcpu" "$probe" taskset -c "$cpu" "$polmea" --game "$work/s-fs"
fi
printf 'ticks 1\n' >"$work/one.events"
cp -r "$build/demo" "$work/h-demo"
# Timed from Python, so that no shell command's own start is counted.
python3 - "$runs" taskset -c "$cpu" "$polmea" --headless --game "$work/h-demo" --events "$work/one.events" <<'PY'
import statistics, subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
t = []
for _ in range(runs):
    s = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    t.append((time.perf_counter() - s) * 1000)
t.sort()
print("%-28s median %6.1f ms   min %6.1f   max %6.1f   (%d runs)" % ("headless start, one tick", statistics.median(t), t[0], t[-1], runs))
PY
