#!/usr/bin/env python3
"""Draws the pickers' own small pictures (run once; the PNGs are committed)."""
import math
import os
import struct
import zlib


def png(path, w, h, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def magnifier(x, y, colour):
    cx, cy, r = 6.5, 6.5, 4.5
    d = math.hypot(x - cx, y - cy)
    if abs(d - r) < 1.0:
        return colour + (255,)
    if x >= 9 and y >= 9 and abs((x - 9) - (y - 9)) <= 1 and x <= 14:
        return colour + (255,)
    return (0, 0, 0, 0)


def plus(size, fill, edge):
    def px(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return edge + (255,)
        mid = size // 2
        if (abs(x - mid + 0.5) < 1.5 and 4 <= y < size - 4) or (abs(y - mid + 0.5) < 1.5 and 4 <= x < size - 4):
            return (40, 110, 40, 255)
        return fill + (255,)
    return px


here = os.path.dirname(os.path.abspath(__file__))
# two glyphs side by side: normal and disabled
png(os.path.join(here, 'searchbtn.png'), 32, 16,
    lambda x, y: magnifier(x, y, (40, 70, 140)) if x < 16 else magnifier(x - 16, y, (150, 150, 150)))
def cross(colour):
    return lambda x, y: colour + (255,) if (abs(x - y) <= 0 or abs(x + y - 11) <= 0) and 1 <= x <= 10 else (0, 0, 0, 0)


# the delete button: normal, and under the mouse or pressed
png(os.path.join(here, 'close_normal.png'), 12, 12, cross((170, 40, 40)))
png(os.path.join(here, 'close_over.png'), 12, 12, cross((230, 30, 30)))
for state, fill, edge in (('normal', (236, 244, 236), (150, 180, 150)), ('over', (214, 238, 214), (90, 150, 90)),
                          ('down', (190, 222, 190), (60, 120, 60))):
    png(os.path.join(here, 'inc_add_%s_h18.png' % state), 18, 18, plus(18, fill, edge))
