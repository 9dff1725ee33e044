#!/usr/bin/env python3
"""Draws the card-game client's pictures and sounds into an installation folder.

Writes qtz\\image (cards, prompts, buttons, desk pictures), qtz\\sound (short
WAV files) and the two player pictures of Skin\\Style1\\png. Pictures are
PNG (with alpha) or 24-bit BMP (magenta 0xFF00FF outside the shape), as the
client loads them. Text is drawn from real fonts (tools/art/fonttext.py,
FreeType through Pillow).

The desk's size is written once, here (DESK_W x DESK_H): the table window
takes its client size from the background picture, and the tests read it
back from there.

Usage: make_art.py INSTALL_DIR [ICON_FILE]
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "msgbox", "skin"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
import fonttext  # noqa: E402
from make_skin import write_bmp  # noqa: E402

DESK_W, DESK_H = 1144, 720
PANEL_W = 200  # the right-hand panel covers this much of the desk
TITLE_H = 20  # the title strip: the status line is written from y = 20 down
CARD_W, CARD_H = 71, 96
MAGENTA = (255, 0, 255)

# ---------------------------------------------------------------- canvas


class Canvas:
    """RGBA pixels, straight alpha."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def put(self, x, y, rgba):
        i = (y * self.w + x) * 4
        self.px[i:i + 4] = bytes(rgba)

    def blend(self, x, y, rgb, a):
        """Paints colour rgb with coverage a (0..1) over pixel (x, y)."""
        if a <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = min(a, 1.0)
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for k in range(3):
            p[i + k] = int(round((rgb[k] * a + p[i + k] * da * (1 - a)) / oa))
        p[i + 3] = int(round(oa * 255))

    def fill_shape(self, inside, rgb_at, box=None, samples=3):
        """Fills where inside(x, y) holds (sub-pixel sampled); rgb_at(x, y) colours it."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        n = samples
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                            hits += 1
                if hits:
                    self.blend(x, y, rgb_at(x, y), hits / (n * n))

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                r, g, b, a = other.get(x, y)
                if a:
                    self.blend(ox + x, oy + y, (r, g, b), a / 255.0)

    def rows_rgb(self, background=MAGENTA):
        """Rows of (r, g, b); transparent pixels become background."""
        rows = []
        for y in range(self.h):
            row = []
            for x in range(self.w):
                r, g, b, a = self.get(x, y)
                row.append(background if a < 128 else (r, g, b))
            rows.append(row)
        return rows


def write_png(path, canvas):
    raw = bytearray()
    stride = canvas.w * 4
    for y in range(canvas.h):
        raw.append(0)
        raw += canvas.px[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def save(canvas, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.lower().endswith(".bmp"):
        write_bmp(path, canvas.rows_rgb())
    else:
        write_png(path, canvas)


# ---------------------------------------------------------------- text

# The generators' text styles: pixel sizes of the sans-serif face.
FONTS = {"cjk28": 28, "cjk24": 24, "cjk18": 18, "cjk12": 12, "cjk11": 11, "cjk14": 14, "latin20": 20, "latin14": 14, "latin11": 11}


def text_width(font, text):
    return fonttext.width(text, FONTS[font])


def draw_text(c, font, text, x, y, rgb, outline=None, shadow=None):
    """Draws text with the pen at (x, y), the line's top-left corner."""
    fonttext.draw(lambda px, py, colour, a: c.blend(px, py, colour, a), text, FONTS[font], x, y, rgb,
                  outline=outline, shadow=shadow)


def draw_text_centered(c, font, text, cx, cy, rgb, **kw):
    """Draws text with its inked box centred on (cx, cy)."""
    return fonttext.draw_centred(lambda px, py, colour, a: c.blend(px, py, colour, a), text, FONTS[font],
                                 cx, cy, rgb, **kw)


# ---------------------------------------------------------------- shapes


def rounded(w, h, r):
    def inside(x, y):
        cx = min(max(x, r), w - r)
        cy = min(max(y, r), h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(int(round(p + (q - p) * t)) for p, q in zip(a, b))


def heart(cx, cy, s):
    def inside(x, y):
        u, v = (x - cx) / s, -(y - cy) / s + 0.15
        return (u * u + v * v - 0.5) ** 3 - u * u * v ** 3 <= 0
    return inside


def diamond(cx, cy, s):
    return lambda x, y: abs(x - cx) / (0.62 * s) + abs(y - cy) / (0.9 * s) <= 1


def spade(cx, cy, s):
    up = heart(cx, cy + 0.05 * s, s)

    def inside(x, y):
        if up(x, 2 * cy - y + 0.05 * s):
            return True
        return abs(x - cx) <= 0.1 * s + (y - cy - 0.3 * s) * 0.45 and cy + 0.3 * s <= y <= cy + 0.95 * s
    return inside


def club(cx, cy, s):
    r = 0.3 * s

    def inside(x, y):
        for ox, oy in ((0, -0.38 * s), (-0.36 * s, 0.12 * s), (0.36 * s, 0.12 * s)):
            if (x - cx - ox) ** 2 + (y - cy - oy) ** 2 <= r * r:
                return True
        if abs(x - cx) <= 0.12 * s and -0.1 * s <= y - cy <= 0.3 * s:
            return True
        return abs(x - cx) <= 0.08 * s + (y - cy - 0.4 * s) * 0.5 and cy + 0.4 * s <= y <= cy + 0.95 * s
    return inside


# Suits 0 to 3 as the table numbers them: diamonds, clubs, hearts, spades.
SUITS = [(diamond, (205, 20, 30)), (club, (20, 20, 20)), (heart, (205, 20, 30)), (spade, (20, 20, 20))]
RANKS = {3: "3", 4: "4", 5: "5", 6: "6", 7: "7", 8: "8", 9: "9", 10: "10", 11: "J", 12: "Q", 13: "K", 14: "A",
         15: "2"}


def card_base():
    c = Canvas(CARD_W, CARD_H)
    c.fill_shape(rounded(CARD_W, CARD_H, 5), lambda x, y: (120, 120, 120), samples=2)
    c.fill_shape(lambda x, y: rounded(CARD_W - 2, CARD_H - 2, 4)(x - 1, y - 1),
                 lambda x, y: mix((255, 255, 255), (238, 236, 226), y / CARD_H), samples=2)
    return c


def card_face(value, suit):
    c = card_base()
    shape, colour = SUITS[suit]
    text = RANKS[value]
    tw = text_width("latin20", text)
    draw_text(c, "latin20", text, 4 if tw < 20 else 2, 3, colour, outline=colour)  # bold
    c.fill_shape(shape(13.5, 34, 9), lambda x, y: colour, box=(2, 24, 26, 46))
    c.fill_shape(shape(44, 62, 22), lambda x, y: colour, box=(18, 36, 70, 90))
    return c


def joker(big):
    c = card_base()
    colour = (205, 20, 30) if big else (20, 20, 20)
    for i, ch in enumerate("JOKER"):
        draw_text(c, "latin11", ch, 5, 4 + i * 12, colour)
    # the name stands in a column beside JOKER, over the crown
    for i, ch in enumerate("大王" if big else "小王"):
        draw_text_centered(c, "cjk24", ch, 44, 30 + 26 * i, colour)
    # a small crown
    c.fill_shape(lambda x, y: 30 <= x <= 58 and 72 <= y <= 86 and
                 (y >= 80 or abs((x - 30) % 14 - 7) <= (y - 72) * 0.9), lambda x, y: (230, 170, 30),
                 box=(28, 70, 60, 88))
    return c


def card_back(tint):
    c = Canvas(CARD_W, CARD_H)
    c.fill_shape(rounded(CARD_W, CARD_H, 5), lambda x, y: (255, 255, 255), samples=2)

    def pattern(x, y):
        stripe = ((x + y) // 6 + (x - y) // 6) % 2
        return mix(tint, (255, 255, 255), 0.18 if stripe else 0.0)
    c.fill_shape(lambda x, y: rounded(CARD_W - 8, CARD_H - 8, 3)(x - 4, y - 4), pattern, samples=1)
    return c


# ---------------------------------------------------------------- buttons

BUTTON_STYLES = {
    "Up": ((255, 214, 96), (224, 132, 20), (120, 60, 10), (90, 40, 0)),
    "On": ((255, 236, 150), (246, 166, 44), (130, 70, 10), (90, 40, 0)),
    "Down": ((214, 140, 30), (246, 186, 76), (100, 50, 8), (70, 30, 0)),
    "Disable": ((200, 200, 200), (150, 150, 150), (100, 100, 100), (90, 90, 90)),
}


def button(w, h, caption, state, font="cjk18", radius=None, outlined=True):
    top, bottom, rim, ink = BUTTON_STYLES[state]
    c = Canvas(w, h)
    r = radius or h // 2 - 2
    c.fill_shape(rounded(w, h, r), lambda x, y: rim, samples=2)
    c.fill_shape(lambda x, y: rounded(w - 4, h - 4, r - 2)(x - 2, y - 2),
                 lambda x, y: mix(top, bottom, (y - 2) / (h - 4)), samples=2)
    # a shine on the upper half
    c.fill_shape(lambda x, y: rounded(w - 12, h // 2 - 3, (h // 2 - 3) // 2)(x - 6, y - 4),
                 lambda x, y: (255, 255, 255), box=(6, 4, w - 6, h // 2 + 1), samples=1)
    for y in range(4, h // 2 + 1):
        for x in range(6, w - 6):
            p = c.get(x, y)
            base = mix(top, bottom, (y - 2) / (h - 4))
            if p[:3] == (255, 255, 255):
                c.put(x, y, mix(base, (255, 255, 255), 0.35) + (255,))
    if caption:
        shift = 1 if state == "Down" else 0
        lines = caption.split("\n")
        step = FONTS[font] + 1
        for i, line in enumerate(lines):
            cy = h / 2 + shift + (i - (len(lines) - 1) / 2) * step
            draw_text_centered(c, font, line, w / 2 + shift, cy, (255, 255, 255) if state != "Disable"
                               else (235, 235, 235), outline=ink if outlined else None,
                               shadow=None if outlined else ink)
    return c


# Button groups: name, caption, format, size
ACTION = (84, 38)
GROUPS = [("Pass", "不出", "bmp", ACTION), ("Outcard", "出牌", "bmp", ACTION), ("Prompt", "提示", "bmp", ACTION),
          ("OnePoint", "1分", "bmp", ACTION), ("TwoPoint", "2分", "bmp", ACTION),
          ("ThreePoint", "3分", "bmp", ACTION), ("NoPoint", "不叫", "bmp", ACTION),
          ("Ready", "开始", "bmp", ACTION), ("Double", "加倍", "bmp", ACTION),
          ("NDouble", "不加倍", "bmp", ACTION), ("fDouble", "跟倍", "bmp", ACTION),
          ("NfDouble", "不跟倍", "bmp", ACTION), ("Banker", "抢地主", "bmp", ACTION),
          ("NoBanker", "不抢", "bmp", ACTION), ("TwoCard", "两张", "bmp", ACTION),
          ("ThreeCard", "三张", "bmp", ACTION), ("AutoPlay", "托管", "png", (72, 32)),
          ("CancelAutoPlay", "取消托管", "png", (96, 32)), ("Exit", "离开", "bmp", (72, 32)),
          ("Sort", "排序", "png", (72, 32)), ("GoOnGame", "继续游戏", "bmp", (104, 38)),
          ("BackToLobby", "回到大厅", "bmp", (104, 38))]


def icon_button(w, h, state, draw):
    c = Canvas(w, h)
    rim = (40, 70, 40) if state == "Up" else (60, 110, 60)
    face = (20, 90, 50) if state == "Up" else (40, 140, 80)
    c.fill_shape(rounded(w, h, 5), lambda x, y: rim, samples=2)
    c.fill_shape(lambda x, y: rounded(w - 2, h - 2, 4)(x - 1, y - 1), lambda x, y: mix(face, rim, y / h),
                 samples=2)
    draw(c)
    return c


def speaker(c, muted):
    white = (255, 255, 255)
    c.fill_shape(lambda x, y: 7 <= x <= 11 and 10 <= y <= 18, lambda x, y: white)
    c.fill_shape(lambda x, y: 11 <= x <= 17 and abs(y - 14) <= (x - 11) * 0.9 + 4, lambda x, y: white)
    if muted:
        c.fill_shape(lambda x, y: 20 <= x <= 28 and 9 <= y <= 19 and
                     (abs((x - 20) - (y - 9)) < 1.6 or abs((x - 20) - (19 - y)) < 1.6), lambda x, y: (255, 90, 80))
    else:
        for rad in (5, 9):
            c.fill_shape(lambda x, y, rad=rad: x > 18 and abs(math.hypot(x - 17, y - 14) - rad) < 1.1,
                         lambda x, y: white)


# ---------------------------------------------------------------- desk pictures


def felt():
    """The green felt of the desk, lit from the middle, with a woven grain."""
    c = Canvas(DESK_W, DESK_H)
    cx, cy = (DESK_W - PANEL_W) / 2, DESK_H / 2 - 40
    dark, light = (10, 70, 36), (40, 142, 74)
    px = c.px
    seed = 12345
    for y in range(DESK_H):
        for x in range(DESK_W):
            d = math.hypot((x - cx) / (DESK_W * 0.62), (y - cy) / (DESK_H * 0.7))
            t = min(1.0, d)
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            grain = ((seed >> 16) % 9) - 4 + (3 if (x + y) % 4 == 0 else 0)
            i = (y * DESK_W + x) * 4
            for k in range(3):
                v = light[k] + (dark[k] - light[k]) * t + grain
                px[i + k] = max(0, min(255, int(v)))
            px[i + 3] = 255
    # the play area: a thin golden oval line
    ox, oy, rx, ry = cx, cy + 10, (DESK_W - PANEL_W) * 0.40, DESK_H * 0.30
    c.fill_shape(lambda x, y: abs(math.hypot((x - ox) / rx, (y - oy) / ry) - 1) < 2.0 / ry,
                 lambda x, y: (170, 190, 90), box=(int(ox - rx - 8), int(oy - ry - 8), int(ox + rx + 8),
                                                   int(oy + ry + 8)), samples=2)
    # a title bar strip along the top
    for y in range(TITLE_H):
        for x in range(DESK_W):
            c.put(x, y, mix((18, 50, 30), (8, 34, 18), y / TITLE_H) + (255,))
    draw_text(c, "cjk14", "斗地主", 10, 3, (240, 220, 140))
    # a pale plate under it on the left, where the table writes the room
    # name and the network quality in black just below the strip
    c.fill_shape(lambda x, y: rounded(400, 40, 10)(x + 20, y + 16 - TITLE_H),
                 lambda x, y: (214, 228, 198), box=(0, TITLE_H, 381, TITLE_H + 25), samples=2)
    return c


def plate(w, h, fill, rim, text=None, font="cjk18", ink=(255, 255, 255), radius=8, alpha=255):
    c = Canvas(w, h)
    c.fill_shape(rounded(w, h, radius), lambda x, y: rim, samples=2)
    c.fill_shape(lambda x, y: rounded(w - 4, h - 4, max(1, radius - 2))(x - 2, y - 2),
                 lambda x, y: mix(fill, rim, 0.5 * y / h), samples=2)
    if alpha < 255:
        for i in range(3, len(c.px), 4):
            c.px[i] = c.px[i] * alpha // 255
    if text:
        draw_text_centered(c, font, text, w / 2, h / 2, ink, outline=mix(rim, (0, 0, 0), 0.4))
    return c


def result_face():
    """The result dialog's face: its title and the column heads over the rows
    the dialog writes at y 170, 193, 216 (x 70, 174, 239, 307, 387: name,
    verdict, amount, tax, doubling), the bomb
    label before the count at (120, 242); the buttons sit at the bottom right."""
    c = plate(520, 320, (250, 240, 210), (150, 100, 40), radius=14)
    draw_text_centered(c, "cjk28", "小局积分", 260, 60, (150, 60, 20))
    for x, head in ((70, "斗友"), (174, "胜败"), (239, "积分"), (307, "税收"), (387, "倍数")):
        draw_text(c, "cjk14", head, x, 145, (120, 90, 60))
    draw_text(c, "cjk14", "炸弹", 80, 242, (120, 90, 60))
    return c


def prompt(text):
    w = text_width("cjk28", text) + 16
    c = Canvas(w, 40)
    draw_text_centered(c, "cjk28", text, w / 2, 20, (255, 226, 60), outline=(90, 30, 0))
    return c


def digit_strip(font, cell_w, h, colour, outline):
    c = Canvas(cell_w * 10, h)
    for d in range(10):
        draw_text_centered(c, font, str(d), cell_w * d + cell_w / 2, h / 2, colour, outline=outline)
    return c


def person(w, h, shirt, hair, long_hair):
    c = Canvas(w, h)
    skin = (250, 214, 180)
    c.fill_shape(rounded(w, h, 10), lambda x, y: mix((60, 110, 170), (30, 60, 110), y / h), samples=2)
    cx = w / 2
    if long_hair:
        c.fill_shape(lambda x, y: (x - cx) ** 2 / (0.30 * w) ** 2 + (y - 0.42 * h) ** 2 / (0.36 * h) ** 2 <= 1,
                     lambda x, y: hair)
    c.fill_shape(lambda x, y: (x - cx) ** 2 / (0.42 * w) ** 2 + (y - h) ** 2 / (0.32 * h) ** 2 <= 1,
                 lambda x, y: shirt)
    c.fill_shape(lambda x, y: (x - cx) ** 2 + (y - 0.40 * h) ** 2 <= (0.2 * w) ** 2, lambda x, y: skin)
    c.fill_shape(lambda x, y: (x - cx) ** 2 + (y - 0.36 * h) ** 2 <= (0.21 * w) ** 2 and y < 0.32 * h,
                 lambda x, y: hair)
    for ex in (-0.08, 0.08):
        c.fill_shape(lambda x, y, ex=ex: (x - cx - ex * w) ** 2 + (y - 0.41 * h) ** 2 <= 2.2,
                     lambda x, y: (40, 30, 30))
    return c


def film(frames, w, h, draw):
    c = Canvas(w * frames, h)
    for f in range(frames):
        draw(c, f * w, f, frames)
    return c


def burst(c, ox, f, n, w, h, colour, text=None):
    cx, cy = ox + w / 2, h / 2
    rad = (0.25 + 0.7 * (f + 1) / n) * min(w, h) / 2

    def inside(x, y):
        a = math.atan2(y - cy, x - cx)
        return math.hypot(x - cx, y - cy) <= rad * (0.75 + 0.25 * math.cos(a * 8))
    c.fill_shape(inside, lambda x, y: mix((255, 250, 200), colour, math.hypot(x - cx, y - cy) / max(rad, 1)),
                 box=(ox, 0, ox + w, h), samples=1)
    if text:
        draw_text_centered(c, "cjk28", text, cx, cy, (255, 255, 255), outline=(120, 20, 0))


# ---------------------------------------------------------------- pictures drawn with Pillow

SS = 4  # supersampling of the Pillow drawings


def from_image(image):
    """A canvas of a Pillow RGBA image drawn SS times larger."""
    from PIL import Image
    small = image.resize((image.width // SS, image.height // SS), Image.LANCZOS)
    c = Canvas(small.width, small.height)
    c.px = bytearray(small.tobytes())
    return c


def pil_canvas(w, h):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def scaled(points, ox=0, oy=0):
    return [((x + ox) * SS, (y + oy) * SS) for x, y in points]


def ellipse(d, cx, cy, rx, ry, fill, outline=None, width=1):
    d.ellipse(((cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS), fill=fill,
              outline=outline, width=width * SS)


def draw_bomb(d, cx, cy, r, spark):
    """A round black bomb with a highlight, its fuse cap and a burning fuse."""
    ellipse(d, cx, cy, r, r, (28, 28, 36, 255), (8, 8, 12, 255), 1)
    ellipse(d, cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.22, (120, 124, 140, 255))
    cap = [(cx + r * 0.45, cy - r * 0.95), (cx + r * 0.95, cy - r * 0.45),
           (cx + r * 1.15, cy - r * 0.65), (cx + r * 0.65, cy - r * 1.15)]
    d.polygon(scaled(cap), fill=(70, 70, 80, 255))
    fx, fy = cx + r * 0.95, cy - r * 0.95
    fuse = [(fx, fy), (fx + r * 0.25, fy - r * 0.35), (fx + r * 0.55, fy - r * 0.4)]
    d.line(scaled(fuse), fill=(150, 110, 60, 255), width=max(1, int(r * 0.12)) * SS, joint="curve")
    if spark:
        sx, sy = fuse[-1]
        for k in range(8):
            a = k * math.pi / 4
            length = spark * (1.0 if k % 2 == 0 else 0.6)
            d.line(scaled([(sx, sy), (sx + math.cos(a) * length, sy + math.sin(a) * length)]),
                   fill=(255, 220 if k % 2 else 150, 40, 255), width=SS)
        ellipse(d, sx, sy, spark * 0.35, spark * 0.35, (255, 250, 200, 255))


def bomb_mark():
    """One bomb of the bombs played, in a row at the table's top left."""
    image, d = pil_canvas(32, 32)
    draw_bomb(d, 13, 19, 10, 5)
    return from_image(image)


def blast(d, cx, cy, r, heat):
    """A jagged explosion: red outside, orange, yellow, a white core; heat 0..1."""
    for scale, colour in ((1.0, (210, 40, 20)), (0.78, (250, 130, 20)), (0.55, (255, 220, 60)),
                          (0.3 * heat, (255, 255, 230))):
        if scale <= 0:
            continue
        pts = []
        for k in range(24):
            a = k * math.pi / 12
            rr = r * scale * (1.0 if k % 2 == 0 else 0.68)
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        d.polygon(scaled(pts), fill=colour + (255,))


def bomb_film():
    """Six frames: the bomb with its fuse burning down, a flash, the blast
    growing, and the smoke and sparks it leaves."""
    fw, fh, frames = 160, 140, 6
    image, d = pil_canvas(fw * frames, fh)
    for f in range(frames):
        ox = f * fw
        cx, cy = ox + fw / 2, fh / 2 + 6
        if f == 0:
            draw_bomb(d, cx, cy, 30, 8)
        elif f == 1:
            draw_bomb(d, cx, cy, 31, 14)
        elif f == 2:
            blast(d, cx, cy, 40, 1.0)
        elif f == 3:
            blast(d, cx, cy, 64, 0.8)
        else:
            fade = 1.0 if f == 4 else 0.55
            for k, (dx, dy, rr) in enumerate(((-30, -8, 26), (26, -14, 24), (0, -34, 28), (-12, 22, 22),
                                              (30, 20, 20))):
                grey = 90 + 25 * (k % 3)
                ellipse(d, cx + dx * (1.3 - fade * 0.3), cy + dy * (1.3 - fade * 0.3), rr,
                        rr, (grey, grey, grey + 8, int(230 * fade)))
            if f == 4:
                blast(d, cx, cy + 4, 34, 0.0)
            for k in range(10):
                a = k * math.pi / 5 + 0.3
                rr = 58 + 10 * (k % 3)
                ellipse(d, cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.8, 2.5, 2.5,
                        (255, 200, 60, int(255 * fade)))
    return from_image(image)


def plane():
    """A plane seen from above, nose up, with its two vapour trails: it
    crosses the table from the bottom edge to beyond the top."""
    w, h = 120, 190
    image, d = pil_canvas(w, h)
    cx = w / 2
    for tx in (-30, 30):  # the trails behind the engines
        for k in range(40):
            y = 96 + k * 2.3
            a = int(200 * (1 - k / 40))
            ellipse(d, cx + tx, y, 3.2 + k * 0.06, 2.4, (255, 255, 255, a))
    body, edge, glass = (236, 240, 246, 255), (90, 100, 120, 255), (70, 140, 220, 255)
    wing = [(cx - 6, 48), (cx - 58, 84), (cx - 58, 94), (cx - 6, 80), (cx + 6, 80), (cx + 58, 94),
            (cx + 58, 84), (cx + 6, 48)]
    d.polygon(scaled(wing), fill=(200, 40, 40, 255), outline=edge, width=SS)
    tail = [(cx - 4, 108), (cx - 24, 124), (cx - 24, 130), (cx, 124), (cx + 24, 130), (cx + 24, 124),
            (cx + 4, 108)]
    d.polygon(scaled(tail), fill=(200, 40, 40, 255), outline=edge, width=SS)
    for ex in (-30, 30):  # engines under the wings
        d.rounded_rectangle(((cx + ex - 5) * SS, 74 * SS, (cx + ex + 5) * SS, 96 * SS), radius=4 * SS,
                            fill=(160, 168, 184, 255), outline=edge, width=SS)
    d.rounded_rectangle(((cx - 8) * SS, 12 * SS, (cx + 8) * SS, 132 * SS), radius=8 * SS, fill=body,
                        outline=edge, width=SS)
    ellipse(d, cx, 24, 4.5, 7, glass)
    d.line(scaled([(cx, 40), (cx, 120)]), fill=(200, 40, 40, 255), width=2 * SS)
    return from_image(image)


def ping_bars(level):
    c = Canvas(30, 20)
    for b in range(6):
        top = 18 - 3 * (b + 1)
        on = b < level
        colour = (90, 230, 90) if on else (70, 90, 70)
        c.fill_shape(lambda x, y, b=b, top=top: 2 + 4.5 * b <= x < 5.5 + 4.5 * b and top <= y < 19,
                     lambda x, y, colour=colour: colour, samples=1)
    return c


def bar_piece(w, h, base, dark, arrow=None):
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.put(x, y, mix(base, dark, x / max(1, w - 1) if w > h else y / max(1, h - 1)) + (255,))
    if arrow:
        cx, cy = w / 2, h / 2
        pts = {"up": lambda x, y: y >= cy - 3 and abs(x - cx) <= (y - (cy - 3)) * 0.9 and y <= cy + 2,
               "down": lambda x, y: y <= cy + 3 and abs(x - cx) <= ((cy + 3) - y) * 0.9 and y >= cy - 2,
               "left": lambda x, y: x >= cx - 3 and abs(y - cy) <= (x - (cx - 3)) * 0.9 and x <= cx + 2,
               "right": lambda x, y: x <= cx + 3 and abs(y - cy) <= ((cx + 3) - x) * 0.9 and x >= cx - 2}
        c.fill_shape(pts[arrow], lambda x, y: (255, 255, 255), samples=2)
    return c


def write_ico(path, canvas):
    """A one-image icon file: 32-bit colour with alpha and its AND mask."""
    w, h = canvas.w, canvas.h
    xor = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = canvas.get(x, y)
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytes(mask_stride * h)
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + mask
    header = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 22)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + image)


def app_icon():
    c = Canvas(32, 32)
    c.fill_shape(rounded(32, 32, 6), lambda x, y: mix((40, 150, 80), (10, 70, 36), y / 32), samples=2)
    c.fill_shape(lambda x, y: rounded(16, 22, 3)(x - 8, y - 5), lambda x, y: (255, 255, 255), samples=2)
    c.fill_shape(spade(16, 15, 9), lambda x, y: (20, 20, 20), box=(8, 5, 24, 27))
    return c


# ---------------------------------------------------------------- sounds


def write_wav(path, notes, rate=11025):
    """notes: (frequency, seconds); a short fade at each end."""
    samples = bytearray()
    for freq, secs in notes:
        n = int(rate * secs)
        for i in range(n):
            env = min(1.0, i / 200.0, (n - i) / 400.0)
            v = 0.0 if freq == 0 else math.sin(2 * math.pi * freq * i / rate) * 0.35 * env
            samples += struct.pack("<h", int(v * 32767))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE" +
                b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
                b"data" + struct.pack("<I", len(samples)) + samples)


SOUNDS = {"sel": [(880, 0.06)], "card_sent": [(660, 0.05), (990, 0.05)], "0_f": [(330, 0.12)],
          "1_f": [(440, 0.12)], "2_f": [(523, 0.12)], "3_f": [(659, 0.12)], "contest_banker": [(523, 0.08), (784, 0.1)],
          "nocontest_banker": [(392, 0.12)], "double": [(587, 0.06), (880, 0.08)], "pass": [(262, 0.1)],
          "card_out_less_than_3": [(700, 0.05)], "card_out_less_than_6": [(700, 0.04), (800, 0.04)],
          "card_out_more_than_6": [(700, 0.03), (800, 0.03), (900, 0.04)],
          "win": [(523, 0.1), (659, 0.1), (784, 0.16)], "lose": [(392, 0.12), (330, 0.12), (262, 0.18)],
          "clock": [(1200, 0.03)], "plane": [(300, 0.2)], "bomb": [(90, 0.25)], "send_card": [(1000, 0.02)]}


# ---------------------------------------------------------------- main


def main(root):
    image = os.path.join(root, "qtz", "image")
    poker, desk, promptdir, buttondir = (os.path.join(image, d) for d in ("poker", "desk", "prompt", "button"))

    for value in range(3, 16):
        for suit in range(4):
            save(card_face(value, suit), os.path.join(poker, "card%d_%d.png" % (value, suit + 1)))
    save(joker(False), os.path.join(poker, "card16.png"))
    save(joker(True), os.path.join(poker, "card17.png"))
    save(card_back((30, 70, 160)), os.path.join(poker, "card_back.png"))
    save(card_back((150, 30, 40)), os.path.join(poker, "card_back2.png"))

    for name, text in [("1point", "1分"), ("2point", "2分"), ("3point", "3分"), ("nopoint", "不叫"), ("ready", "准备"),
                       ("pass", "不出"), ("double", "加倍"), ("nodouble", "不加倍"), ("fdouble", "跟倍"),
                       ("nofdouble", "不跟倍"), ("Banker", "抢地主"), ("NoBanker", "不抢")]:
        save(prompt(text), os.path.join(promptdir, name + ".png"))

    for name, caption, fmt, (w, h) in GROUPS:
        states = ["Up", "On", "Down"] + (["Disable"] if name == "AutoPlay" else [])
        for state in states:
            save(button(w, h, caption, state), os.path.join(buttondir, "%s%s.%s" % (name, state, fmt)))
    for state in ("Up", "On"):
        save(icon_button(22, 20, state, lambda c: c.fill_shape(lambda x, y: 6 <= x <= 15 and 12 <= y <= 14,
                                                               lambda x, y: (255, 255, 255))),
             os.path.join(buttondir, "Miniz%s.bmp" % state))
        save(icon_button(22, 20, state, lambda c: c.fill_shape(
            lambda x, y: 5 <= x <= 17 and 4 <= y <= 16 and (abs((x - 5) - (y - 4)) < 1.5 or abs((x - 5) - (16 - y)) < 1.5),
            lambda x, y: (255, 255, 255))), os.path.join(buttondir, "Close%s.bmp" % state))
        save(icon_button(32, 28, state, lambda c: speaker(c, False)), os.path.join(buttondir, "Sound%s.png" % state))
        save(icon_button(32, 28, state, lambda c: speaker(c, True)), os.path.join(buttondir, "Silent%s.png" % state))
        save(button(66, 22, "更多排名", "Up" if state == "Up" else "On", font="cjk12"),
             os.path.join(buttondir, "MoreSort%s.png" % state))
    for state in ("Up", "On", "Down"):
        # The panel's bottom row: the input (100 wide from x 14), the phrase
        # button from x 119, the send button from 120 plus the phrase
        # button's width; all within the panel's 214 pixels.
        save(button(44, 24, "发送", state, font="cjk14"), os.path.join(buttondir, "ChatSay%s.bmp" % state))
        save(button(34, 28, "快捷\n输入", state, font="cjk12", radius=6, outlined=False),
             os.path.join(buttondir, "ChatExtent%s.bmp" % state))

    # the desk; a PNG stream under the name the client opens (the kit decodes by content)
    save(felt(), os.path.join(desk, "bg.jpg.png"))
    os.replace(os.path.join(desk, "bg.jpg.png"), os.path.join(desk, "bg.jpg"))
    save(plate(60, 24, (60, 60, 80), (30, 30, 40), "托管", font="cjk14"), os.path.join(desk, "AutoPlay.png"))
    # the result dialog's role marks, one per row (rows are 23 pixels apart)
    save(plate(22, 22, (200, 60, 30), (110, 20, 10), "地", font="cjk14"), os.path.join(desk, "BankerResult.png"))
    save(plate(22, 22, (40, 110, 200), (10, 50, 110), "农", font="cjk14"), os.path.join(desk, "FarmerResult.png"))
    for level in range(1, 7):
        save(ping_bars(level), os.path.join(desk, "Ping%d.png" % level))
    # My info box: name, money and stake in dark green lines at +10, +30 and
    # +50, centred about 110 pixels in; the table shows it less its last 22 rows.
    save(plate(224, 96, (236, 226, 190), (150, 120, 60), alpha=235), os.path.join(desk, "countbg.png"))
    save(plate(24, 24, (230, 180, 40), (140, 90, 10), "局", font="cjk14"), os.path.join(desk, "countlogo.png"))
    save(plate(16, 16, (220, 40, 40), (120, 10, 10), radius=8), os.path.join(desk, "drop.png"))
    save(result_face(), os.path.join(desk, "PromptBg.png"))
    save(plate(80, 40, (240, 120, 150), (150, 30, 60), "春天", font="cjk18"), os.path.join(desk, "Spring.png"))
    save(plate(80, 40, (120, 150, 240), (30, 50, 150), "反春", font="cjk18"), os.path.join(desk, "AntiSpring.png"))
    save(person(80, 96, (60, 120, 220), (50, 35, 25), False),
         os.path.join(root, "Skin", "Style1", "png", "gg.png"))
    save(person(80, 96, (230, 90, 140), (60, 30, 20), True), os.path.join(root, "Skin", "Style1", "png", "mm.png"))
    save(person(48, 48, (60, 160, 90), (40, 30, 20), False), os.path.join(desk, "face1.png"))
    save(person(48, 48, (200, 140, 60), (70, 40, 20), True), os.path.join(desk, "face2.png"))
    save(plate(24, 24, (60, 160, 90), (20, 80, 40), "友", font="cjk14"), os.path.join(desk, "PartnerIcon.png"))
    save(plate(24, 24, (40, 110, 200), (10, 50, 110), "农", font="cjk14"), os.path.join(desk, "FarmerIcon.png"))
    save(plate(24, 24, (220, 90, 30), (120, 40, 10), "地", font="cjk14"), os.path.join(desk, "BankerIcon.png"))
    # Two frames side by side (the rim changes colour as the clock runs); the
    # table puts the seconds at a quarter of the width, from half the height.
    clock = Canvas(112, 62)
    for frame, rim in enumerate([(250, 200, 60), (240, 120, 40)]):
        ox = 56 * frame
        clock.fill_shape(lambda x, y, ox=ox: math.hypot(x - ox - 28, y - 38) <= 23,
                         lambda x, y, rim=rim: rim, samples=2)
        clock.fill_shape(lambda x, y, ox=ox: math.hypot(x - ox - 28, y - 38) <= 19,
                         lambda x, y: (255, 250, 235), samples=2)
        clock.fill_shape(lambda x, y, ox=ox: abs(x - ox - 28) <= 6 and 6 <= y <= 13,
                         lambda x, y, rim=rim: rim)
    save(clock, os.path.join(desk, "TimeBg.png"))
    save(digit_strip("latin14", 11, 18, (200, 30, 30), None), os.path.join(desk, "ClockNumber.png"))
    save(bomb_mark(), os.path.join(desk, "Bomb.png"))
    save(plane(), os.path.join(desk, "Plane.png"))
    save(bomb_film(), os.path.join(desk, "BombFlim.png"))
    # The strips hold as many frames as the table cuts them into: spring 7,
    # anti-spring 6, straight 7, bomb 6.
    save(film(7, 140, 80, lambda c, ox, f, n: burst(c, ox, f, n, 140, 80, (230, 90, 150), "春天" if f == n - 1
                                                       else None)), os.path.join(desk, "SpringFlim.png"))
    save(film(6, 140, 80, lambda c, ox, f, n: burst(c, ox, f, n, 140, 80, (90, 120, 230), "反春" if f == n - 1
                                                       else None)), os.path.join(desk, "AntiSpringFlim.png"))
    save(film(7, 160, 60, lambda c, ox, f, n: burst(c, ox, f, n, 160, 60, (240, 200, 40), "顺子" if f == n - 1
                                                       else None)), os.path.join(desk, "StraightFilm.png"))
    save(plate(40, 24, (250, 220, 60), (170, 110, 0), "1张", font="cjk14", ink=(150, 20, 0)),
         os.path.join(desk, "Report1.png"))
    save(plate(40, 24, (250, 220, 60), (170, 110, 0), "2张", font="cjk14", ink=(150, 20, 0)),
         os.path.join(desk, "Report2.png"))
    for i, (fill, rim) in enumerate([((240, 200, 60), (150, 100, 0)), ((200, 200, 210), (110, 110, 120)),
                                     ((210, 140, 80), (120, 70, 30)), ((120, 180, 120), (40, 90, 40))]):
        save(plate(32, 32, fill, rim, str(i + 1), font="cjk18"), os.path.join(desk, "GameOverIcon%d.png" % (i + 1)))
    save(plate(32, 32, (40, 110, 200), (10, 50, 110), "农", font="cjk18"), os.path.join(desk, "GameOverFarmer.png"))
    # The game multiple's digits, 0 to 9 side by side.
    save(digit_strip("latin14", 12, 18, (255, 220, 60), (60, 30, 0)), os.path.join(desk, "DoubleInfo.png"))
    save(digit_strip("latin14", 10, 16, (255, 255, 255), (40, 40, 40)), os.path.join(desk, "CardNum.png"))
    save(card_back((30, 70, 160)), os.path.join(desk, "CardNumIcon.png.tmp.png"))
    small = Canvas(18, 24)
    big = card_back((30, 70, 160))
    for y in range(24):
        for x in range(18):
            small.put(x, y, big.get(x * 4, y * 4))
    os.remove(os.path.join(desk, "CardNumIcon.png.tmp.png"))
    save(small, os.path.join(desk, "CardNumIcon.png"))
    save(plate(24, 24, (230, 60, 60), (120, 20, 20), "倍", font="cjk14"), os.path.join(desk, "DoubleIcon.png"))
    save(plate(84, 100, (40, 60, 90), (20, 30, 50), radius=8), os.path.join(desk, "facebg.png"))

    # the right-hand panel and its list and scroll bar pieces
    # 214 wide: the ranking list (the panel's width less 16) holds its four
    # columns (192 pixels); the panel ends 6 pixels from the table's right
    # edge and starts right of the info box, which ends 220 from it.
    panel = Canvas(214, DESK_H - 23)
    for y in range(panel.h):
        for x in range(panel.w):
            panel.put(x, y, mix((24, 60, 46), (10, 34, 26), y / panel.h) + (255,))
    save(panel, os.path.join(desk, "RigthBg.png"))
    save(digit_strip("latin14", 10, 16, (255, 220, 80), None), os.path.join(desk, "PeopleNum.png"))
    save(digit_strip("latin14", 10, 16, (140, 220, 255), None), os.path.join(desk, "PeopleNum2.png"))
    save(bar_piece(8, 22, (90, 130, 110), (40, 70, 55)), os.path.join(desk, "ColumnHeaderSpan.bmp"))
    save(bar_piece(2, 22, (140, 180, 160), (60, 90, 70)), os.path.join(desk, "ColumnHeaderStart.bmp"))
    save(bar_piece(2, 22, (60, 90, 70), (30, 50, 40)), os.path.join(desk, "ColumnHeaderEnd.bmp"))
    for name, size, arrow in [("VerticleScrollbarTop", (14, 3), None), ("VerticleScrollBarUpArrow", (14, 14), "up"),
                              ("VerticleScrollBarSpan", (14, 8), None),
                              ("VerticleScrollBarDownArrow", (14, 14), "down"),
                              ("VerticleScrollbarBottom", (14, 3), None), ("VerticleScrollBarThumb", (14, 20), None),
                              ("HorizontalScrollBarLeftArrow", (14, 14), "left"),
                              ("HorizontalScrollBarSpan", (8, 14), None),
                              ("HorizontalScrollBarRightArrow", (14, 14), "right"),
                              ("HorizontalScrollBarThumb", (20, 14), None)]:
        save(bar_piece(size[0], size[1], (80, 130, 100), (40, 80, 60), arrow), os.path.join(desk, name + ".bmp"))

    for name, notes in SOUNDS.items():
        write_wav(os.path.join(root, "qtz", "sound", name + ".wav"), notes)


if __name__ == "__main__":
    main(sys.argv[1])
    if len(sys.argv) > 2:
        write_ico(sys.argv[2], app_icon())
