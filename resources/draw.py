#!/usr/bin/env python3
"""Draws jadwal's own background picture and icon.

Writes, next to this script:
  background.jpg  500 x 375 baseline JFIF JPEG with an sRGB profile inside
  jadwal.ico      the icon at 16 (24 bits per pixel, first), 20, 24, 32, 40,
                  48, 64 and 256 pixels
  hicolor/        the same icon as PNG at the hicolor theme's sizes, for
                  Linux desktops
  web/            the same icon as PNG at 192 and 512 pixels, for the web
                  app manifest (what a browser installs the site with)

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


# The Windows icon's images, the 16 x 16 first: the caption bar takes it.
ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# The sizes of the freedesktop.org hicolor theme that desktops ask for.
HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sizes browsers ask a web app manifest for.
WEB_SIZES = (192, 512)


def snap(units, size):
    """A coordinate of the 16-unit drawing on a size-pixel grid: edges fall
    on whole pixels, so every size stays as sharp as the 16 x 16."""
    return int(math.floor(units * size / 16 + 0.5))


def icon_rgba(size):
    """The icon drawn at size x size: rows of (r, g, b, a), top down.

    At 16 pixels it is ICON exactly. Larger, the same page is drawn again
    from its parts, with their edges on whole pixels; from 32 pixels on the
    page's corners are rounded and the binder rings round, smoothed by
    sampling each pixel 4 x 4 times."""
    if size == 16:
        return [[PALETTE[ch] + ((0 if ch == "." else 255),) for ch in row]
                for row in ICON]

    def box(x0, y0, x1, y1):
        return (snap(x0, size), snap(y0, size), snap(x1, size),
                snap(y1, size))

    page = box(1, 1, 15, 15)
    inner = box(2, 2, 14, 14)
    header = box(2, 2, 14, 5)
    cells = [box(x, y, x + 2, y + 2) for y in (6, 9, 12)
             for x in (3, 6, 9, 12) if (x, y) != (12, 12)]
    today = box(9, 9, 11, 11)
    rings = [(4.5, 3.5), (11.5, 3.5)]
    round_parts = size >= 32
    radius = size / 16 * 0.9 if round_parts else 0

    def inside(b, x, y, r=0.0):
        x0, y0, x1, y1 = b
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        if r <= 0:
            return True
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def colour_at(x, y):
        """The colour of the drawing at pixel coordinates (x, y)."""
        if not inside(page, x, y, radius):
            return None
        if not inside(inner, x, y, radius * 0.5):
            return PALETTE["B"]
        if inside(header, x, y):
            unit = size / 16
            for cx, cy in rings:
                if round_parts:
                    if math.hypot(x - cx * unit, y - cy * unit) <= unit * 0.6:
                        return PALETTE["W"]
                elif inside(box(cx - 0.5, cy - 0.5, cx + 0.5, cy + 0.5), x,
                            y):
                    return PALETTE["W"]
            return PALETTE["R"]
        if inside(today, x, y):
            return PALETTE["R"]
        if any(inside(c, x, y) for c in cells):
            return PALETTE["K"]
        return PALETTE["W"]

    samples = 4 if round_parts else 1
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for j in range(samples):
                for i in range(samples):
                    c = colour_at(px + (i + 0.5) / samples,
                                  py + (j + 0.5) / samples)
                    if c is not None:
                        covered += 1
                        for k in range(3):
                            total[k] += c[k]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(t / covered)) for t in total) +
                           (int(round(255 * covered / samples ** 2)),))
        rows.append(row)
    return rows


def png_bytes(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def dib_bytes(rows, bits):
    """An icon image as a DIB: the colours bottom-up (24 bits, or 32 with
    alpha), then the AND mask, each row padded to 32 bits."""
    size = len(rows)
    colours = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, a in row:
            line.extend((b, g, r, a) if bits == 32 else (b, g, r))
        line.extend(bytes(-len(line) % 4))
        colours.extend(line)
    mask = bytearray()
    for row in reversed(rows):
        bits_of_row = 0
        for pixel in row:
            bits_of_row = (bits_of_row << 1) | (1 if pixel[3] < 128 else 0)
        line = bits_of_row.to_bytes((size + 7) // 8, "big")
        mask.extend(line + bytes(-len(line) % 4))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(colours) + len(mask), 0, 0, 0, 0)
    return header + bytes(colours) + bytes(mask)


def write_icon(path):
    """The Windows icon: 16 x 16 at 24 bits, the other sizes at 32 bits with
    alpha; from 64 x 64 up as PNG, which Windows reads at any size since
    Vista and which keeps the program file small."""
    images = []
    for size in ICO_SIZES:
        rows = icon_rgba(size)
        if size == 16:
            images.append((size, 24, dib_bytes(rows, 24)))
        elif size >= 64:
            images.append((size, 32, png_bytes(rows)))
        else:
            images.append((size, 32, dib_bytes(rows, 32)))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, bits, data in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1,
                               bits, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(header + entries + b"".join(data for _, _, data in images))


def write_hicolor(folder):
    """The Linux icon at each hicolor size, as hicolor/NxN/apps/jadwal.png."""
    for size in HICOLOR_SIZES:
        apps = os.path.join(folder, f"{size}x{size}", "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "jadwal.png"), "wb") as f:
            f.write(png_bytes(icon_rgba(size)))


def write_web(folder):
    """The site's icon at each manifest size, as web/jadwal-N.png."""
    os.makedirs(folder, exist_ok=True)
    for size in WEB_SIZES:
        with open(os.path.join(folder, f"jadwal-{size}.png"), "wb") as f:
            f.write(png_bytes(icon_rgba(size)))


if __name__ == "__main__":
    write_background(os.path.join(HERE, "background.jpg"))
    write_icon(os.path.join(HERE, "jadwal.ico"))
    write_hicolor(os.path.join(HERE, "hicolor"))
    write_web(os.path.join(HERE, "web"))
