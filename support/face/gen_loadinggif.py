#!/usr/bin/env python3
"""The loading pictures of the store views: skin/ins/loading40.gif and loading60.gif, a ring
of twelve dots whose bright dot goes round, on a transparent background.

    python3 support/face/gen_loadinggif.py   (writes support/face/skin/ins/)

GIF89a written by hand: each pixel goes out as its own 5-bit code with a clear code every
twelve pixels, so the decoder's table never outgrows five bits and no LZW table is needed."""
import math
import os
import struct

# index 0 transparent, then the skin blue fading to the window colour
BASE = (38, 123, 172)
LIGHT = (251, 251, 252)
SHADES = 12
PALETTE = [(255, 255, 255)] + [tuple(round(b + (l - b) * (i / (SHADES - 1)) * 0.85) for b, l in zip(BASE, LIGHT))
                               for i in range(SHADES)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
DOTS = 12


def frame_pixels(size, step):
    r_ring = size * 0.36
    r_dot = max(1.5, size * 0.075)
    c = (size - 1) / 2
    pixels = bytearray(size * size)
    for d in range(DOTS):
        a = 2 * math.pi * d / DOTS - math.pi / 2
        cx, cy = c + r_ring * math.cos(a), c + r_ring * math.sin(a)
        shade = (step - d) % DOTS  # 0: the bright head, growing lighter behind it
        rr = r_dot * (1.0 - 0.35 * shade / DOTS)
        for y in range(int(cy - rr - 1), int(cy + rr + 2)):
            for x in range(int(cx - rr - 1), int(cx + rr + 2)):
                if 0 <= x < size and 0 <= y < size and (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr:
                    pixels[y * size + x] = 1 + shade
    return bytes(pixels)


def image_data(pixels):
    min_size, clear, eoi = 4, 16, 17
    codes = []
    for i, p in enumerate(pixels):
        if i % 12 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(eoi)
    out, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += 5
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(size):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", size, size, 0xF3, 0, 0)  # global table of 16 colours
    for rgb in PALETTE:
        data += bytes(rgb)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for step in range(DOTS):
        data += b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, 8, 0) + b"\x00"  # 80 ms, transparent 0
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += image_data(frame_pixels(size, step))
    data += b"\x3B"
    return bytes(data)


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "skin", "ins")
    os.makedirs(folder, exist_ok=True)
    for size in (40, 60):
        with open(os.path.join(folder, "loading%d.gif" % size), "wb") as f:
            f.write(gif(size))
