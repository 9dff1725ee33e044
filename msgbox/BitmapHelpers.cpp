#include "BitmapHelpers.h"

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

    // One rectangle per run of opaque pixels, made into a region at once.
    std::vector<RECT> runs;
    for (int y = 0; y < rows; ++y) {
        const uint32_t* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
        int x = 0;
        while (x < width) {
            while (x < width && ToColorRef(row[x]) == transparentColour)
                ++x;
            const int start = x;
            while (x < width && ToColorRef(row[x]) != transparentColour)
                ++x;
            if (x > start) runs.push_back(RECT{start, y, x, y + 1});
        }
    }
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, width, rows};
    if (!runs.empty())
        std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                             reinterpret_cast<RGNDATA*>(data.data()));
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
