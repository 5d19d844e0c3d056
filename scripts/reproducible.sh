#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the sources twice, in two folders of different names and depths,
# with one SOURCE_DATE_EPOCH, and compares the programs, the window module
# and the demo game byte for byte. With --compilers, the demo is also built
# by a generator compiled with clang++ and compared with the one g++ built.
# usage: reproducible.sh [--compilers] [WORK_DIR]    (JOBS=4 by default)
set -euo pipefail
compilers=0
if [ "${1:-}" = --compilers ]; then compilers=1; shift; fi
src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work"; work=$(cd "$work" && pwd)
jobs=${JOBS:-4}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 1798416000)}

copy() {
  rm -rf "$1"; mkdir -p "$1"
  (cd "$src" && git ls-files -co --exclude-standard | grep -v '^build' | tar -c -T -) | tar -x -C "$1"
}
build() {  # SOURCE BUILD CXX [TARGET]
  CXX=$3 cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >"$2.log" 2>&1
  cmake --build "$2" -j "$jobs" ${4:+--target "$4"} >>"$2.log" 2>&1 || { tail -30 "$2.log" >&2; exit 1; }
}
same() {  # DIR DIR FILE...
  local bad=0
  for f in "${@:3}"; do
    if cmp -s "$1/$f" "$2/$f"; then echo "same      $f"; else echo "DIFFERENT $f"; bad=1; fi
  done
  return $bad
}
demo_files() { (cd "$1/demo" && find . -type f ! -name 'Save*' | sort | sed 's|^\./|demo/|'); }

copy "$work/one/polmea"
copy "$work/second/deeper/src"
build "$work/one/polmea" "$work/one/polmea/build" g++
build "$work/second/deeper/src" "$work/second/out" g++
status=0
same "$work/one/polmea/build" "$work/second/out" polmea polmea-tool polmea-desktop.so $(demo_files "$work/one/polmea/build") ||
  status=1
if [ $compilers = 1 ]; then
  echo "-- the demo from a generator built by clang++"
  build "$work/one/polmea" "$work/clang" clang++ demo
  same "$work/one/polmea/build" "$work/clang" $(demo_files "$work/one/polmea/build") || status=1
fi
[ $status = 0 ] && echo "reproducible: identical" || echo "reproducible: the builds differ" >&2
exit $status
