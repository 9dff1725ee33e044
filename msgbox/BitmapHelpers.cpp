#include "BitmapHelpers.h"

#include <cstring>
#include <vector>

namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// The bitmap's pixels as 32-bit top-down rows (0x00RRGGBB), read through a
// memory DC compatible with the screen.
bool ReadPixels(HBITMAP bitmap, int& width, int& height, std::vector<DWORD>& pixels) {
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) return false;
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO bi = TopDown32(width, height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    return ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi,
                       DIB_RGB_COLORS) == height;
}

COLORREF ToColorRef(DWORD pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

} // namespace

HRGN BitmapToRegion(HBITMAP bitmap, COLORREF transparentColour, int rows) {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    if (!ReadPixels(bitmap, width, height, pixels)) return nullptr;
    if (rows <= 0 || rows > height) rows = height;

    // One rectangle per run of opaque pixels, made into a region at once.
    std::vector<RECT> runs;
    for (int y = 0; y < rows; ++y) {
        const DWORD* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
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
    std::vector<DWORD> pixels;
    if (!source || !target || !ReadPixels(*source, width, height, pixels)) return;
    for (DWORD& pixel : pixels) {
        if (ToColorRef(pixel) == RGB(255, 0, 255)) continue;
        // 0.299 r + 0.587 g + 0.114 b, truncated, in exact integer arithmetic:
        // the weights sum to one, so white stays 255 and any grey keeps its
        // level on every processor (floating point lost one level on some).
        const DWORD red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        const DWORD grey = (red * 299 + green * 587 + blue * 114) / 1000;
        pixel = (grey << 16) | (grey << 8) | grey;
    }
    target->CreateCompatibleBitmap(nullptr, width, height);
    BITMAPINFO bi = TopDown32(width, height);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    ::SetDIBits(dc, *target, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
}
