// DrawTransparentBitmap: a masked copy of part of a bitmap, every pixel of
// the key colour left transparent (plain GDI: a one-bit mask, AND, then OR).
//
// Threads: the thread that owns the device context.
#pragma once

#include <windows.h>

// Draws the width x height part at (sourceX, sourceY) of bitmap to (x, y)
// of dc. With a palette-based target and a palette, the palette is selected
// and realised first.
void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sourceX,
                           int sourceY, COLORREF key, HPALETTE palette);
