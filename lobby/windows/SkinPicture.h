// Pictures of the dialogs that read their own skin keys: loading a GDI+
// image from a file (null when the file gives no picture), drawing a part of
// one, and painting an owner-drawn button from its pictures over its
// parent's background.
#pragma once

#include "Loomframe.h"

class CMyBitmap;
namespace Gdiplus {
class Image;
}

namespace skinpicture {

// A new image of the file, or null when it cannot be read.
Gdiplus::Image* Load(const char* path);
int Width(Gdiplus::Image* image);
int Height(Gdiplus::Image* image);
// Draws width x height of image from (sourceX, 0) at (x, y); nothing for null.
void DrawSlice(HDC dc, Gdiplus::Image* image, int x, int y, int sourceX, int width, int height);
// An owner-drawn button of parent: the background's pixels under the button,
// then the cell of image from sourceX, the button's size.
void DrawButton(CWnd& parent, CMyBitmap& background, const DRAWITEMSTRUCT& item,
                Gdiplus::Image* image, int sourceX);

} // namespace skinpicture
