#!/usr/bin/env python3
"""Draws jadwal's own background picture and icon.

Writes, next to this script:
  background.jpg  500 x 375 baseline JFIF JPEG with an sRGB profile inside
  jadwal.ico      16 x 16, 24 bits per pixel
  jadwal.png      the same icon, for Linux desktops

Needs Python 3 and ImageMagick's `convert` (for the JPEG encoder only).
Run it again after changing a drawing; the outputs are committed.
"""

import math
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 500, 375


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def background_pixel(x, y):
    # A pale morning sky over soft hills: light enough that red and black
    # text stay easy to read anywhere on it.
    v = y / HEIGHT
    colour = mix((196, 222, 247), (253, 244, 226), smoothstep(0.0, 0.75, v))

    # A low, warm sun glow at the right.
    d = math.hypot(x - 430, y - 300) / 260
    colour = mix(colour, (255, 236, 200), 0.55 * max(0.0, 1 - d) ** 2)

    # Three layers of hills, back to front.
    for base, amp, period, phase, tint in (
        (255, 16, 190, 0.6, (204, 226, 205)),
        (290, 20, 240, 2.1, (178, 211, 181)),
        (330, 14, 160, 4.0, (150, 194, 158)),
    ):
        ridge = base + amp * math.sin(x / period * 2 * math.pi + phase)
        colour = mix(colour, tint, smoothstep(ridge - 1.2, ridge + 1.2, y))

    # A faint ruled grid, like a timetable sheet, across the sky.
    if y < 250 and (x % 25 == 0 or y % 25 == 0):
        colour = mix(colour, (255, 255, 255), 0.22 * (1 - y / 250))
    return tuple(int(round(c)) for c in colour)


def srgb_profile():
    """A minimal ICC v2 display profile describing sRGB (D50 PCS)."""

    def s15(v):
        return struct.pack(">i", int(round(v * 65536)))

    def xyz(x, y, z):
        return b"XYZ " + bytes(4) + s15(x) + s15(y) + s15(z)

    def curve():
        points = []
        for i in range(1024):
            c = i / 1023
            lin = c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
            points.append(int(round(lin * 65535)))
        return b"curv" + bytes(4) + struct.pack(">I", 1024) + struct.pack(
            ">1024H", *points)

    def desc(text):
        ascii_ = text.encode("ascii") + b"\0"
        return (b"desc" + bytes(4) + struct.pack(">I", len(ascii_)) + ascii_ +
                bytes(4) + bytes(4) + bytes(2) + bytes(1) + bytes(67))

    def text(value):
        return b"text" + bytes(4) + value.encode("ascii") + b"\0"

    trc = curve()
    tags = [
        (b"desc", desc("sRGB IEC61966-2.1 (jadwal)")),
        (b"cprt", text("No copyright, use freely")),
        (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
        (b"rXYZ", xyz(0.4361, 0.2225, 0.0139)),
        (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)),
        (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)),
        (b"rTRC", trc),
        (b"gTRC", trc),
        (b"bTRC", trc),
    ]
    table_size = 4 + 12 * len(tags)
    offset = 128 + table_size
    table = struct.pack(">I", len(tags))
    data = b""
    placed = {}
    for signature, body in tags:
        if body in placed:  # the three curves share one copy
            table += signature + struct.pack(">II", placed[body], len(body))
            continue
        while (offset + len(data)) % 4:
            data += b"\0"
        placed[body] = offset + len(data)
        table += signature + struct.pack(">II", placed[body], len(body))
        data += body
    size = offset + len(data)
    header = (struct.pack(">I", size) + b"none" + struct.pack(">I", 0x02100000)
              + b"mntrRGB XYZ " + struct.pack(">6H", 2026, 1, 1, 0, 0, 0) +
              b"acsp" + b"APPL" + bytes(4) + b"none" + bytes(4) + bytes(8) +
              struct.pack(">I", 0) + s15(0.9642) + s15(1.0) + s15(0.8249) +
              b"none" + bytes(44))
    assert len(header) == 128
    return header + table + data


def write_background(path):
    rows = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            rows.extend(background_pixel(x, y))
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "background.ppm")
        icc = os.path.join(tmp, "sRGB.icc")
        with open(ppm, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (WIDTH, HEIGHT) + bytes(rows))
        with open(icc, "wb") as f:
            f.write(srgb_profile())
        subprocess.run([
            "convert", ppm, "-strip", "-profile", icc, "-interlace", "none",
            "-sampling-factor", "2x2,1x1,1x1", "-quality", "88",
            "-define", "jpeg:optimize-coding=true", "jpeg:" + path
        ], check=True)


# The icon: a small calendar page with a red header and a blue frame.
ICON = [
    "................",
    ".BBBBBBBBBBBBBB.",
    ".BRRRRRRRRRRRRB.",
    ".BRRWRRRRRRWRRB.",
    ".BRRRRRRRRRRRRB.",
    ".BWWWWWWWWWWWWB.",
    ".BWKKWKKWKKWKKB.",
    ".BWKKWKKWKKWKKB.",
    ".BWWWWWWWWWWWWB.",
    ".BWKKWKKWRRWKKB.",
    ".BWKKWKKWRRWKKB.",
    ".BWWWWWWWWWWWWB.",
    ".BWKKWKKWKKWWWB.",
    ".BWKKWKKWKKWWWB.",
    ".BBBBBBBBBBBBBB.",
    "................",
]
PALETTE = {
    ".": (0, 0, 0),
    "B": (28, 64, 160),
    "R": (214, 40, 40),
    "W": (255, 255, 255),
    "K": (70, 78, 96),
}


def write_icon(path):
    size = 16
    xor = bytearray()
    for row in reversed(ICON):  # DIBs run bottom-up
        for ch in row:
            r, g, b = PALETTE[ch]
            xor.extend((b, g, r))
    mask = bytearray()
    for row in reversed(ICON):
        bits = 0
        for ch in row:
            bits = (bits << 1) | (1 if ch == "." else 0)
        mask.extend(struct.pack(">H", bits) + bytes(2))  # rows pad to 32 bits
    dib = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0,
                      len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(dib), 22)
    with open(path, "wb") as f:
        f.write(header + entry + dib)


def write_png(path, scale=4):
    size = 16 * scale
    raw = bytearray()
    for row in ICON:
        line = bytearray([0])
        for ch in row:
            r, g, b = PALETTE[ch]
            alpha = 0 if ch == "." else 255
            line.extend(bytes((r, g, b, alpha)) * scale)
        raw.extend(bytes(line) * scale)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(
            b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


if __name__ == "__main__":
    write_background(os.path.join(HERE, "background.jpg"))
    write_icon(os.path.join(HERE, "jadwal.ico"))
    write_png(os.path.join(HERE, "jadwal.png"))
