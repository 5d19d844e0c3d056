#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites the README's list of headless events from `polmea --help-events`,
# after a verb was added or changed: scripts/readme_events.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
"$build/polmea" --help-events | python3 -c '
import re, sys
help = sys.stdin.read()
readme = open("README.md", encoding="utf-8").read()
start = "<!-- events: the output of polmea --help-events -->\n"
end = "<!-- end of events -->"
a = readme.index(start) + len(start)
b = readme.index(end, a)
open("README.md", "w", encoding="utf-8").write(readme[:a] + "```\n" + help + "```\n" + readme[b:])
'
