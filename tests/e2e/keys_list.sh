#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's table of keys and gamepad buttons is what `polmea --help-keys`
# prints from the keys table, row for row, and `polmea --help` names every
# key of it.
set -euo pipefail
build="$1"
source_dir="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "keys list: $*" >&2; exit 1; }

"$build/polmea" --help-keys >"$tmp/table" || fail "--help-keys failed"
grep -q '^| F5 |' "$tmp/table" || fail "--help-keys has no row for F5"
sed -n '/^<!-- keys: /,/^<!-- end of keys -->/p' "$source_dir/README.md" | sed '1d;$d' >"$tmp/readme"
diff -u "$tmp/readme" "$tmp/table" >&2 || fail "the README's keys differ from polmea --help-keys (scripts/readme_tables.sh rewrites them)"

"$build/polmea" --help >"$tmp/help" || fail "--help failed"
tail -n +3 "$tmp/table" | while IFS='|' read -r _ keyboard pad _; do
  keyboard=$(echo "$keyboard" | sed 's/^ *//;s/ *$//')
  pad=$(echo "$pad" | sed 's/^ *//;s/ *$//')
  [ -z "$keyboard" ] || grep -qF -- "  $keyboard" "$tmp/help" || fail "--help does not list $keyboard"
  [ -z "$pad" ] || grep -qF -- "gamepad $pad" "$tmp/help" || fail "--help does not list the gamepad's $pad"
done
echo "keys list: ok"
