#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo game on a damaged machine: without its Sound and Voice folders,
# without a readable font, and on a full file system. Each fault is said in
# words (a message box) and the game plays on to its first message.
# The full file system is a small tmpfs mounted in a private mount namespace
# (unshare); where that is not allowed the case says it is skipped.
set -euo pipefail
# Every play starts at the title menu: "はじめから" is picked on the way to the first message.
title='until task 9011 3000\nmouse 510 176\nticks 3\nclick 510 176\n'
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
demo="$build/demo"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

# A game folder holding links to the demo's files, so that nothing is copied.
link_game() {  # DIR [SKIP...]
  local dir=$1; shift
  mkdir -p "$dir"
  for f in "$demo"/*; do
    local name; name=$(basename "$f")
    case " $* " in *" $name "*) continue ;; esac
    case "$name" in Save*) continue ;; esac
    ln -s "$f" "$dir/$name"
  done
}

# Runs the events on the game folder; the state lands in $work/NAME.json.
play() {  # NAME GAME [EVENTS-TEXT]
  local name=$1 game=$2 events=${3:-}
  printf '%buntil task 3011 3000\n%sstate %s\n' "$title" "$events" "$work/$name.json" > "$work/$name.events"
  set +e
  "$build/polmea" --headless --game "$game" --events "$work/$name.events" > /dev/null 2> "$work/$name.err"
  echo $? > "$work/$name.rc"
  set -e
}

# The state shows the first message on screen and the boxes named.
check() {  # NAME PYTHON-CONDITION-ON-boxes MESSAGE
  python3 - "$work/$1.json" "$2" "$3" <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
boxes = state["message_boxes"]
if state["TaskNo"] != 3011:
    sys.exit(f"{sys.argv[1]}: the game did not play on to its first message (task {state['TaskNo']}); boxes: {boxes}")
if not eval(sys.argv[2]):
    sys.exit(f"{sys.argv[1]}: {sys.argv[3]}; boxes: {boxes}")
PY
}

# --- no Sound and no Voice folder
link_game "$work/nosound" Sound Voice
play nosound "$work/nosound"
[ "$(cat "$work/nosound.rc")" = 0 ] || { cat "$work/nosound.err"; exit 1; }
check nosound 'any(b.startswith("sound file not found: Sound\\M") for b in boxes)' "the missing music is not said"

# --- no font at all, and a damaged font file in place of the game's font
mkdir -p "$work/fonts/empty" "$work/fonts/damaged"
head -c 20000 /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf > "$work/fonts/damaged/ipag.ttf" 2>/dev/null ||
  head -c 20000 /dev/urandom > "$work/fonts/damaged/ipag.ttf"
for kind in empty damaged; do
  cat > "$work/fonts/$kind.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$work/fonts/$kind</dir><cachedir>$work/fonts/cache-$kind</cachedir></fontconfig>
CONF
  link_game "$work/font-$kind"
  FONTCONFIG_FILE="$work/fonts/$kind.conf" play "font-$kind" "$work/font-$kind"
  [ "$(cat "$work/font-$kind.rc")" = 0 ] || { cat "$work/font-$kind.err"; exit 1; }
  check "font-$kind" 'boxes[:1] == ["No font could be read, nor the game'"'"'s font IPAGothic (Debian package fonts-ipafont-gothic): messages show no letters."]' \
    "the missing font is not said first"
done

# --- the game's font under a Japanese locale, where fontconfig gives its family
# in Japanese ("IPAゴシック"): it is the game's font, and nothing is said
link_game "$work/font-ja"
LANG=ja_JP.UTF-8 LC_ALL= play font-ja "$work/font-ja"
[ "$(cat "$work/font-ja.rc")" = 0 ] || { cat "$work/font-ja.err"; exit 1; }
check font-ja 'not any("font" in b for b in boxes)' "the game's font is said missing under a Japanese locale"

# --- a full file system: the settings and the slots cannot be written, nor a shot
if unshare -rm true 2>/dev/null; then
  mkdir -p "$work/full"
  cat > "$work/full.sh" <<SH
set -e
mount -t tmpfs -o size=256k tmpfs "$work/full"
$(declare -f link_game)
demo="$demo"
link_game "$work/full/game"
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
printf '${title}until task 3011 3000\nstate $work/full.json\nshot $work/full/game/shot.png\n' > "$work/full.events"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$build/polmea" --headless --game "$work/full/game" \
  --events "$work/full.events" > /dev/null 2> "$work/full.err" && echo 0 > "$work/full.rc" || echo \$? > "$work/full.rc"
ls -a "$work/full/game" > "$work/full.ls"
SH
  unshare -rm bash "$work/full.sh"
  [ "$(cat "$work/full.rc")" = 1 ] || { echo "a failed shot must fail the run"; cat "$work/full.err"; exit 1; }
  grep -q "line 7: $work/full/game/shot.png: cannot write: No space left on device" "$work/full.err" ||
    { echo "the failed shot is not said"; cat "$work/full.err"; exit 1; }
  check full '[b for b in boxes if "Save" in b] == ["The save files could not be made (Save00.dat .. Save16.dat: cannot write: No space left on device). The game plays on; saving there will fail."]' \
    "the full disk is not said in one box for all the files"
  # Nothing of the failed writes is left: no empty save file, no temporary file.
  ! grep -i -e '^save' -e '\.tmp$' -e '^shot' "$work/full.ls" ||
    { echo "the full disk left files behind"; exit 1; }
  echo "full file system: checked"
else
  echo "full file system: skipped (no private mount namespace may be made here)"
fi
