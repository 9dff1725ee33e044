// Bitmap helpers of the message box and its buttons.
//
// BitmapToRegion: the region covered by the pixels of bitmap that are not
// transparentColour, from the first rows (0: all rows; more rows than the
// bitmap has count as all). Null for a null bitmap; an empty region when
// every pixel is transparent. The caller owns the region.
//
// MakeGrayBitmap: target (re)created compatible with the screen, of source's
// size: 0xFF00FF pixels stay 0xFF00FF, every other pixel becomes grey
// g = 0.299 red + 0.587 green + 0.114 blue (truncated).
//
// Threads: any thread.
#pragma once

#include "Gdi.h"

#include <windows.h>

HRGN BitmapToRegion(HBITMAP bitmap, COLORREF transparentColour, int rows);
void MakeGrayBitmap(CBitmap* source, CBitmap* target);
