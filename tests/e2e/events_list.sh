#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's list of headless events is what `polmea --help-events` prints
# from the verb table, line for line, and every verb of that list runs: an
# event of the list is never an unknown event.
set -euo pipefail
build="$1"
source_dir="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "events list: $*" >&2; exit 1; }

"$build/polmea" --help-events >"$tmp/help" || fail "--help-events failed"
[ -s "$tmp/help" ] || fail "--help-events printed nothing"
# Between the README's markers, less the code fence.
sed -n '/^<!-- events: /,/^<!-- end of events -->/p' "$source_dir/README.md" | sed '1,2d;$d' | sed '$d' >"$tmp/readme"
diff -u "$tmp/readme" "$tmp/help" >&2 || fail "the README's list differs from polmea --help-events"

# Each verb, alone on a line, is known: it fails, if at all, for its words.
for verb in $(awk '/^  [a-z]/ {print $1}' "$tmp/help"); do
  printf '%s\n' "$verb" >"$tmp/one.events"
  "$build/polmea" --headless --game "$build/demo" --events "$tmp/one.events" --max-ticks 10 >/dev/null 2>"$tmp/err" || true
  if grep -q 'unknown event' "$tmp/err"; then fail "$verb is listed but unknown to the runner"; fi
done
echo "events list: ok"
