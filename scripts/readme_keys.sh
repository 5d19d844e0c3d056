#!/usr/bin/env bash
# Rewrites the README's table of keys and gamepad buttons from
# `polmea --help-keys`, after a row of src/flow/keys_table.h was added or
# changed: scripts/readme_keys.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
"$build/polmea" --help-keys | python3 -c '
import sys
table = sys.stdin.read()
readme = open("README.md", encoding="utf-8").read()
start = "<!-- keys: the output of polmea --help-keys -->\n"
end = "<!-- end of keys -->"
a = readme.index(start) + len(start)
b = readme.index(end, a)
open("README.md", "w", encoding="utf-8").write(readme[:a] + table + readme[b:])
'
