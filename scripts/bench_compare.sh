#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every benchmark figure of an older commit beside this tree's:
#
#   scripts/bench_compare.sh OLD [BUILD_DIR]      (make bench-compare OLD=<commit>)
#
# OLD is checked out into a temporary git worktree with a build folder of its
# own and built like this tree (RelWithDebInfo). Then, old and new in turn
# (old, new, old, new: a machine whose speed drifts disturbs both alike), each
# on the same core: every google-benchmark program both builds have (median of
# REPS repetitions), a headless play of the demo with and without its shots
# (and with them on any core), the headless start, and, with DESKTOP_SECONDS > 0, the
# window's share of a core from bench/desktop_idle.sh. The last column is
# new / old for times (below 1 is faster) and for the play's speed new / old.
# CPU=n picks the core (default: the last); JOBS=n the build's parallel jobs.
set -euo pipefail
old=${1:?usage: bench_compare.sh OLD_COMMIT [BUILD_DIR]}
build=$(cd "${2:-build}" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-4}
reps=${REPS:-5}
cpu=${CPU:-$(($(nproc) - 1))}
rounds=${ROUNDS:-2}

tmp=$(mktemp -d)
cleanup() {
  git -C "$src" worktree remove --force "$tmp/src" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# OLD_BUILD=dir: a build folder of OLD made before is used as it is (its
# programs, demo and benchmarks built) instead of a fresh one.
if [ -n "${OLD_BUILD:-}" ]; then
  ln -s "$(cd "$OLD_BUILD" && pwd)" "$tmp/build"
else
  echo "== building $old in $tmp"
  git -C "$src" worktree add --detach "$tmp/src" "$old" >/dev/null
  cmake -S "$tmp/src" -B "$tmp/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # What the figures need: the programs, the demo, the benchmarks (and the
  # desktop module when the window is measured); not the tests.
  targets=(polmea polmea-tool demo)
  for f in "$tmp/src"/bench/*.cpp; do targets+=("bench_$(basename "$f" .cpp)"); done
  [ "${DESKTOP_SECONDS:-0}" -gt 0 ] && targets+=(polmea-desktop)
  cmake --build "$tmp/build" -j "$jobs" --target "${targets[@]}" >/dev/null
fi
oldb=$tmp/build

# name -> list of medians, per side, as JSON lines for the report below.
results=$tmp/results.jsonl
: >"$results"
run_benchmarks() {  # SIDE BUILD
  local prog name
  for prog in "$2"/bench/bench_*; do
    [ -x "$prog" ] || continue
    name=$(basename "$prog")
    [ -x "$oldb/bench/$name" ] && [ -x "$build/bench/$name" ] || continue
    taskset -c "$cpu" "$prog" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
      --benchmark_format=json 2>/dev/null |
      python3 -c '
import json, sys
side, prog = sys.argv[1:3]
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(json.dumps({"side": side, "name": prog + " " + b["run_name"], "value": b["real_time"], "unit": b["time_unit"]}))
' "$1" "$name" >>"$results"
  done
}

# Seconds of wall time of a command, as one JSON line.
timed() {  # SIDE NAME COMMAND...
  local side=$1 name=$2
  shift 2
  python3 - "$side" "$name" "$@" >>"$results" <<'PY'
import json, subprocess, sys, time
side, name, cmd = sys.argv[1], sys.argv[2], sys.argv[3:]
t = time.perf_counter()
subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
print(json.dumps({"side": side, "name": name, "value": (time.perf_counter() - t) * 1000, "unit": "ms"}))
PY
}

# The demo's play, as the end-to-end test plays it, and without its shots.
grep -v '^shot \|^state ' "$src/tests/e2e/demo_play.events" >"$tmp/noshots.events"
printf 'ticks 1\n' >"$tmp/one.events"
# "any core": the same play with shots, not pinned, so that the shots'
# own thread runs beside the play.
headless() {  # SIDE BUILD
  for kind in shots noshots "shots, any core"; do
    rm -rf "$tmp/play" && mkdir -p "$tmp/play/shots" && cp -r "$2/demo" "$tmp/play/game"
    local events=$src/tests/e2e/demo_play.events pin=(taskset -c "$cpu")
    [ "$kind" = noshots ] && events=$tmp/noshots.events
    [ "$kind" = "shots, any core" ] && pin=()
    (cd "$tmp/play" && timed "$1" "demo play, $kind (wall)" "${pin[@]}" "$2/polmea" --headless --game game --events "$events")
  done
  rm -rf "$tmp/start" && cp -r "$2/demo" "$tmp/start"
  for _ in 1 2 3 4 5; do
    timed "$1" "headless start, one tick (wall)" taskset -c "$cpu" "$2/polmea" --headless --game "$tmp/start" --events "$tmp/one.events"
  done
}

for round in $(seq "$rounds"); do
  echo "== round $round of $rounds"
  for side in old new; do
    dir=$build
    [ $side = old ] && dir=$oldb
    run_benchmarks $side "$dir"
    headless $side "$dir"
  done
done

if [ "${DESKTOP_SECONDS:-0}" -gt 0 ]; then
  echo "== the window, old"
  POLMEA=$oldb/polmea CPU=$cpu bash "$src/bench/desktop_idle.sh" "$build" "$DESKTOP_SECONDS" | sed 's/^/old  /'
  echo "== the window, new"
  CPU=$cpu bash "$src/bench/desktop_idle.sh" "$build" "$DESKTOP_SECONDS" | sed 's/^/new  /'
fi

python3 - "$results" "$old" <<'PY'
import json, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    r = json.loads(line)
    rows.setdefault(r["name"], {"unit": r["unit"], "old": [], "new": []})[r["side"]].append(r["value"])
print(f"{'figure':64} {'old ' + sys.argv[2][:10]:>16} {'new':>12} {'new/old':>8}")
for name, r in rows.items():
    if not r["old"] or not r["new"]:
        continue
    o, n = statistics.median(r["old"]), statistics.median(r["new"])
    print(f"{name[:64]:64} {o:13.3f} {r['unit']:2} {n:9.3f} {r['unit']:2} {n / o:8.3f}")
PY
