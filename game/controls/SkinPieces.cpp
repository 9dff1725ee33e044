/*
 * Measures and draws images that may be null, and converts between scroll positions and thumb
 * pixels. A null image counts as size 0 and draws nothing, so layout sums still hold without it.
 * PositionAt reverses ThumbOffset at the same scale.
 */
#include "SkinPieces.h"

#include "CxImage.h"

namespace skin {

int Width(const CxImage* image) {
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int Height(const CxImage* image) {
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

void Draw(CxImage* image, HDC dc, int x, int y) {
    if (image) image->Draw(dc, x, y);
}

void StretchFirstColumn(CxImage* image, HDC dc, int x, int y, int width, int height) {
    if (!image || !image->IsValid() || width <= 0 || height <= 0) return;
    // Scaled so that column 0 alone covers the area, clipped to it.
    RECT clip = {x, y, x + width, y + height};
    // Each source column becomes width pixels wide: a 4-pixel-wide image over a 10-pixel area is
    // drawn 40 wide, and the clip keeps the first 10, which is column 0.
    image->Draw(dc, x, y, static_cast<long>(image->GetWidth()) * width, height, &clip);
}

void StretchFirstRow(CxImage* image, HDC dc, int x, int y, int width, int height) {
    if (!image || !image->IsValid() || width <= 0 || height <= 0) return;
    RECT clip = {x, y, x + width, y + height};
    image->Draw(dc, x, y, width, static_cast<long>(image->GetHeight()) * height, &clip);
}

double PixelsPerUnit(int span, int limit) {
    if (limit <= 0 || span <= 0) return 0.0;
    return static_cast<double>(span) / limit;
}

int ThumbOffset(double pixelsPerUnit, int position) {
    const double offset = pixelsPerUnit * position;
    // Written as a negated range test so that NaN also gives 0; casting such values to int would
    // be undefined.
    if (!(offset > -2e9 && offset < 2e9)) return 0;
    return static_cast<int>(offset);
}

int PositionAt(int offset, double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0) || offset < 0) return 0;
    const double position = offset / pixelsPerUnit;
    return position < 2e9 ? static_cast<int>(position) : 0;
}

int Clamp(int value, int low, int high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

} // namespace skin
