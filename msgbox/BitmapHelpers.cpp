#include "BitmapHelpers.h"

#include "CxImage.h"
#include "DibPixels.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

COLORREF ToColorRef(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

} // namespace

HRGN BitmapToRegion(HBITMAP bitmap, COLORREF transparentColour, int rows) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!loom::ReadDibPixels(bitmap, width, height, pixels)) return nullptr;
    if (rows <= 0 || rows > height) rows = height;

    // The opaque pixels of the first rows as a mask, made into a region.
    std::vector<BYTE> mask(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = ToColorRef(pixels[i]) != transparentColour;
    return MaskToRegion(mask.data(), width, rows);
}

void MakeGrayBitmap(CBitmap* source, CBitmap* target) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!source || !target || !loom::ReadDibPixels(*source, width, height, pixels)) return;
    for (uint32_t& pixel : pixels) {
        if (ToColorRef(pixel) == RGB(255, 0, 255)) continue;
        // 0.299 r + 0.587 g + 0.114 b, truncated, in exact integer arithmetic:
        // the weights sum to one, so white stays 255 and any grey keeps its
        // level on every processor (floating point lost one level on some).
        const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        const uint32_t grey = (red * 299 + green * 587 + blue * 114) / 1000;
        pixel = (grey << 16) | (grey << 8) | grey;
    }
    target->CreateCompatibleBitmap(nullptr, width, height);
    BITMAPINFO bi = loom::TopDownDib32(width, height);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    ::SetDIBits(dc, *target, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
}
