#!/usr/bin/env python3
"""Draws the message box's skin bitmaps (24-bit BMP files) into a folder.

The frame is drawn once as a "virtual box" (colour of every pixel of a box of
any size), and the corners and edges are cut out of it, so that the pieces
join without seams whatever size the box takes. Magenta 0xFF00FF marks the
pixels outside the window's shape.

Usage: make_skin.py OUTPUT_DIR
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
from imagefiles import mix, write_bmp  # noqa: E402

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
PURPLE = (70, 30, 90)

# The frame's rings from the outside in (left, right and bottom sides).
FRAME = [PURPLE, (176, 116, 24), (242, 192, 72), (255, 228, 136), (232, 176, 48),
         (196, 136, 40)]

TITLE_H = 34  # height of the top corners
BAND_H = 33   # height of the stretched title band
TOP_RADIUS = 6
BOTTOM_RADIUS = 4


def band(y):
    """The title band: a dark purple line over a yellow gradient."""
    if y == 0:
        return PURPLE
    if y == 1:
        return (104, 52, 108)
    if y >= BAND_H - 1:
        return (164, 104, 22)
    t = (y - 2) / (BAND_H - 4)
    return mix((255, 242, 168), (234, 162, 32), t)


def outside_round(x, y, radius):
    """Whether pixel (x, y) of a corner square lies outside its rounding."""
    if x >= radius or y >= radius:
        return False
    dx, dy = x + 0.5 - radius, y + 0.5 - radius
    return dx * dx + dy * dy > radius * radius


def on_round_edge(x, y, radius):
    if x >= radius or y >= radius:
        return False
    dx, dy = x + 0.5 - radius, y + 0.5 - radius
    return math.sqrt(dx * dx + dy * dy) > radius - 1.3


def frame_pixel(x, y, w, h):
    """Colour of pixel (x, y) of a whole box w x h (magenta outside)."""
    # Rounded corners: mirror every corner onto the top-left one.
    mx = x if x < w / 2 else w - 1 - x
    top = y < h / 2
    my = y if top else h - 1 - y
    radius = TOP_RADIUS if top else BOTTOM_RADIUS
    if outside_round(mx, my, radius):
        return MAGENTA
    if on_round_edge(mx, my, radius):
        return PURPLE
    if y < BAND_H:
        side = min(x, w - 1 - x)
        if side == 0:
            return PURPLE
        if side == 1:
            return mix(band(y), PURPLE, 0.35)
        return band(y)
    ring = min(x, w - 1 - x, h - 1 - y)
    return FRAME[ring] if ring < len(FRAME) else WHITE


def crop(w, h, left, top, width, height):
    return [[frame_pixel(x, y, w, h) for x in range(left, left + width)]
            for y in range(top, top + height)]


def button(top, bottom, outline, shine):
    """71 x 19 rounded golden button; magenta outside its corners."""
    w, h, radius = 71, 19, 4
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            mx, my = min(x, w - 1 - x), min(y, h - 1 - y)
            if outside_round(mx, my, radius):
                row.append(MAGENTA)
            elif on_round_edge(mx, my, radius) or mx == 0 or my == 0:
                row.append(outline)
            elif y == 1:
                row.append(shine)
            else:
                row.append(mix(top, bottom, (y - 2) / (h - 4)))
        rows.append(row)
    return rows


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def icon():
    """49 x 45 exclamation sign on the box's white body (opaque)."""
    w, h, n = 49, 45, 4
    outer = ((24.5, 2.0), (1.5, 42.5), (47.5, 42.5))
    inner = ((24.5, 6.5), (5.8, 40.0), (43.2, 40.0))
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    px, py = x + (sx + 0.5) / n, y + (sy + 0.5) / n
                    colour = WHITE
                    if inside_triangle(px, py, *outer):
                        colour = (120, 66, 10)
                    if inside_triangle(px, py, *inner):
                        colour = mix((255, 226, 84), (242, 146, 18), (py - 6.5) / 33.5)
                        # The mark: a bar narrowing downwards, then a dot.
                        half = 3.0 - (py - 14.0) * 0.05
                        if 14.0 <= py <= 30.5 and abs(px - 24.5) <= half:
                            colour = (40, 24, 8)
                        if (px - 24.5) ** 2 + (py - 35.0) ** 2 <= 2.9 ** 2:
                            colour = (40, 24, 8)
                    for i in range(3):
                        acc[i] += colour[i]
            row.append(tuple(int(round(v / (n * n))) for v in acc))
        rows.append(row)
    return rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    vw, vh = 64, 48  # any box larger than two corners each way
    pieces = {
        "corner_top_left.bmp": crop(vw, vh, 0, 0, 8, TITLE_H),
        "edge_left.bmp": crop(vw, vh, 0, TITLE_H + 2, 6, 1),
        "corner_bottom_left.bmp": crop(vw, vh, 0, vh - 7, 8, 7),
        "edge_top.bmp": crop(vw, vh, vw // 2, 0, 1, BAND_H),
        "corner_top_right.bmp": crop(vw, vh, vw - 8, 0, 8, TITLE_H),
        "edge_right.bmp": crop(vw, vh, vw - 6, TITLE_H + 2, 6, 1),
        "corner_bottom_right.bmp": crop(vw, vh, vw - 8, vh - 7, 8, 7),
        "edge_bottom.bmp": crop(vw, vh, vw // 2, vh - 6, 1, 6),
        "shine_narrow.bmp": [[(255, 247, 94)], [(255, 255, 255)], [(255, 247, 94)]],
        "shine_wide.bmp": [[mix((255, 229, 162), WHITE, i / 9)] for i in range(10)],
        "button_normal.bmp": button((255, 238, 156), (236, 178, 52), (150, 96, 20),
                                    (255, 251, 220)),
        "button_hover.bmp": button((240, 200, 92), (196, 132, 24), (120, 72, 12),
                                   (250, 224, 150)),
        "icon_exclamation.bmp": icon(),
    }
    for name, pixels in pieces.items():
        write_bmp(os.path.join(out, name), pixels)


if __name__ == "__main__":
    main()
