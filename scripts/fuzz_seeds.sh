#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Seed corpora for the fuzz targets, made by the project's own tools from the
# demo game, the tests' fixtures and the hostile bitmaps of the bitmap suite.
# usage: fuzz_seeds.sh BUILD_DIR SOURCE_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1"); src=$(realpath "$2"); out=$3
tool="$build/polmea-tool"
demo="$build/demo"
bmpsuite="$src/../shared/bmpsuite"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# The seeds are made in a folder beside OUT_DIR that takes its name only
# when it is complete: a run that fails half-way leaves no OUT_DIR behind,
# and the next run starts afresh.
final=$(realpath -m "$out"); out=$final.partial
rm -rf "$out" "$final"; mkdir -p "$out"
work=$(mktemp -d); trap 'rm -rf "$work" "$out"' EXIT
# The first N of a sorted list. `head` would close its pipe early, and the
# writer's SIGPIPE fails the pipeline under pipefail (status 141); sed reads
# to the end.
first() { sed -n "1,${1}p"; }
for t in bitmap jpeg picture_archive script_archive messages wav records events script_source message_source \
         picture_list; do mkdir -p "$out/$t"; done

# Pictures: the demo's own (bitmaps and JPEG files), the bitmap suite's good
# and hostile files, and small pictures through the picture tool.
"$tool" pictures extract "$demo/DATA.IFC" "$work/pictures" 2>/dev/null
ls -S -r "$work/pictures"/*.bmp | first 8 | xargs -I{} cp {} "$out/bitmap/"
ls -S -r "$work/pictures"/*.jpg | first 12 | xargs -I{} cp {} "$out/jpeg/"
if [ -d "$bmpsuite" ]; then
  cp "$bmpsuite"/bad/*.bmp "$out/bitmap/"
  find "$bmpsuite/good" -name '*.bmp' -size -40k | sort | xargs -r cp -t "$out/bitmap/"
fi
mkdir -p "$work/small"
n=1; : > "$work/small/list.txt"
for f in $(ls -S -r "$work/pictures"/*.jpg | first 2) $(ls -S -r "$work/pictures"/*.bmp | first 2); do
  cp "$f" "$work/small/p$n.${f##*.}"; echo "$n p$n.${f##*.}" >> "$work/small/list.txt"; n=$((n + 1))
done
"$tool" pictures build "$work/small/list.txt" -o "$out/picture_archive/small.ifc"
printf '0 p1.jpg\n1 p3.bmp\n2 p4.bmp\n97 p2.jpg\n' > "$work/small/list2.txt"
"$tool" pictures build "$work/small/list2.txt" -o "$out/picture_archive/layers.ifc"

# Picture lists over the files the target provides (a.bmp, b.png, c.jpg).
printf '# pictures\n1 a.bmp\n2 "b.png"  # converted\n3 c.jpg\n' > "$out/picture_list/list1.txt"
printf '\xEF\xBB\xBF10 a.bmp\r\n11 a.bmp\r\n1999 b.png\r\n' > "$out/picture_list/list2.txt"
printf '0 c.jpg\n5 x.gif\n5 a.bmp\n' > "$out/picture_list/list3.txt"

# Scripts: the demo's story and the tests' sources, assembled by the tool;
# trailing zeros go (the target pads short archives with them).
strip_zeros() { python3 -c 'import sys; d=open(sys.argv[1],"rb").read().rstrip(b"\0"); open(sys.argv[2],"wb").write(d)' "$1" "$2"; }
cp "$src/demo/story" "$out/script_source/demo.src"
strip_zeros "$demo/SCRIPT.DAT" "$out/script_archive/demo.dat"
i=0
for f in $(grep -l -E '^\s*script\s+[0-9]' -r "$src/tests" "$src/docs" 2>/dev/null | sort | first 20); do
  i=$((i + 1)); cp "$f" "$out/script_source/t$i.src"
done
python3 - "$src/docs/script-format.md" "$out/script_source" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for k, block in enumerate(re.findall(r"```[a-z]*\n(.*?)```", text, re.S)):
    open(f"{sys.argv[2]}/doc{k}.src", "w", encoding="utf-8").write(block)
PY
for f in "$out"/script_source/*; do
  "$tool" script asm "$f" -o "$work/s.dat" 2>/dev/null && strip_zeros "$work/s.dat" "$out/script_archive/$(basename "$f").dat" || true
done

# Messages: the demo's message files, and the sources that build them.
cat "$src/demo/messages" > "$out/message_source/demo.txt"
python3 - "$src/docs/message-format.md" "$out/message_source" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for k, block in enumerate(re.findall(r"```[a-z]*\n(.*?)```", text, re.S)):
    open(f"{sys.argv[2]}/doc{k}.txt", "w", encoding="utf-8").write(block)
PY
pack() { python3 -c 'import sys; h=open(sys.argv[1],"rb").read(); d=open(sys.argv[2],"rb").read(); open(sys.argv[3],"wb").write(len(h).to_bytes(2,"little")+h+d)' "$@"; }
pack "$demo/MESSAGE.HED" "$demo/MESSAGE.DAT" "$out/messages/demo.bin"
for f in "$out"/message_source/*; do
  rm -rf "$work/m"; mkdir -p "$work/m"
  "$tool" messages build "$f" -o "$work/m" 2>/dev/null && pack "$work/m/MESSAGE.HED" "$work/m/MESSAGE.DAT" "$out/messages/$(basename "$f").bin" || true
done

# Sounds: the demo's effects and voices cut short, and small PCM files of
# every width and channel count the game takes.
for f in $(ls -S -r "$demo"/Sound/S*.wav | first 3) $(find "$demo/Voice" -name '*.wav' | sort | first 3); do
  head -c 6000 "$f" > "$out/wav/$(basename "$f")"
done
python3 - "$out/wav" <<'PY'
import sys, wave, struct, math
for width in (1, 2, 3, 4):
    for channels in (1, 2):
        for rate in (8000, 22050, 44100, 48000):
            name = f"{sys.argv[1]}/pcm{width*8}_{channels}ch_{rate}.wav"
            with wave.open(name, "wb") as w:
                w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
                frames = bytearray()
                for i in range(64):
                    v = math.sin(i / 5.0)
                    for c in range(channels):
                        if width == 1: frames += bytes([int(128 + 100 * v)])
                        else: frames += int(v * (2 ** (8 * width - 2))).to_bytes(width, "little", signed=True)
                w.writeframes(bytes(frames))
PY

# Records: the system file and a slot from a headless run of the demo.
cp -r "$demo" "$work/game"
printf 'ticks 400\nmenu N5 S1\nquit\nanswer ok\n' > "$work/save.events"
"$build/polmea" --headless --game "$work/game" --events "$work/save.events" >/dev/null 2>&1 || true
# The first byte pair: the system file's length shifted up one bit, the low
# bit choosing the title's load menu (1) or the game menu's (0).
for slot in Save01.dat Save02.dat; do
  for menu in 0 1; do
    [ -f "$work/game/Save00.dat" ] && [ -f "$work/game/$slot" ] &&
      python3 -c 'import sys; s=open(sys.argv[1],"rb").read(); r=open(sys.argv[2],"rb").read(); open(sys.argv[3],"wb").write((len(s)<<1|int(sys.argv[4])).to_bytes(2,"little")+s+r)' \
        "$work/game/Save00.dat" "$work/game/$slot" "$out/records/$slot.$menu.bin" "$menu"
  done
done
# And a slot of the largest numbers its picture and position fields take.
python3 - "$out/records" <<'PY'
import struct, sys
system = bytearray(1296); system[1289:1295] = b"\x01" * 6
slot = bytearray(1260); struct.pack_into("<h", slot, 20, 3)
for offset in (1024, 1180, 1196, 1200, 1204, 1208, 1212, 1216):
    struct.pack_into("<i", slot, offset, 0x7FFFFFFF)
for menu in (0, 1):
    open(f"{sys.argv[1]}/extreme.{menu}.bin", "wb").write(((len(system) << 1) | menu).to_bytes(2, "little") + system + slot)
PY

# Events files: the tests' own, without lines naming other folders.
for f in "$src"/tests/e2e/*.events; do grep -v '[/\\]' "$f" > "$out/events/$(basename "$f")" || true; done
printf 'ticks 30\nclick 100 100\nticks 5\npress return\nmenu N8\noptions EffectOn=0 ok\nwait 500\nstate s.json\nshot s.png\nexpect task == 3011\nmenu N6 L1\nanswer cancel\nuntil task 0 50\nclose\nanswer ok\n' > "$out/events/mixed.events"
mv "$out" "$final"
echo "seeds: $(find "$final" -type f | wc -l) files in $final"
