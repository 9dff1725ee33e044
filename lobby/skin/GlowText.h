// Text as pictures: anti-aliased GDI+ text in any family, size and colour,
// on a transparent background or with a one-pixel glow in a second colour.
// The caller owns every picture returned (delete it before GDI+ shuts
// down); null means the picture could not be made (also when the font
// family does not exist).
//
// Threads: any thread that has GDI+ started.
#pragma once

#include <windows.h>

namespace Gdiplus {
class Bitmap;
}

// Alignments: 0 near, 1 centre, 2 far. Style: the GDI+ font style bits.
Gdiplus::Bitmap* RenderTextBitmap(const wchar_t* text, const wchar_t* family, int size, int style,
                                  COLORREF colour, int horizontal, int vertical);
Gdiplus::Bitmap* ApplyTextGlow(Gdiplus::Bitmap* source, COLORREF glow, COLORREF key);
Gdiplus::Bitmap* CreateGlowTextBitmap(const wchar_t* text, const wchar_t* family, int size,
                                      int style, COLORREF colour, COLORREF glow, int horizontal,
                                      int vertical);
