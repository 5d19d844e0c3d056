#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo played in its window on an X server from its title to its end and
# back with keys alone, sent through the X server (demo_keyboard.events:
# Return and the arrow keys, no pointer and no click), ending in the state a
# headless run of the same keys ends in.
set -euo pipefail
build=$1
src=$2
. "$(dirname "$0")/lib/demo_alone.sh"
demo_alone_in_window "$build" "$src" "desktop demo keyboard" demo_keyboard.events "mouse|click"
