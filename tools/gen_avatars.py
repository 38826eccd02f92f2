#!/usr/bin/env python3
"""Draws the bundled avatar pictures of the profile card example (simple smiling faces on
coloured discs) into assets/resources/RandomUser/avatars/. Standard library only."""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "resources", "RandomUser", "avatars")

# background, face, hair
STYLES = [
    ((0x3B, 0x82, 0xF6), (0xF1, 0xC2, 0x9A), (0x4A, 0x2C, 0x16)),
    ((0xEF, 0x44, 0x44), (0xC6, 0x8B, 0x5E), (0x1F, 0x1A, 0x17)),
    ((0x22, 0xC5, 0x5E), (0xFF, 0xDB, 0xB5), (0xE0, 0xA9, 0x3B)),
    ((0xA8, 0x55, 0xF7), (0x8D, 0x5A, 0x3B), (0x2B, 0x2B, 0x2B)),
    ((0xF5, 0x9E, 0x0B), (0xF6, 0xD0, 0xB1), (0x9C, 0x3D, 0x1A)),
]


def coverage(d):
    """Antialiased edge: 1 inside (d < 0), 0 outside, smooth over one pixel."""
    return max(0.0, min(1.0, 0.5 - d))


def blend(dst, src, a):
    return tuple(int(round(d + (s - d) * a)) for d, s in zip(dst, src))


def draw(style):
    bg, face, hair = style
    c = SIZE / 2
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            col = (255, 255, 255)
            alpha = coverage(math.hypot(px - c, py - c) - (c - 2))  # the disc
            col = blend(col, bg, 1.0)
            # shoulders
            col = blend(col, tuple(int(v * 0.75) for v in bg), coverage(math.hypot((px - c) / 1.6, py - SIZE * 1.02) - 34))
            # hair behind the head, then the head
            col = blend(col, hair, coverage(math.hypot(px - c, py - SIZE * 0.40) - 31))
            col = blend(col, face, coverage(math.hypot((px - c) / 0.92, py - SIZE * 0.45) - 26))
            # fringe
            fringe = math.hypot(px - c, py - SIZE * 0.30) - 24
            if py < SIZE * 0.36:
                col = blend(col, hair, coverage(fringe))
            # eyes and smile
            for ex in (c - 10, c + 10):
                col = blend(col, (0x22, 0x22, 0x22), coverage(math.hypot(px - ex, py - SIZE * 0.45) - 3))
            r = math.hypot(px - c, py - SIZE * 0.50)
            if py > SIZE * 0.52:
                col = blend(col, (0x7A, 0x22, 0x22), coverage(abs(r - 11) - 1.6))
            row += bytes(col) + bytes([int(round(alpha * 255))])
        rows.append(bytes([0]) + bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for i, style in enumerate(STYLES):
        with open(os.path.join(OUT, "Avatar%d.png" % i), "wb") as f:
            f.write(draw(style))
