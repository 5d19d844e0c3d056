# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures for the end-to-end tests: 24-bit bitmaps and PNG files
written from a pixel function, PNG files read back, and the game's own byte
arithmetic (composition, dissolve, cross-fade, quake) to work out what the
screen must show. Pictures in memory are bytearrays of blue-green-red rows,
top row first, like the game's buffers."""

import struct
import zlib

W, H = 640, 480


def picture(w, h, pixel):
    """A w x h picture from pixel(x, y) -> (r, g, b)."""
    out = bytearray(w * h * 3)
    i = 0
    for y in range(h):
        for x in range(w):
            r, g, b = pixel(x, y)
            out[i] = b
            out[i + 1] = g
            out[i + 2] = r
            i += 3
    return out


def bmp_bytes(w, h, pixels):
    row = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = pixels[y * w * 3:(y + 1) * w * 3]
        data += line + bytes(row - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def write_bmp(path, w, h, pixels):
    with open(path, 'wb') as f:
        f.write(bmp_bytes(w, h, pixels))


def write_png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            i = (y * w + x) * 3
            raw += bytes((pixels[i + 2], pixels[i + 1], pixels[i]))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(bytes(raw))) + chunk(b'IEND', b''))


def read_png(path):
    """(w, h, blue-green-red bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    out = bytearray(w * h * 3)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(w):
            o = (y * w + x) * 3
            out[o], out[o + 1], out[o + 2] = line[x * bpp + 2], line[x * bpp + 1], line[x * bpp]
        prev = line
    return w, h, out


def place(layer, pic, pw, ph, px, py):
    """pic drawn into the 640x480 layer at (px, py), clipped."""
    for y in range(max(0, py), min(H, py + ph)):
        x0, x1 = max(0, px), min(W, px + pw)
        if x1 <= x0:
            continue
        src = ((y - py) * pw + (x0 - px)) * 3
        layer[(y * W + x0) * 3:(y * W + x1) * 3] = pic[src:src + (x1 - x0) * 3]


def over(v, layer, a):
    return v * (255 - a) // 255 + layer * a // 255


def compose(bg, c1, a1, c2, a2):
    out = bytearray(len(bg))
    for i in range(len(bg)):
        v = bg[i]
        if a1[i]:
            v = over(v, c1[i], a1[i])
        if a2[i]:
            v = over(v, c2[i], a2[i])
        out[i] = v
    return out


DISSOLVE = [((0, 0), (2, 2)), ((0, 2), (2, 0)), ((1, 3), (3, 1)), ((1, 1), (3, 3)),
            ((0, 3), (2, 1)), ((0, 1), (2, 3)), ((1, 0), (3, 2))]


def dissolve(before, target, steps):
    """The screen after dissolve steps 1..steps (up to 7)."""
    out = bytearray(before)
    for step in range(steps):
        for r, c in DISSOLVE[step]:
            for y in range(r, H, 4):
                for x in range(c, W, 4):
                    i = (y * W + x) * 3
                    out[i:i + 3] = target[i:i + 3]
    return out


def cross_fade(before, target, n, s):
    return bytearray(min(255, (a * (n - s) + b * s) // n) for a, b in zip(before, target))


QUAKE = [(-16, -16), (-16, 16), (16, -16), (16, 16), (-8, -8), (-8, 8), (8, -8), (8, 8),
         (-4, -4), (-4, 4), (4, -4), (4, 4), (-2, -2), (-2, 2), (2, -2), (2, 2), (0, 0)]


def quake(snapshot, step):
    out = bytearray(W * H * 3)
    dx, dy = QUAKE[step]
    place(out, snapshot, W, H, dx, dy)
    return out


def compare(path, expected, name):
    """'' when the PNG at path shows the expected picture, else what differs."""
    w, h, got = read_png(path)
    if (w, h) != (W, H):
        return '%s: the shot is %dx%d' % (name, w, h)
    if got == expected:
        return ''
    for i in range(len(got)):
        if got[i] != expected[i]:
            p = i // 3
            x, y = p % W, p // W
            return '%s: pixel (%d, %d) is %s, expected %s' % (
                name, x, y, tuple(got[p * 3:p * 3 + 3][::-1]), tuple(expected[p * 3:p * 3 + 3][::-1]))
    return ''
