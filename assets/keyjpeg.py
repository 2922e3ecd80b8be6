#!/usr/bin/env python3
"""Writes a baseline JPEG whose pure white pixels decode to pure white again.

The desktop decoration is shown with #FFFFFF as its see-through colour. An ordinary
encoder leaves a fringe of 253/254 pixels next to every stroke, which would stay visible
on the desktop as pale speckles. Here the three channels are stored as R, G and B (an
Adobe marker with no colour transform, full resolution each), and every pure white
pixel is lifted above 255 before the transform: the decoder's rounding noise then stays
above 255 and each channel is clamped back to exactly 255. Quantisation is 1 everywhere,
so the coloured parts keep their colour to within a level or two.

Usage: keyjpeg.py WIDTH HEIGHT OUT.jpg < raw 8-bit RGB pixels
"""
import math
import struct
import sys

LIFT = 8  # how far above 255 each channel of a white pixel is placed

ZIGZAG = sorted(range(64), key=lambda i: (i // 8 + i % 8, (i // 8 if (i // 8 + i % 8) % 2 else i % 8)))
COS = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16)
        for x in range(8)] for u in range(8)]

# Fixed-length Huffman codes keep the file simple: every DC category is a 4-bit code and
# every AC run/size symbol an 8-bit code (the all-ones codes stay unused, as JPEG requires).
DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [run << 4 | size for run in range(16) for size in range(1, 11)]
DC_CODES = {s: (i, 4) for i, s in enumerate(DC_SYMBOLS)}
AC_CODES = {s: (i, 8) for i, s in enumerate(AC_SYMBOLS)}


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        self.acc = self.acc << length | value & ((1 << length) - 1)
        self.count += length
        while self.count >= 8:
            self.count -= 8
            byte = self.acc >> self.count & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0)  # byte stuffing
        self.acc &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put((1 << (8 - self.count)) - 1, 8 - self.count)
        return bytes(self.out)


def planes(rgb, width, height):
    """Level-shifted R, G, B planes; pure white pixels are lifted above white."""
    white = [rgb[i:i + 3] == b"\xff\xff\xff" for i in range(0, len(rgb), 3)]
    return [[(255 + LIFT if white[i] else rgb[3 * i + k]) - 128 for i in range(width * height)]
            for k in range(3)]


def block(plane, width, height, bx, by):
    """The 8 x 8 samples at (bx, by), repeating the last row and column past the edges."""
    return [[plane[min(by + r, height - 1) * width + min(bx + c, width - 1)] for c in range(8)]
            for r in range(8)]


def dct(samples):
    rows = [[sum(COS[u][x] * line[x] for x in range(8)) for u in range(8)] for line in samples]
    return [round(sum(COS[v][y] * rows[y][u] for y in range(8))) for v in range(8) for u in range(8)]


def category(value):
    return abs(value).bit_length()


def put_value(bits, value, size):
    bits.put(value if value >= 0 else value + (1 << size) - 1, size)


def encode_block(bits, coefficients, previous_dc):
    zz = [coefficients[i] for i in ZIGZAG]
    diff = zz[0] - previous_dc
    size = category(diff)
    bits.put(*DC_CODES[size])
    put_value(bits, diff, size)
    run = 0
    for value in zz[1:]:
        if value == 0:
            run += 1
            continue
        while run > 15:
            bits.put(*AC_CODES[0xF0])
            run -= 16
        size = category(value)
        if size > 10:
            raise ValueError("AC coefficient out of baseline range")
        bits.put(*AC_CODES[run << 4 | size])
        put_value(bits, value, size)
        run = 0
    if run:
        bits.put(*AC_CODES[0x00])
    return zz[0]


def scan(rgb, width, height):
    bits = BitWriter()
    components = planes(rgb, width, height)
    previous = [0, 0, 0]
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for k, plane in enumerate(components):
                previous[k] = encode_block(bits, dct(block(plane, width, height, bx, by)), previous[k])
    return bits.flush()


def segment(marker, payload):
    return struct.pack(">HH", marker, len(payload) + 2) + payload


def huffman_table(table_class, symbols, length):
    counts = [0] * 16
    counts[length - 1] = len(symbols)
    return bytes([table_class << 4]) + bytes(counts) + bytes(symbols)


def jpeg(rgb, width, height):
    ids = b"RGB"
    frame = struct.pack(">BHHB", 8, height, width, 3) + b"".join(bytes([k, 0x11, 0]) for k in ids)
    header = (b"\xff\xd8"
              + segment(0xFFEE, b"Adobe" + struct.pack(">HHHB", 100, 0, 0, 0))  # transform 0: plain RGB
              + segment(0xFFDB, bytes([0]) + bytes([1] * 64))
              + segment(0xFFC0, frame)
              + segment(0xFFC4, huffman_table(0, DC_SYMBOLS, 4) + huffman_table(1, AC_SYMBOLS, 8))
              + segment(0xFFDA, bytes([3]) + b"".join(bytes([k, 0]) for k in ids) + bytes([0, 63, 0])))
    return header + scan(rgb, width, height) + b"\xff\xd9"


def main():
    width, height, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rgb = sys.stdin.buffer.read()
    if len(rgb) != width * height * 3:
        sys.exit(f"keyjpeg.py: expected {width * height * 3} bytes of RGB, got {len(rgb)}")
    with open(out, "wb") as f:
        f.write(jpeg(rgb, width, height))


if __name__ == "__main__":
    main()
