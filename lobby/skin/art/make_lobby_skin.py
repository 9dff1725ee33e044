#!/usr/bin/env python3
"""Draws the lobby's skin folder: "Skin.ini" and every picture it names.

A blue and white look: a blue gradient caption with rounded top corners,
thin dark-blue borders, white panels with light-blue frames, and buttons
with four states side by side (normal, pressed, hover, disabled). Magenta
255 0 255 marks the pixels outside a shape wherever the lobby draws a
picture with a key colour or cuts a window from it.

Usage: make_lobby_skin.py SKIN_DIR [ICON]
    SKIN_DIR  the installation's Skin\\Style1
    ICON      where to write the lobby program's icon (resource 128)
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "tools", "art"))
import fonttext  # noqa: E402
from imagefiles import mix, write_bmp, write_gif, write_ico, write_png  # noqa: E402

MAGENTA = (255, 0, 255)
WHITE = (255, 255, 255)
NAVY = (16, 52, 110)
BLUE_TOP = (92, 160, 232)
BLUE_BOTTOM = (30, 96, 186)
PANEL = (244, 248, 253)
EDGE = (150, 184, 226)

TITLE_H = 30
BORDER = 5
CELL_W, CELL_H = 26, 20  # caption button cells


def canvas(w, h, colour):
    return [[colour] * w for _ in range(h)]


def vgradient(w, h, top, bottom):
    return [[mix(top, bottom, y / max(1, h - 1))] * w for y in range(h)]


def outside_corner(x, y, w, h, r):
    """Whether (x, y) lies outside a w x h rectangle rounded with radius r."""
    cx = r - 0.5 if x < r else (w - r - 0.5 if x >= w - r else None)
    cy = r - 0.5 if y < r else (h - r - 0.5 if y >= h - r else None)
    if cx is None or cy is None:
        return False
    return (x - cx) ** 2 + (y - cy) ** 2 > (r - 0.2) ** 2


def rounded(pixels, r, outside=MAGENTA, outline=None):
    h, w = len(pixels), len(pixels[0])
    out = [row[:] for row in pixels]
    for y in range(h):
        for x in range(w):
            if outside_corner(x, y, w, h, r):
                out[y][x] = outside
            elif outline and (x == 0 or y == 0 or x == w - 1 or y == h - 1 or
                              outside_corner(x - 1, y, w, h, r) or
                              outside_corner(x + 1, y, w, h, r) or
                              outside_corner(x, y - 1, w, h, r) or
                              outside_corner(x, y + 1, w, h, r)):
                out[y][x] = outline
    return out


def paste(dst, src, x0, y0, key=MAGENTA):
    for y, row in enumerate(src):
        for x, p in enumerate(row):
            if p[:3] != key and 0 <= y0 + y < len(dst) and 0 <= x0 + x < len(dst[0]):
                if len(p) == 4 and len(dst[0][0]) == 3:
                    dst[y0 + y][x0 + x] = mix(dst[y0 + y][x0 + x], p[:3], p[3] / 255)
                else:
                    dst[y0 + y][x0 + x] = p
    return dst


def hstack(pictures):
    return [sum((p[y] for p in pictures), []) for y in range(len(pictures[0]))]


def with_alpha(pixels, key=MAGENTA):
    return [[(0, 0, 0, 0) if p[:3] == key else p[:3] + (255,) for p in row] for row in pixels]


def draw_mark(pixels, mark, colour, cx, cy, size):
    """Small line drawings for buttons: x, -, box, boxes, arrows, play."""
    def dot(x, y):
        if 0 <= y < len(pixels) and 0 <= x < len(pixels[0]):
            pixels[y][x] = colour
    s = size // 2
    if mark == "close":
        for i in range(-s, s + 1):
            dot(cx + i, cy + i)
            dot(cx + i + 1, cy + i)
            dot(cx + i, cy - i)
            dot(cx + i + 1, cy - i)
    elif mark == "min":
        for i in range(-s, s + 1):
            dot(cx + i, cy + s - 1)
            dot(cx + i, cy + s)
    elif mark in ("max", "restore"):
        boxes = [(-s, -s, s, s)] if mark == "max" else [(-s + 2, -s, s, s - 2), (-s, -s + 2, s - 2, s)]
        for l, t, r, b in boxes:
            for x in range(l, r + 1):
                dot(cx + x, cy + t)
                dot(cx + x, cy + t + 1)
                dot(cx + x, cy + b)
            for y in range(t, b + 1):
                dot(cx + l, cy + y)
                dot(cx + r, cy + y)
    elif mark in ("left", "right"):
        for i in range(s + 1):
            for j in range(-i, i + 1):
                dot(cx + (s - i if mark == "right" else i - s), cy + j)
    elif mark == "play":
        for i in range(size):
            for j in range(-(size - i) // 2, (size - i) // 2 + 1):
                dot(cx - s + i, cy + j)
    elif mark == "plus":
        for i in range(-s, s + 1):
            dot(cx + i, cy)
            dot(cx, cy + i)
    elif mark == "dot":
        for y in range(-s, s + 1):
            for x in range(-s, s + 1):
                if x * x + y * y <= s * s:
                    dot(cx + x, cy + y)
    return pixels


STATES = [  # top, bottom, outline of normal, pressed, hover, disabled
    ((120, 184, 246), (44, 112, 204), (18, 60, 130)),
    ((30, 90, 176), (70, 140, 222), (12, 40, 96)),
    ((160, 212, 255), (70, 146, 236), (24, 76, 156)),
    ((200, 206, 214), (160, 168, 178), (120, 126, 136)),
]


def button_cell(w, h, state, mark=None, radius=4, mark_size=None, caption=None, caption_size=14):
    top, bottom, outline = STATES[state]
    cell = rounded(vgradient(w, h, top, bottom), radius, outline=outline)
    for x in range(2, w - 2):
        cell[1][x] = mix(cell[1][x], WHITE, 0.5)
    if mark:
        ink = (150, 150, 150) if state == 3 else WHITE
        draw_mark(cell, mark, ink, w // 2 - (1 if mark == "close" else 0), h // 2,
                  mark_size or min(w, h) // 2 - 1)
    if caption:
        ink = (150, 150, 150) if state == 3 else WHITE
        shadow = mix(STATES[state][1], (0, 0, 0), 0.35)
        write_caption(cell, caption, shadow, w // 2 + 1, h // 2 + 1, caption_size)
        write_caption(cell, caption, ink, w // 2, h // 2, caption_size)
    return cell


def strip(w, h, mark=None, radius=4, mark_size=None, caption=None, caption_size=14):
    return hstack([button_cell(w, h, s, mark, radius, mark_size, caption, caption_size)
                   for s in range(4)])


def write_caption(pixels, text, colour, cx, cy, size=14):
    """Draws text from the sans-serif font with its inked box centred on
    (cx, cy), blending by coverage."""
    def blend(x, y, ink, a):
        if 0 <= y < len(pixels) and 0 <= x < len(pixels[0]):
            old = pixels[y][x]
            pixels[y][x] = mix(old[:3], ink, a) + tuple(old[3:])
    fonttext.draw_centred(blend, text, size, cx, cy, colour)
    return pixels


def caption_button(mark, close=False, outside=MAGENTA):
    cells = []
    for s in range(4):
        if close:
            top, bottom, outline = [((236, 110, 96), (196, 40, 30), (120, 20, 16)),
                                    ((170, 30, 24), (220, 80, 64), (96, 12, 8)),
                                    ((255, 150, 130), (226, 64, 48), (140, 28, 20)),
                                    ((200, 206, 214), (160, 168, 178), (120, 126, 136))][s]
            c = rounded(vgradient(CELL_W, CELL_H, top, bottom), 4, outside=outside, outline=outline)
            draw_mark(c, mark, WHITE if s != 3 else (150, 150, 150), CELL_W // 2 - 1, CELL_H // 2, 8)
        else:
            c = button_cell(CELL_W, CELL_H, s, mark, mark_size=8)
        cells.append(c)
    return hstack(cells)


def caption_band(w):
    """The caption's colours, top to bottom, with a dark top line."""
    rows = []
    for y in range(TITLE_H):
        if y == 0:
            rows.append([NAVY] * w)
        elif y == 1:
            rows.append([mix(BLUE_TOP, WHITE, 0.45)] * w)
        else:
            rows.append([mix(BLUE_TOP, BLUE_BOTTOM, (y - 2) / (TITLE_H - 3))] * w)
    return rows


def caption_corner(right):
    """An end of the caption: the band with the dark outer line."""
    w = 8
    band = caption_band(w)
    for y in range(TITLE_H):
        band[y][w - 1 if right else 0] = NAVY
        band[y][w - 2 if right else 1] = mix(band[y][1], NAVY, 0.4) if y else NAVY
    return band


def side(w, h, right=False):
    cols = [NAVY, BLUE_BOTTOM, (70, 130, 210), (120, 170, 230), (200, 220, 244)][:w]
    if right:
        cols = cols[::-1]
    return [cols[:] for _ in range(h)]


def bottom_piece(w, corner=None):
    ring_colours = [NAVY, BLUE_BOTTOM, (70, 130, 210), (120, 170, 230), (200, 220, 244)]
    rows = [[ring_colours[BORDER - 1 - y]] * w for y in range(BORDER)]
    if corner:
        for y in range(BORDER):
            for x in range(w):
                xx = x if corner == "left" else w - 1 - x
                ring = min(xx, BORDER - 1 - y)
                rows[y][x] = ring_colours[min(ring, BORDER - 1)]
    return rows


def nine_cell(edge, inner, corner_r=5):
    """49 x 49 frame source: a rounded border, the inside left to the fill."""
    w = h = 49
    pix = canvas(w, h, PANEL)
    for y in range(h):
        for x in range(w):
            if outside_corner(x, y, w, h, corner_r):
                pix[y][x] = WHITE
            elif min(x, y, w - 1 - x, h - 1 - y) == 0 or (
                    outside_corner(x - 1, y, w, h, corner_r) or outside_corner(x, y - 1, w, h, corner_r) or
                    outside_corner(x + 1, y, w, h, corner_r) or outside_corner(x, y + 1, w, h, corner_r)):
                pix[y][x] = edge
            elif min(x, y, w - 1 - x, h - 1 - y) == 1:
                pix[y][x] = inner
    return pix


def tab(selected):
    w, h = 50, 27
    top, bottom = ((255, 255, 255), (226, 238, 252)) if selected else ((206, 224, 246), (170, 200, 238))
    pix = rounded(vgradient(w, h + 6, top, bottom), 5, outline=(96, 140, 200))[:h]
    return pix


def icon16(kind):
    pix = canvas(16, 16, MAGENTA)
    if kind == 0:  # a game: a red card
        for y in range(1, 15):
            for x in range(3, 13):
                pix[y][x] = (80, 80, 80) if x in (3, 12) or y in (1, 14) else WHITE
        draw_mark(pix, "dot", (210, 30, 30), 8, 8, 6)
    elif kind == 1:  # a zone: folder
        for y in range(4, 14):
            for x in range(1, 15):
                pix[y][x] = (232, 180, 60) if y > 5 else (210, 150, 40)
        for x in range(1, 7):
            pix[3][x] = (210, 150, 40)
    elif kind == 2:  # a room: green table
        draw_mark(pix, "dot", (30, 140, 60), 8, 8, 12)
        draw_mark(pix, "dot", (60, 190, 90), 8, 8, 8)
    elif kind == 4:  # a game whose client is missing: a grey card
        for y in range(1, 15):
            for x in range(3, 13):
                pix[y][x] = (120, 120, 120) if x in (3, 12) or y in (1, 14) else (200, 200, 200)
        draw_mark(pix, "dot", (140, 140, 140), 8, 8, 6)
    else:  # busy room: orange table
        draw_mark(pix, "dot", (200, 90, 20), 8, 8, 12)
        draw_mark(pix, "dot", (250, 150, 60), 8, 8, 8)
    return pix


def panel_picture(w, h, title_band=True):
    pix = vgradient(w, h, (236, 244, 253), (208, 226, 248))
    if title_band:
        for y in range(min(28, h)):
            pix[y] = [mix(BLUE_TOP, BLUE_BOTTOM, y / 27)] * w
    return pix


def shaped_window(w, h, r=8):
    pix = panel_picture(w, h)
    return rounded(pix, r, outline=NAVY)


def notice_picture(w, h):
    """The pop-up notice: the caption band over a deep blue body, on which
    the notices' light glowing texts read."""
    pix = vgradient(w, h, (40, 84, 150), (12, 36, 84))
    for y in range(min(28, h)):
        pix[y] = [mix(BLUE_TOP, BLUE_BOTTOM, y / 27)] * w
    return pix


LOGIN_GREEN = (111, 208, 11)  # the login windows' fill behind their buttons and links


def login_window(w, h, r=8):
    """The blue caption band over a plain green body, so that the buttons'
    and links' fill colour meets the picture without a seam."""
    pix = panel_picture(w, h)
    for y in range(28, h):
        pix[y] = [LOGIN_GREEN] * w
    return rounded(pix, r, outline=NAVY)


def download_window(w, h, r=8):
    """Dark, so that the dialog's white texts read; a trough for the
    progress bar, which the dialog draws at (5, 4)."""
    pix = vgradient(w, h, (44, 90, 158), (14, 40, 92))
    for y in range(3, 15):
        pix[y] = pix[y][:4] + [(8, 24, 58)] * (w - 8) + pix[y][w - 4:]
    return rounded(pix, r, outline=NAVY)


def face(n, frame):
    """24 x 24 round face; the eyes blink and the mouth moves by frame."""
    hue = [(255, 210, 60), (250, 170, 80), (140, 200, 250), (160, 230, 140)][n % 4]
    pix = canvas(24, 24, WHITE)
    draw_mark(pix, "dot", (150, 100, 20), 12, 12, 22)
    draw_mark(pix, "dot", hue, 12, 12, 20)
    eye = 1 if frame == 1 and n % 3 == 0 else 2
    for ex in (8, 16):
        for y in range(9 - eye, 9 + eye):
            pix[y][ex] = (40, 30, 20)
            pix[y][ex + 1] = (40, 30, 20)
    smile = (n + frame) % 3
    for x in range(8, 17):
        y = 16 + (1 if 10 <= x <= 14 else 0) - (smile == 2)
        pix[y][x] = (120, 30, 20)
    return pix


def wait_strip(frames):
    cells = []
    for f in range(frames):
        cell = [[(0, 0, 0, 0)] * 32 for _ in range(32)]
        for k in range(8):
            import math
            a = 2 * math.pi * k / 8
            cx, cy = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
            shade = ((k - f) % 8) / 7
            colour = mix((30, 96, 186), (200, 220, 244), shade)
            for y in range(32):
                for x in range(32):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= 9:
                        cell[y][x] = colour + (255,)
        cells.append(cell)
    return hstack(cells)


def desk_cell(state):
    w, h = 100, 80
    pix = canvas(w, h, (0, 0, 0, 0))
    felt = [(40, 140, 70), (30, 110, 56), (60, 170, 90), (120, 130, 120)][state]
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - 50) / 36, (y + 0.5 - 40) / 26
            d = dx * dx + dy * dy
            if d <= 1:
                pix[y][x] = (mix(felt, WHITE, 0.15) if d < 0.5 else felt) + (255,)
            elif d <= 1.2:
                pix[y][x] = (120, 70, 30, 255)
    return pix


def write(out, name, pixels, kind):
    path = os.path.join(out, *name.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "bmp":
        write_bmp(path, pixels)
    else:
        write_png(path, pixels)
    return name


def png(out, name, pixels):
    return write(out, name, with_alpha(pixels) if len(pixels[0][0]) == 3 else pixels, "png")


def bmp(out, name, pixels):
    return write(out, name, pixels, "bmp")


# Texts of the skin file (GBK in the file).
QUICK_PHRASES = ["大家好，很高兴见到各位！", "快点吧，我等到花儿都谢了。", "不要走，决战到天亮！",
                 "你的牌打得太好了！", "和你合作真是太愉快了！", "下次再玩吧，我要走了。"]
STYLE_TEXTS = [("新手场", 1), ("普通场", 2), ("高手场", 3), ("比赛场", 4)]
# color3: the message box's background; color4: match room groups; color5: the
# tree's games, categories and rooms; color6: the tree's background.
LIST_COLOURS = ["0 0 0", "200 30 30", "244 248 253", "200 40 40", "16 52 110", "244 249 255"]


BOX_CAPTIONS = {8: "确定", 9: "取消"}
# The top bar's buttons by image (the close button's is 19), as the bar's
# template names them.
TOP_BAR_CAPTIONS = {0: "主页", 1: "设置", 2: "充值", 3: "论坛", 4: "商城", 5: "个人信息", 6: "帮助",
                    7: "购物卷", 19: "关闭"}
# The web page's bar: back, forward, refresh, stop, close.
WEB_BAR_CAPTIONS = {21: "后退", 22: "前进", 23: "刷新", 24: "停止", 25: "关闭"}


def box_picture():
    """The message box's picture: a blue disc with a white "i" on the box's
    own background."""
    pix = canvas(64, 64, (244, 248, 253))
    draw_mark(pix, "dot", NAVY, 32, 30, 42)
    draw_mark(pix, "dot", (60, 130, 220), 32, 30, 38)
    draw_mark(pix, "dot", WHITE, 32, 18, 6)
    for y in range(24, 44):
        for x in range(29, 36):
            pix[y][x] = WHITE
    return pix


def app_icon():
    """32 x 32: a white card with a red suit on the lobby's blue, rounded."""
    pix = rounded(vgradient(32, 32, BLUE_TOP, BLUE_BOTTOM), 6, outline=NAVY)
    card = rounded(canvas(16, 22, WHITE), 3, outline=(60, 60, 60))
    draw_mark(card, "dot", (210, 30, 30), 8, 11, 8)
    paste(pix, card, 8, 5)
    return with_alpha(pix)


def main():
    out = sys.argv[1]
    if len(sys.argv) > 2:
        write_ico(sys.argv[2], app_icon())
    os.makedirs(out, exist_ok=True)
    ini = []

    def section(name, items):
        ini.append("[%s]" % name)
        ini.extend("%s=%s" % kv for kv in items)
        ini.append("")

    section("color", [
        ("color_key", "255 0 255"), ("title_text1", "255 255 255"), ("title_text2", "200 214 236"),
        ("bk_color1", "232 241 252"), ("bk_color2", "244 248 253"),
        ("right_bk_color1", "236 244 252"), ("right_bk_color2", "30 62 106"),
        ("right_text_color1", "16 52 110"), ("right_text_color2", "255 228 150"),
        ("right_text_bk1", "255 255 255"), ("right_text_bk2", "204 224 248")])
    section("number", [("title_height", TITLE_H), ("border_left", BORDER),
                       ("border_right", BORDER), ("border_bottom", BORDER)])
    section("dialog", [
        ("btn_max", bmp(out, "frame\\btn_max.bmp", caption_button("max"))),
        ("btn_min", bmp(out, "frame\\btn_min.bmp", caption_button("min"))),
        ("btn_close", bmp(out, "frame\\btn_close.bmp", caption_button("close", close=True))),
        ("btn_normal", bmp(out, "frame\\btn_normal.bmp", caption_button("restore"))),
        ("dlg_bg", bmp(out, "frame\\dlg_bg.bmp", canvas(32, 32, PANEL))),
        ("dlg_borderbl", bmp(out, "frame\\border_bl.bmp", bottom_piece(8, "left"))),
        ("dlg_borderbm", bmp(out, "frame\\border_bm.bmp", bottom_piece(8))),
        ("dlg_borderbr", bmp(out, "frame\\border_br.bmp", bottom_piece(8, "right"))),
        ("dlg_borderl", bmp(out, "frame\\border_l.bmp", side(BORDER, 8))),
        ("dlg_borderr", bmp(out, "frame\\border_r.bmp", side(BORDER, 8, right=True))),
        ("dlg_bordertl", bmp(out, "frame\\border_tl.bmp", caption_corner(False))),
        ("dlg_bordertm", bmp(out, "frame\\border_tm.bmp", caption_band(8))),
        ("dlg_bordertr", bmp(out, "frame\\border_tr.bmp", caption_corner(True)))])
    section("bk", [
        ("bk_style1", bmp(out, "bk\\bk_style1.bmp", nine_cell(EDGE, WHITE))),
        ("bk_style2", bmp(out, "bk\\bk_style2.bmp", nine_cell((96, 140, 200), (226, 238, 252)))),
        ("top_bk", png(out, "bk\\top_bk.png", vgradient(8, 32, (120, 184, 246), (44, 112, 204)))),
        ("list_top", png(out, "bk\\list_top.png", rounded(vgradient(30, 24, WHITE, (206, 224, 246)), 3,
                                                          outside=(206, 224, 246), outline=EDGE)))])
    # The tree's icons by index: a room group, a game without its client, a
    # game, a category.
    icons = [bmp(out, "tree\\ico%d.bmp" % (i + 1), icon16(kind))
             for i, kind in enumerate([2, 4, 0, 1])]
    section("TreeCtrl", [
        ("tc_mask_color", "255 0 255"),
        ("tc_top", png(out, "tree\\tc_top.png", panel_picture(232, 112, title_band=False))),
        ("tc_bk1", bmp(out, "tree\\tc_bk.bmp", vgradient(220, 64, WHITE, (236, 244, 253)))),
        ("tc_ico_count", len(icons))] + [("tc_ico%d" % (i + 1), n) for i, n in enumerate(icons)])
    section("TabCtrl", [
        ("tab_bk_color", "206 224 246"), ("tab_text_color", "16 52 110"),
        ("tab_text_us_color", "60 80 110"),
        ("tab_bk", png(out, "tab\\tab_bk.png", vgradient(30, 30, (206, 224, 246), (170, 200, 238)))),
        ("tab_bmp1", bmp(out, "tab\\tab_sel.bmp", tab(True))),
        ("tab_bmp2", bmp(out, "tab\\tab_unsel.bmp", tab(False)))])
    logo = [[(0, 0, 0, 0)] * 120 for _ in range(32)]
    for i, colour in enumerate([(220, 40, 40), (250, 190, 30), (40, 170, 80), (40, 110, 220)]):
        card = rounded(canvas(18, 24, WHITE), 3, outline=(60, 60, 60))
        draw_mark(card, "dot", colour, 9, 12, 8)
        paste(logo, with_alpha(card), 4 + i * 13, 4 + (i % 2) * 2)
    section("png", [("logo", png(out, "png\\logo.png", logo))])

    marks = ["play", "plus", "left", "right", "dot", "close", "min", "max", "restore", "play"]
    buttons = []
    for i in range(27):
        if i in BOX_CAPTIONS:  # the message box's OK and Cancel
            pic = strip(72, 26, caption=BOX_CAPTIONS[i])
        elif i in TOP_BAR_CAPTIONS:
            pic = strip(72, 26, caption=TOP_BAR_CAPTIONS[i])
        elif i in WEB_BAR_CAPTIONS:
            pic = strip(36, 18, caption=WEB_BAR_CAPTIONS[i], caption_size=12)
        elif i == 20:
            pic = [[(255, 255, 255, 90)] * 40 for _ in range(40)]
        elif i == 26:
            pic = box_picture()
        elif i in (17, 18):
            # The room chat's send button, normal and hover.
            pic = button_cell(48, 24, 0 if i == 17 else 2, caption="发送")
        else:
            pic = button_cell(24, 24, 0, marks[i % len(marks)], mark_size=10)
        buttons.append(png(out, "btn\\btn%d.png" % i, pic))
    section("png_btn", [("btn_count", len(buttons))] +
            [("btn%d" % i, n) for i, n in enumerate(buttons)])

    # The top window covers the login window's upper 110 pixels until the
    # login window slides out: what the player uses lies below them, around
    # the template's two rows (check box and links at 147 to 164, the server
    # lines at 170 to 187).
    login_bk = login_window(360, 260)
    login_bk2 = login_window(360, 300)
    close_outside = mix(BLUE_TOP, BLUE_BOTTOM, 16 / 27)
    section("login_dlg", [
        ("color_key", "255 0 255"), ("color_edt_bk", "255 255 255"),
        ("color_edt_text", "16 52 110"), ("color_text", "16 52 110"), ("color_bk", "111 208 11"),
        ("user_edt_rect", "36 118 172 140"), ("pass_edt_rect", "188 118 324 140"),
        ("login_info_rect", "36 193 324 209"), ("login_web", "8 70 352 252"),
        ("start_btn_x", 90), ("start_btn_y", 218), ("exit_btn_x", 190), ("exit_btn_y", 218),
        ("start_png1", png(out, "login\\start1.png", button_cell(80, 30, 0, caption="登录"))),
        ("start_png2", png(out, "login\\start2.png", button_cell(80, 30, 2, caption="登录"))),
        ("exit_png1", png(out, "login\\exit1.png", button_cell(80, 30, 0, caption="退出"))),
        ("exit_png2", png(out, "login\\exit2.png", button_cell(80, 30, 2, caption="退出"))),
        ("login_bk", bmp(out, "login\\login_bk.bmp", login_bk)),
        ("login_bk2", bmp(out, "login\\login_bk2.bmp", login_bk2)),
        ("btn_Vesk", png(out, "login\\btn_vesk.png", strip(96, 30, caption="登录"))),
        ("btn_ali", png(out, "login\\btn_ali.png", strip(96, 30, caption="快捷登录"))),
        ("btn_close", png(out, "login\\btn_close.png",
                          caption_button("close", close=True, outside=close_outside))),
        ("ali_login_bk", bmp(out, "login\\ali_bk.bmp", shaped_window(320, 150))),
        ("ali_login_exit", png(out, "login\\ali_exit.png", strip(60, 24, caption="取消"))),
        ("ali_login_l1", png(out, "login\\ali_l1.png", wait_strip(1))),
        ("ali_login_l2", png(out, "login\\ali_l2.png", [r[32 * 4:32 * 5] for r in wait_strip(8)]))])

    seats = [png(out, "room\\pos%d.png" % (i + 1), icon16(i % 4)) for i in range(5)]
    section("dlg_room", [
        ("room_top", png(out, "room\\room_top.png", vgradient(30, 32, (120, 184, 246), (44, 112, 204)))),
        ("desk", png(out, "room\\desk.png", hstack([desk_cell(s) for s in range(4)]))),
        ("empty_seat", png(out, "room\\empty_seat.png", strip(32, 32, "plus", radius=8, mark_size=12))),
        ("pos_count", len(seats))] + [("pos%d" % (i + 1), n) for i, n in enumerate(seats)])
    section("btn_point", [("btn_count", 9)] +
            [("btn%d" % i, "%d 8" % (236 + 76 * i)) for i in range(9)])
    section("text", [("text_user", ""), ("text_count", len(QUICK_PHRASES))] +
            [("text%d" % i, t) for i, t in enumerate(QUICK_PHRASES)])
    section("hide_btn", [
        ("bmp_to_left", png(out, "hide\\to_left.png", strip(8, 40, "left", radius=2, mark_size=6))),
        ("bmp_to_right", png(out, "hide\\to_right.png", strip(8, 40, "right", radius=2, mark_size=6)))])
    section("enter_wait", [("bk_color", "255 255 255"), ("frame", 8), ("frame_time", 100),
                           ("png_wait", png(out, "wait\\wait.png", wait_strip(8)))])

    os.makedirs(os.path.join(out, "face"), exist_ok=True)
    write_gif(os.path.join(out, "face", "system.gif"), [face(0, 0), face(0, 1)], 40)
    faces = []
    for n in range(12):
        name = "face\\f%02d.gif" % n
        write_gif(os.path.join(out, "face", "f%02d.gif" % n), [face(n, f) for f in range(3)], 30)
        faces.append(("/%03d" % n, name))
    section("face", [("face_system", "face\\system.gif"), ("face_count", len(faces))] +
            sum(([("face_text_%d" % i, c), ("face_file_%d" % i, f)] for i, (c, f) in enumerate(faces)), []))
    section("color_list", [("count", len(LIST_COLOURS))] +
            [("color%d" % (i + 1), c) for i, c in enumerate(LIST_COLOURS)])
    section("style_text", [("count", len(STYLE_TEXTS))] +
            sum(([("text%d" % (i + 1), t), ("id%d" % (i + 1), v)] for i, (t, v) in enumerate(STYLE_TEXTS)), []))
    pop2 = rounded(notice_picture(240, 160), 8, outline=NAVY)
    section("pop_msg", [
        ("bk", png(out, "pop\\bk.png", notice_picture(240, 160))),
        ("btn_close", png(out, "pop\\close.png", strip(16, 16, "close", radius=3, mark_size=8))),
        ("bk2", bmp(out, "pop\\bk2.bmp", pop2)),
        ("btn_close2", png(out, "pop\\close2.png", strip(16, 16, "close", radius=3, mark_size=8)))])

    # The download dialog names its files from the program folder.
    upd = "Skin\\Style1\\update\\"
    bar = vgradient(310, 10, (120, 220, 120), (30, 150, 60))
    for name, pixels, kind in [("dlg_bk.bmp", download_window(320, 175), "bmp"),
                               ("dlg_pro.png", bar, "png"),
                               ("btn_c_down.png", button_cell(80, 24, 1, caption="取消"), "png"),
                               ("btn_c_on.png", button_cell(80, 24, 2, caption="取消"), "png"),
                               ("btn_c_up.png", button_cell(80, 24, 0, caption="取消"), "png")]:
        (bmp if kind == "bmp" else png)(out, "update\\" + name, pixels)
    section("update", [("dlg_bk", upd + "dlg_bk.bmp"), ("dlg_pro", upd + "dlg_pro.png"),
                       ("btn_c_down", upd + "btn_c_down.png"), ("btn_c_on", upd + "btn_c_on.png"),
                       ("btn_c_up", upd + "btn_c_up.png")])

    text = "\r\n".join(str(line) for line in ini) + "\r\n"
    path = os.path.join(out, "Skin.ini")
    # The lobby writes text_user back: keep a user's value across builds.
    if os.path.exists(path):
        with open(path, "rb") as f:
            for line in f.read().decode("gbk", "replace").splitlines():
                if line.startswith("text_user="):
                    text = text.replace("text_user=\r\n", line + "\r\n")
    with open(path, "wb") as f:
        f.write(text.encode("gbk"))


if __name__ == "__main__":
    main()
