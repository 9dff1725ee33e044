#!/usr/bin/env python3
"""Draws the Flash group pane's movie into an installation folder.

Writes qtz\\flash\\group.swf in the movie format of the Flash stand-in
(platform/web): "LSWF", version 1 (u16), the movie's return button as x, y,
width, height (i16 each), two zero-terminated GBK texts (the button's label
and the caption shown before the waiting count that "setText" gives), then
a PNG stream, the still picture: the desk's felt with a sign in the middle
of the play area, where the table asks the count to be shown.
Python standard library only.

Usage: make_flash.py INSTALL_DIR
"""

import os
import struct
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_art  # noqa: E402
from make_art import DESK_H, DESK_W, PANEL_W  # noqa: E402

# Where the table puts the count ("setText": x = (W - 200) / 2 - 96, y = H - 200).
COUNT_X, COUNT_Y = (DESK_W - PANEL_W) // 2 - 96, DESK_H - 200
BUTTON = (COUNT_X + 36, COUNT_Y + 70, 120, 30)
BUTTON_LABEL = "返回大厅"
COUNT_CAPTION = "当前排队人数："


def picture():
    c = make_art.felt()
    play_cx = (DESK_W - PANEL_W) // 2
    # the sign: the game's name over four suits
    sign = make_art.plate(300, 150, (40, 90, 60), (14, 40, 24), radius=14, alpha=220)
    c.paste(sign, play_cx - 150, DESK_H // 2 - 150)
    make_art.draw_text_centered(c, "cjk28", "斗地主", play_cx, DESK_H // 2 - 110, (255, 226, 60),
                                outline=(90, 30, 0))
    for i, (shape, colour) in enumerate(make_art.SUITS):
        cx, cy = play_cx - 75 + i * 50, DESK_H // 2 - 40
        c.fill_shape(shape(cx, cy, 16), lambda x, y, colour=colour: colour if colour[0] > 100
                     else (240, 240, 240), box=(cx - 20, cy - 20, cx + 20, cy + 20))
    # the strip the count is written on
    strip = make_art.plate(280, 40, (20, 30, 50), (8, 12, 24), radius=10, alpha=200)
    c.paste(strip, COUNT_X - 20, COUNT_Y - 8)
    return c


def png_bytes(canvas):
    fd, path = tempfile.mkstemp(suffix=".png")
    os.close(fd)
    try:
        make_art.write_png(path, canvas)
        with open(path, "rb") as f:
            return f.read()
    finally:
        os.remove(path)


def movie(canvas):
    head = b"LSWF" + struct.pack("<H4h", 1, *BUTTON)
    texts = BUTTON_LABEL.encode("gbk") + b"\0" + COUNT_CAPTION.encode("gbk") + b"\0"
    return head + texts + png_bytes(canvas)


def main(root):
    folder = os.path.join(root, "qtz", "flash")
    os.makedirs(folder, exist_ok=True)
    data = movie(picture())
    with open(os.path.join(folder, "group.swf"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
