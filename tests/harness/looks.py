"""Pixel checks on screenshots of the window."""

import os

from harness.desktop import read_picture

BACKGROUND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                          "..", "resources", "background.jpg")
ICON = os.path.join(os.path.dirname(BACKGROUND), "jadwal.ico")
BLUE = (0, 0, 255)
# Two JPEG decoders (and a resampler) may differ by a few levels.
TOLERANCE = 16

_pictures = {}


def background(scale=1):
    """The background picture as a user sees it at this scale."""
    if scale not in _pictures:
        picture = read_picture(BACKGROUND)
        if scale != 1:
            width = round(picture.width * scale)
            height = round(picture.height * scale)
            picture = read_picture(BACKGROUND, resize=f"{width}x{height}!")
        _pictures[scale] = picture
    return _pictures[scale]


def icon_difference(icon, reference):
    """The mean difference between an icon of any multiple of the
    reference's size, averaged down to it, and the reference."""
    width, height, pixels = icon
    factor = width // reference.width
    if factor < 1 or width != factor * reference.width or \
            height != factor * reference.height:
        return float("inf")
    total = 0
    for y in range(reference.height):
        for x in range(reference.width):
            block = [pixels[(y * factor + j) * width + x * factor + i]
                     for j in range(factor) for i in range(factor)]
            mean = [sum(p[c] for p in block) / len(block) for c in range(3)]
            total += sum(abs(m - r) for m, r in zip(mean,
                                                    reference.pixel(x, y)))
    return total / (3 * reference.width * reference.height)


def close(a, b, tolerance=TOLERANCE):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def is_red(pixel):
    r, g, b = pixel
    return r >= 160 and g <= 90 and b <= 90


def is_dark(pixel):
    return sum(pixel) < 3 * 110


def count(shot, box, test):
    return sum(1 for _, _, pixel in shot.pixels(box) if test(pixel))


def picture_error(shot, picture, box, dx, dy, step=2):
    """Mean difference between the screenshot and the picture placed with
    its top-left corner at (dx, dy), over a box of the screenshot."""
    left, top, width, height = box
    total = samples = 0
    for y in range(top, top + height, step):
        for x in range(left, left + width, step):
            px, py = x - dx, y - dy
            if 0 <= px < picture.width and 0 <= py < picture.height:
                a, b = shot.pixel(x, y), picture.pixel(px, py)
                total += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2])
                samples += 3
    return total / samples if samples else float("inf")


def best_placement(shot, picture, box, around, reach):
    """The placement of the picture within reach of around that matches the
    box best, and its mean difference."""
    candidates = [(around[0] + dx, around[1] + dy)
                  for dx in range(-reach, reach + 1)
                  for dy in range(-reach, reach + 1)]
    errors = {c: picture_error(shot, picture, box, *c) for c in candidates}
    best = min(errors, key=errors.get)
    return best, errors[best]


def picture_shows(shot, picture, box, place):
    """The share of the box's pixels that show the picture at place."""
    matching = total = 0
    for x, y, pixel in shot.pixels(box):
        px, py = x - place[0], y - place[1]
        if 0 <= px < picture.width and 0 <= py < picture.height:
            total += 1
            matching += close(pixel, picture.pixel(px, py))
    return matching / total if total else 0.0


def same_share(a, box_a, b, box_b, corner=0):
    """The share of equal pixels between two boxes of the same size,
    leaving out corner x corner squares at the corners, where rounded
    buttons blend with whatever lies behind them."""
    equal = total = 0
    width, height = box_a[2], box_a[3]
    for (x, y, pixel) in a.pixels(box_a):
        u, v = x - box_a[0], y - box_a[1]
        if min(u, width - 1 - u) < corner and min(v, height - 1 - v) < corner:
            continue
        total += 1
        equal += pixel == b.pixel(u + box_b[0], v + box_b[1])
    return equal / total if total else 0.0


def luminance(pixel):
    """The relative luminance of an sRGB pixel, 0 (black) to 1 (white)."""
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else \
            ((value + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in pixel)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """The contrast ratio of two pixels, 1 to 21."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def text_contrast(shot, box, behind):
    """The contrast of a text with what lies behind it: over the box's
    pixels that differ most from behind(x, y) (the cores of the letters,
    not their smoothed edges), the median contrast of each with what is
    behind it there. None if nothing is drawn in the box."""
    pixels = [(sum(abs(p - q) for p, q in zip(pixel, behind(x, y))), pixel,
               behind(x, y)) for x, y, pixel in shot.pixels(box)]
    drawn = sorted((p for p in pixels if p[0] > 3 * TOLERANCE), reverse=True)
    if len(drawn) < 20:
        return None
    cores = drawn[:max(10, len(drawn) // 10)]
    ratios = sorted(contrast(pixel, back) for _, pixel, back in cores)
    return ratios[len(ratios) // 2]


def stroke_width(shot, box, lightness):
    """The width of a text's strokes in pixels: the median, over the box's
    rows, of each run of inked pixels, each pixel counted by how much ink
    covers it (smoothed edges in part). lightness(pixel) is what the ink
    takes away (the mean of the channels for a dark text, the green and
    blue for a red one); the box's lightest tenth is the background. None
    if nothing is drawn in the box."""
    left, top, width, height = box
    rows = [[lightness(shot.pixel(x, y)) for x in range(left, left + width)]
            for y in range(top, top + height)]
    values = sorted(v for row in rows for v in row)
    background = values[int(len(values) * 0.9)] if values else 0
    if background <= 0:
        return None
    runs = []
    for row in rows:
        run = 0.0
        for value in row + [background]:
            ink = min(1.0, max(0.0, (background - value) / background))
            if ink > 0.15:
                run += ink
            elif run:
                runs.append(run)
                run = 0.0
    runs.sort()
    return runs[len(runs) // 2] if runs else None


def focus_ring(unfocused, focused, box, depth=8):
    """The focus indicator of the control in box, from two screenshots of
    it, without and with the focus: on each side, along the middle row and
    column, the thickest run of pixels that the focus changed within depth
    pixels of the edge. Returns, for each side, (its thickness, the
    contrast of its middle pixel with the same pixel unfocused, its
    contrast with the pixel just inward of it), or None for a side where
    nothing changed."""
    left, top, width, height = box
    middle_row, middle_column = top + height // 2, left + width // 2

    def changed(point):
        return unfocused.pixel(*point) != focused.pixel(*point)

    def side(points):
        points = list(points)
        runs = []
        for i in range(min(depth + 2, len(points))):
            if changed(points[i]):
                if runs and runs[-1][1] == i - 1:
                    runs[-1][1] = i
                else:
                    runs.append([i, i])
        if not runs:
            return None
        start, end = max(runs, key=lambda run: run[1] - run[0])
        ring = points[(start + end) // 2]
        inward = points[min(end + 1, len(points) - 1)]
        return (end - start + 1,
                contrast(focused.pixel(*ring), unfocused.pixel(*ring)),
                contrast(focused.pixel(*ring), focused.pixel(*inward)))

    xs = range(max(left - 2, 0), min(left + width + 2, focused.width))
    ys = range(max(top - 2, 0), min(top + height + 2, focused.height))
    return {"left": side((x, middle_row) for x in xs),
            "right": side((x, middle_row) for x in reversed(xs)),
            "top": side((middle_column, y) for y in ys),
            "bottom": side((middle_column, y) for y in reversed(ys))}
