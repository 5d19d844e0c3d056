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
fault text/x.cpp '#include <libspeechd.h>'
fault platform/x.h '#include <gettext-po.h>'
# Sideways in the tree: neither branch sees the other.
fault script/x.cpp '#include "sound/sound.h"'
fault sound/x.h '#include "graphics/graphics.h"'
fault menus/x.cpp '#include "text/message_display.h"'
# The tools sit above the game: no layer of the game reaches them, and they
# need no window.
fault flow/x.cpp '#include "tools/script_source.h"'
fault save/x.cpp '#include "tools/save_tool.h"'
fault tools/x.cpp '#include "hosts/desktop/desktop_host.h"'
fault tools/x.cpp '#include <QImage>'

# A declaration that uses a layer before declaring it, or declares one
# twice, is refused and the line named.
bad_declaration() {  # bad_declaration LINE PATTERN
  rm -rf "$tmp/src"; mkdir -p "$tmp/src/core"
  echo '#include "platform/files.h"' >"$tmp/src/core/x.cpp"
  printf 'platform:\ncore: platform\n%s\n' "$1" >"$tmp/layers.txt"
  if out=$($check "$tmp/src" "$tmp/layers.txt"); then
    echo "declaration not refused: $1"; exit 1
  fi
  grep -q "^layers.txt:3: .*$2" <<<"$out" || { echo "declaration fault not named: $out"; exit 1; }
}
bad_declaration 'map: graphics' 'not declared above it'
bad_declaration 'core: platform' 'declared twice'
bad_declaration 'graphics core' 'is not'

# What is allowed passes.
rm -rf "$tmp/src"; mkdir -p "$tmp/src/text" "$tmp/src/platform" "$tmp/src/tools" "$tmp/src/hosts/headless"
echo '#include "save/save_slots.h"' >"$tmp/src/text/x.cpp"
echo '#include <QImage>' >"$tmp/src/platform/x.cpp"
echo '#include "text/message_archive.h"' >"$tmp/src/tools/x.cpp"
echo '#include "graphics/graphics.h"' >"$tmp/src/hosts/headless/x.cpp"
$check "$tmp/src" >/dev/null
echo "layers: ok"
