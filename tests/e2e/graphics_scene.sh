#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A headless run of a script that builds scenes: a background, two characters
# through their masks, the dissolve, the cross-fade and the quake, and a
# picture that cannot be shown. Shots of the steps are compared with the
# pixels the game's arithmetic gives, worked out here independently.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


mkdir -p "$work/game" "$work/src"
export PYTHONPATH="$SRC/tests/e2e"

# Pictures, the list, and the script archive.
python3 - "$work" <<'EOF'
import struct, sys
from pictures import *
work = sys.argv[1]
src = work + '/src/'
write_bmp(src + 'bg1.bmp', W, H, picture(W, H, lambda x, y: (x & 255, y & 255, (x + y) & 255)))
write_png(src + 'bg2.png', W, H, picture(W, H, lambda x, y: (255 - (x & 255), 100, y & 255)))
write_bmp(src + 'c1.bmp', 200, 300, picture(200, 300, lambda x, y: (200, (x * 3) & 255, y & 255)))
write_bmp(src + 'm1.bmp', 200, 300, picture(200, 300, lambda x, y: (x * 255 // 199,) * 3))
write_bmp(src + 'c2.bmp', 160, 200, picture(160, 200, lambda x, y: (y, 50, x)))
write_bmp(src + 'm2.bmp', 160, 200, picture(160, 200, lambda x, y: (y & 255, 128, 255 if x < 80 else 64)))
write_bmp(src + 'tiny.bmp', 4, 4, picture(4, 4, lambda x, y: (1, 2, 3)))
with open(src + 'list.txt', 'w') as f:
    f.write('# the scene test\n1 bg1.bmp\n2 bg2.png\n5 tiny.bmp\n10 c1.bmp\n11 m1.bmp\n20 c2.bmp\n21 m2.bmp\n')

def cmd(code, p1=0, p2=0, p3=0, p4=0, p5=0, p6=0):
    return struct.pack('<hhihhhhhH', code, 0, p1, p2, p3, p4, p5, p6, 0)

script = [
    cmd(101, 1), cmd(111, 1, 10, 40, 100), cmd(111, 2, 20, 400, 150), cmd(151, 0), cmd(251, 0, 2),  # 0-4
    cmd(101, 0, 255, 0, 0), cmd(111, 1, 0), cmd(151, 1, 0), cmd(251, 0, 2),                          # 5-8
    cmd(101, 2), cmd(151, 2, 0, 16), cmd(251, 0, 2),                                                  # 9-11
    cmd(191), cmd(251, 0, 2),                                                                         # 12-13
    cmd(101, 5), cmd(151, 0), cmd(251, 0, 2), cmd(201, 16),                                           # 14-17
]
bank = b''.join(script).ljust(200000, b'\0')
index = bytearray(320)
index[16:32] = struct.pack('<hhiiI', 4, 0, 320, len(bank), 0)
with open(work + '/game/Script.dat', 'wb') as f:
    f.write(bytes(index) + bank)
EOF

"$BUILD/polmea-tool" pictures build "$work/src/list.txt" -o "$work/game/Data.ifc"

# Picture 5 is damaged in the archive: its bytes are no bitmap any more.
python3 - "$work/game/Data.ifc" <<'EOF'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
kind, _, offset, size, _ = struct.unpack('<hHIII', data[16 * 5:16 * 6])
data[offset:offset + size] = b'X' * size
open(sys.argv[1], 'wb').write(data)
EOF


cat > "$work/events.txt" <<'EOF'
until task 2512 600
shot scene.png
press space
until task 1510 10
# step 0 takes the snapshot, then one step a tick
ticks 2
shot dissolve1.png
ticks 3
shot dissolve4.png
until task 2512 20
shot dissolve8.png
press space
until task 1512 10
ticks 5
shot fade4.png
until task 2512 40
shot fade16.png
press space
until task 1910 10
ticks 1
shot quake0.png
ticks 7
shot quake7.png
until task 2512 30
shot quake16.png
press space
ticks 1
until task 2512 10
shot damaged.png
state state.json
EOF
(cd "$work" && "$BUILD/polmea" --headless --game "$work/game" --events "$work/events.txt")

python3 - "$work" <<'EOF'
import json, sys
from pictures import *
work = sys.argv[1]
def layer_with(pic_pixels, pw, ph, x, y):
    out = bytearray(W * H * 3)
    place(out, pic_pixels, pw, ph, x, y)
    return out
bg1 = picture(W, H, lambda x, y: (x & 255, y & 255, (x + y) & 255))
bg2 = picture(W, H, lambda x, y: (255 - (x & 255), 100, y & 255))
c1 = layer_with(picture(200, 300, lambda x, y: (200, (x * 3) & 255, y & 255)), 200, 300, 40, 100)
a1 = layer_with(picture(200, 300, lambda x, y: (x * 255 // 199,) * 3), 200, 300, 40, 100)
c2 = layer_with(picture(160, 200, lambda x, y: (y, 50, x)), 160, 200, 400, 150)
a2 = layer_with(picture(160, 200, lambda x, y: (y & 255, 128, 255 if x < 80 else 64)), 160, 200, 400, 150)
black = bytearray(W * H * 3)
red = picture(W, H, lambda x, y: (255, 0, 0))
scene = compose(bg1, c1, a1, c2, a2)
target1 = compose(red, black, black, c2, a2)
target2 = compose(bg2, black, black, c2, a2)
expected = [
    ('scene.png', scene),
    ('dissolve1.png', dissolve(scene, target1, 1)),
    ('dissolve4.png', dissolve(scene, target1, 4)),
    ('dissolve8.png', target1),
    ('fade4.png', cross_fade(target1, target2, 16, 4)),
    ('fade16.png', target2),
    ('quake0.png', quake(target2, 0)),
    ('quake7.png', quake(target2, 7)),
    ('quake16.png', target2),
    ('damaged.png', target2),
]
faults = [f for f in (compare(work + '/' + name, pixels, name) for name, pixels in expected) if f]
state = json.load(open(work + '/state.json'))
boxes = state['message_boxes']
if [b for b in boxes if b.startswith('Picture')] != ['Picture 5 cannot be shown: not a Windows bitmap.']:
    faults.append('message boxes: %r' % boxes)
if faults:
    print('\n'.join(faults))
    sys.exit(1)
print('scene, dissolve, cross-fade, quake and the damaged picture all show as expected')
EOF
