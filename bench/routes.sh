#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The route explorer's cost: the demo at --jobs 1 and --jobs 4, and a game
# made here with CHOICES two-answer choices in a row whose answers rejoin
# (2^CHOICES routes through few states), at --jobs 1 and 4. Prints states,
# routes, segments played and the wall time of each run (best of RUNS).
#
#   bench/routes.sh [BUILD] [CHOICES]      RUNS=3 by default
set -euo pipefail
build=${1:-build}
choices=${2:-10}
runs=${RUNS:-3}
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The generated game: the demo's pictures and sounds, a script of CHOICES
# choices, each answer with a message of its own, then the end.
game="$tmp/choices"
mkdir -p "$game"
cp "$build/demo/DATA.IFC" "$game/"
cp -r "$build/demo/Sound" "$game/"
{
  echo "script 1 bank 1"
  echo "    label 1"
  echo "    title"
  echo "    popup 1"
  echo "    cursor 1"
  echo "    bg 200"
  echo "    show 0"
  echo "    message 1"
  for i in $(seq 1 "$choices"); do
    echo "    choice 100"
    echo "    jumpeq F[1] 2 @second$i"
    echo "    message $((2 * i))"
    echo "    jump @join$i"
    echo "second$i:"
    echo "    message $((2 * i + 1))"
    echo "join$i:"
  done
  echo "    message 0"
  echo "    restart"
} >"$tmp/story"
{
  echo "== 1"
  echo "はじまり。"
  for i in $(seq 1 "$choices"); do
    printf '== %d\n%d つめ、ひとつめの答え。\n\n== %d\n%d つめ、ふたつめの答え。\n\n' $((2 * i)) "$i" $((2 * i + 1)) "$i"
  done
  printf '== 100\nひとつめ\nふたつめ\n'
} >"$tmp/messages"
"$tool" script asm "$tmp/story" -o "$game/SCRIPT.DAT" >/dev/null
"$tool" messages build "$tmp/messages" -o "$game" >/dev/null

printf '%-22s %5s %7s %8s %9s %9s\n' game jobs states routes segments "wall ms"
for g in "$build/demo" "$game"; do
  for jobs in 1 4; do
    best=
    for _ in $(seq 1 "$runs"); do
      start=$(date +%s%N)
      "$tool" routes "$g" --out "$tmp/out" --jobs "$jobs" --quiet >/dev/null
      t=$((($(date +%s%N) - start) / 1000000))
      if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    read -r states routes segments < <(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
print(r["states"], r["routes"], r["segments"])' "$tmp/out/routes.json")
    name=$(basename "$g")
    [ "$g" = "$game" ] && name="$choices choices in a row"
    printf '%-22s %5s %7s %8s %9s %9s\n' "$name" "$jobs" "$states" "$routes" "$segments" "$best"
  done
done
