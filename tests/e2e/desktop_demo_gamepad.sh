#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo played in its window on an X server from its title to its end and
# back with a gamepad alone, an SDL virtual controller that the window finds
# as it finds a plugged-in pad (demo_gamepad.events: A and the d-pad, no
# key, no pointer and no click), ending in the state a headless run of the
# same buttons ends in.
set -euo pipefail
build=$1
src=$2
. "$(dirname "$0")/lib/demo_alone.sh"
demo_alone_in_window "$build" "$src" "desktop demo gamepad" demo_gamepad.events "mouse|click|press|hold|key"
