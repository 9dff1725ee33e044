// Small pieces the image-drawn controls share: null-safe image sizes,
// stretching an image's first pixel column or row over an area, and the
// thumb arithmetic of the image scroll bars.
#pragma once

#include <windows.h>

class CxImage;

namespace skin {

int Width(const CxImage* image);
int Height(const CxImage* image);
// Draws image at (x, y) when there is one.
void Draw(CxImage* image, HDC dc, int x, int y);
// The image's first pixel column repeated over width x height at (x, y).
void StretchFirstColumn(CxImage* image, HDC dc, int x, int y, int width, int height);
// The image's first pixel row repeated over width x height at (x, y).
void StretchFirstRow(CxImage* image, HDC dc, int x, int y, int width, int height);

// Pixels of the track per scroll unit: span / limit. A limit of 0 (nothing
// to scroll) or a span below 1 give 0, never an infinite or negative value.
double PixelsPerUnit(int span, int limit);
// The thumb's offset for a scroll position: trunc(ppu * position).
int ThumbOffset(double pixelsPerUnit, int position);
// The scroll position an offset of the thumb stands for: trunc(offset /
// ppu), 0 when there is no scale or the offset is negative.
int PositionAt(int offset, double pixelsPerUnit);
// value limited to [low, high] (low wins when they cross).
int Clamp(int value, int low, int high);

} // namespace skin
