#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes their seed corpora, and runs each target
# for FUZZ_SECONDS, at most FUZZ_PARALLEL at a time, each in one process.
# What a target finds lands in build-fuzz/findings/TARGET/; the summary gives
# each target's executions and findings. Each run starts from the same random
# seed (FUZZ_SEED, 1 unless set), so a run can be repeated.
# usage: fuzz.sh BUILD_DIR [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1; shift
fuzzdir=$(realpath -m "${FUZZ_BUILD:-build-fuzz}")
seconds=${FUZZ_SECONDS:-60}
parallel=${FUZZ_PARALLEL:-4}
command -v clang++ >/dev/null || { echo "make fuzz needs clang++ (apt-get install clang)" >&2; exit 2; }
CXX=clang++ cmake -S fuzz -B "$fuzzdir" -DPOLMEA_DEMO_DIR="$(realpath "$build")/demo" >/dev/null
cmake --build "$fuzzdir" -j "${JOBS:-4}"
# The seed folder exists only once it is complete (fuzz_seeds.sh).
[ -d "$fuzzdir/corpus-seed" ] || bash scripts/fuzz_seeds.sh "$build" . "$fuzzdir/corpus-seed"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bitmap jpeg picture_archive script_archive messages wav records events \
                                     script_source message_source picture_list)
# Inputs longer than a reader could use only slow the search down.
declare -A maxlen=([bitmap]=120000 [jpeg]=120000 [picture_archive]=200000 [script_archive]=240000
                   [wav]=60000 [records]=2600 [events]=4096 [script_source]=16384 [message_source]=16384
                   [messages]=8192 [picture_list]=4096)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(realpath scripts/lsan.supp):print_suppressions=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run() {
  local t=$1
  mkdir -p "$fuzzdir/corpus/$t" "$fuzzdir/findings/$t" "$fuzzdir/logs"
  "$fuzzdir/fuzz_$t" "$fuzzdir/corpus/$t" "$fuzzdir/corpus-seed/$t" -max_total_time="$seconds" \
    -max_len="${maxlen[$t]:-4096}" -seed="${FUZZ_SEED:-1}" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$fuzzdir/findings/$t/" > "$fuzzdir/logs/$t.log" 2>&1 || true
}
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
printf '%-16s %14s %10s  %s\n' target executions rate findings
for t in "${targets[@]}"; do
  log="$fuzzdir/logs/$t.log"
  # A run cut short has no final statistics: that is said, not a failure of the summary.
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" 2>/dev/null | awk '{print $2}' | tail -n 1 || true)
  secs=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" 2>/dev/null | awk '{print $2}' | tail -n 1 || true)
  found=$(find "$fuzzdir/findings/$t" -type f | wc -l)
  [ -n "$runs" ] || { runs="?"; found="$found (the run did not finish: see $log)"; status=1; }
  [ "$found" = 0 ] || status=1
  printf '%-16s %14s %10s  %s\n' "$t" "$runs" "${secs:-?}/s" "$found"
done
exit $status
