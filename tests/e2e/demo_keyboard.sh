#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo played from its title to its end and back with keys alone
# (demo_keyboard.events: Return and the arrow keys, no pointer and no click):
# every message, both map picks and the choice are reached, and the story
# comes back to its title menu with the ending seen.
set -euo pipefail
build=$1
src=$2
. "$(dirname "$0")/lib/demo_alone.sh"
demo_alone "$build" "$src" "demo keyboard" demo_keyboard.events "mouse|click"
