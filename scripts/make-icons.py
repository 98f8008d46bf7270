#!/usr/bin/env python3
"""Draws the application icon (a blue shield with a white chevron and a gold stroke) and writes
ui/public/favicon.ico with PNG images of 16 to 256 pixels. Standard library only; run it after
changing the drawing and commit the result."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = [16, 24, 32, 48, 64, 128, 256]
TOP, SHOULDER, TIP, HALF = 0.07, 0.52, 0.95, 0.34


def half_width(y):
    if y < TOP or y > TIP:
        return -1.0
    if y <= SHOULDER:
        return HALF
    t = (y - SHOULDER) / (TIP - SHOULDER)
    return HALF * (1 - t ** 1.7) ** 0.85


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sample(x, y):
    w = half_width(y)
    if w < 0 or abs(x - 0.5) > w:
        return None
    inner = min(w - abs(x - 0.5), y - TOP, TIP - y)
    colour = mix((74, 144, 255), (22, 58, 170), (y - TOP) / (TIP - TOP))
    if inner < 0.035:
        colour = mix(colour, (200, 225, 255), 0.75)
    if seg_dist(x, y, 0.30, 0.78, 0.74, 0.24) < 0.028:
        colour = (245, 179, 1)
    if min(seg_dist(x, y, 0.31, 0.34, 0.5, 0.53), seg_dist(x, y, 0.5, 0.53, 0.69, 0.34)) < 0.055:
        colour = (255, 255, 255)
    return colour


def render(size):
    n = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sy in range(n):
                for sx in range(n):
                    c = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes(int(round(acc[i] / hits)) for i in range(3))
                row.append(int(round(255 * hits / (n * n))))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return png(size, b"".join(rows))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        blobs += data
    return head + entries + blobs


def main():
    root = Path(__file__).resolve().parent.parent
    out = root / "ui" / "public" / "favicon.ico"
    out.write_bytes(ico([(s, render(s)) for s in SIZES]))
    print(f"wrote {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
