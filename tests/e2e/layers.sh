#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include rule of the layers: the real tree keeps it, and the check finds
# each kind of fault in a small tree that breaks it.
set -euo pipefail
src_dir="$2"
check="python3 $src_dir/scripts/check_layers.py"

$check "$src_dir/src"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fault() {  # fault FILE LINE: a tree with that one line must fail, naming FILE
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src/$(dirname "$1")"
  echo "$2" >"$tmp/src/$1"
  if out=$($check "$tmp/src"); then
    echo "not caught: $1: $2"; exit 1
  fi
  grep -q "^$1:1:" <<<"$out" || { echo "fault not named: $out"; exit 1; }
}
fault graphics/x.cpp '#include "text/message_display.h"'
fault script/x.cpp '#include "flow/command_set.h"'
fault core/x.h '#include "graphics/graphics.h"'
fault platform/x.cpp '#include "core/game.h"'
fault flow/x.cpp '#include "hosts/headless/headless_host.h"'
fault hosts/headless/x.cpp '#include "hosts/desktop/desktop_host.h"'
fault text/x.cpp '#include <QImage>'
fault platform/x.h '#include <SDL.h>'

# What is allowed passes.
rm -rf "$tmp/src"; mkdir -p "$tmp/src/text" "$tmp/src/platform"
echo '#include "save/save_slots.h"' >"$tmp/src/text/x.cpp"
echo '#include <QImage>' >"$tmp/src/platform/x.cpp"
$check "$tmp/src" >/dev/null
echo "layers: ok"
