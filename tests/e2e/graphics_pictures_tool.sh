#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# polmea-tool pictures from the command line: a list of a bitmap and a PNG
# built into an archive, listed, extracted and rebuilt; a faulty list refused
# with the picture and file named; usage errors.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
TOOL="$BUILD/polmea-tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH="$SRC/tests/e2e"
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/art dir"
python3 - "$work" <<'EOF'
import sys
from pictures import *
work = sys.argv[1]
write_bmp(work + '/art dir/bg.bmp', 64, 32, picture(64, 32, lambda x, y: (x * 4, y * 8, 7)))
write_png(work + '/art dir/face.png', 5, 3, picture(5, 3, lambda x, y: (x * 50, y * 100, 200)))
with open(work + '/list.txt', 'w') as f:
    f.write('# two pictures\n7 "art dir/bg.bmp"\n1000 "art dir/face.png"  # converted\n')
EOF

"$TOOL" pictures build "$work/list.txt" -o "$work/Data.ifc" || fail "build"
"$TOOL" pictures list "$work/Data.ifc" > "$work/listing.txt" || fail "list"
bmpsize=$(stat -c %s "$work/art dir/bg.bmp")
pngbmp=$((54 + 16 * 3))  # 5 pixels of 3 bytes padded to 16, 3 rows
expected="# number kind offset size width height
7 2 32000 $bmpsize 64 32
1000 2 $((32000 + bmpsize)) $pngbmp 5 3"
[ "$(cat "$work/listing.txt")" = "$expected" ] || fail "listing: $(cat "$work/listing.txt")"

"$TOOL" pictures extract "$work/Data.ifc" "$work/out" || fail "extract"
cmp "$work/out/0007.bmp" "$work/art dir/bg.bmp" || fail "the bitmap did not come out as it went in"
python3 - "$work" <<'EOF' || fail "the PNG did not become its bitmap"
import struct, sys
from pictures import *
work = sys.argv[1]
data = open(work + '/out/1000.bmp', 'rb').read()
w, h = struct.unpack('<ii', data[18:26])
bpp = struct.unpack('<H', data[28:30])[0]
assert (w, h, bpp) == (5, 3, 24), (w, h, bpp)
_, _, png = read_png(work + '/art dir/face.png')
assert bmp_bytes(5, 3, png) == data
EOF
"$TOOL" pictures build "$work/out/pictures.txt" -o "$work/again.ifc" || fail "rebuild"
cmp "$work/Data.ifc" "$work/again.ifc" || fail "the extracted list does not rebuild the archive"

# A faulty list: nothing is written, every fault is named.
printf '7 "art dir/bg.bmp"\n2000 x.bmp\n8 "art dir/none.jpg"\n7 "art dir/face.png"\n' > "$work/bad.txt"
set +e
"$TOOL" pictures build "$work/bad.txt" -o "$work/bad.ifc" 2> "$work/err.txt"
status=$?
set -e
[ $status -eq 1 ] || fail "a faulty list gave status $status"
[ ! -e "$work/bad.ifc" ] || fail "a faulty list wrote an archive"
grep -qF "bad.txt:2: picture number 2000 is not a number from 0 to 1999 (x.bmp)" "$work/err.txt" || fail "$(cat "$work/err.txt")"
grep -qF "bad.txt:3: picture 8 (art dir/none.jpg): cannot open" "$work/err.txt" || fail "$(cat "$work/err.txt")"
grep -qF "bad.txt:4: picture 7 (art dir/face.png) is already given on line 1" "$work/err.txt" || fail "$(cat "$work/err.txt")"

set +e
"$TOOL" pictures 2> /dev/null
status=$?
set -e
[ $status -eq 2 ] || fail "usage gave status $status"
echo "pictures build, list and extract work from the command line"
