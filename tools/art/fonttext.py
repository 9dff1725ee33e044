"""Text for the build's image generators, drawn from real fonts by FreeType
through Pillow (Debian's python3-pil).

The faces are the Chinese fonts the Windows set-up installs for Wine:
WenQuanYi Zen Hei (a sans-serif, the "黑体" of the prefix; it carries Latin
letters and digits too) and AR PL UMing (the "宋体"). A text is rendered as
a coverage mask (0 to 255 per pixel); the generators blend it over their own
pixels in any colour, with an optional outline ring around the letters.
"""

import functools
import os

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # pragma: no cover - the message names the package
    raise SystemExit("the art generators need Pillow: install python3-pil (tools/install-deps.sh)")

HEI = "hei"
MING = "ming"
FACES = {
    HEI: ("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0),
    MING: ("/usr/share/fonts/truetype/arphic/uming.ttc", 0),
}


@functools.lru_cache(maxsize=None)
def font(size, face=HEI):
    path, index = FACES[face]
    if not os.path.exists(path):
        raise SystemExit("font %s missing: install %s (tools/install-deps.sh)" %
                         (path, "fonts-wqy-zenhei" if face == HEI else "fonts-arphic-uming"))
    return ImageFont.truetype(path, size, index=index)


def width(text, size, face=HEI):
    """The text's advance width in pixels."""
    return int(round(font(size, face).getlength(text)))


def ink_box(text, size, face=HEI, stroke=0):
    """(left, top, right, bottom) of the text's inked pixels, relative to the
    pen at the line's top-left corner."""
    return font(size, face).getbbox(text, anchor="la", stroke_width=stroke)


@functools.lru_cache(maxsize=None)
def mask(text, size, face=HEI, stroke=0):
    """(x, y, w, h, coverage): the text's mask and where its top-left lies
    relative to the pen at the line's top-left corner; coverage is w * h
    bytes, rows top to bottom. With stroke, the letters grown by that many
    pixels (the outline ring's mask)."""
    left, top, right, bottom = ink_box(text, size, face, stroke)
    w, h = max(1, right - left), max(1, bottom - top)
    image = Image.new("L", (w, h), 0)
    ImageDraw.Draw(image).text((-left, -top), text, font=font(size, face), fill=255, anchor="la",
                               stroke_width=stroke, stroke_fill=255)
    return left, top, w, h, image.tobytes()


def draw(blend, text, size, x, y, colour, face=HEI, outline=None, shadow=None):
    """Draws text with the pen at (x, y), the line's top-left corner, through
    blend(x, y, colour, coverage 0..1). An outline colour rings the letters
    one pixel wide; a shadow colour repeats them one pixel right and down."""
    layers = []
    if outline:
        layers.append((0, 0, outline, 1))
    if shadow:
        layers.append((1, 1, shadow, 0))
    layers.append((0, 0, colour, 0))
    for dx, dy, ink, stroke in layers:
        ox, oy, w, h, cover = mask(text, size, face, stroke)
        for j in range(h):
            row = j * w
            for i in range(w):
                v = cover[row + i]
                if v:
                    blend(x + ox + i + dx, y + oy + j + dy, ink, v / 255.0)


def draw_centred(blend, text, size, cx, cy, colour, face=HEI, **kw):
    """Draws text with its inked box centred on (cx, cy)."""
    left, top, right, bottom = ink_box(text, size, face)
    x = int(round(cx - (left + right) / 2))
    y = int(round(cy - (top + bottom) / 2))
    draw(blend, text, size, x, y, colour, face, **kw)
    return x + left, y + top, x + right, y + bottom
