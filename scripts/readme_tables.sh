#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites the README's two generated blocks from the tables they are made of,
# after a row was added or changed: the headless events from
# `polmea --help-events` (src/hosts/headless/verbs.cpp) and the keys and
# gamepad buttons from `polmea --help-keys` (src/flow/keys_table.h).
# tests/e2e/events_list.sh and keys_list.sh fail while they differ.
#   scripts/readme_tables.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/polmea" --help-events >"$tmp/events"
"$build/polmea" --help-keys >"$tmp/keys"
python3 - "$tmp/events" "$tmp/keys" <<'PY'
import sys
events, keys = (open(f, encoding="utf-8").read() for f in sys.argv[1:3])
readme = open("README.md", encoding="utf-8").read()

def block(text, start, end, body):
    a = text.index(start) + len(start)
    return text[:a] + body + text[text.index(end, a):]

readme = block(readme, "<!-- events: the output of polmea --help-events -->\n", "<!-- end of events -->",
               "```\n" + events + "```\n")
readme = block(readme, "<!-- keys: the output of polmea --help-keys -->\n", "<!-- end of keys -->", keys)
open("README.md", "w", encoding="utf-8").write(readme)
PY
