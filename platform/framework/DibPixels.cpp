/*
 * Copies a bitmap's pixels into a vector through GetDIBits, using the header TopDownDib32 builds
 * to ask for 32-bit rows.
 */
#include "DibPixels.h"

namespace loom {

BITMAPINFO TopDownDib32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel (x, y) is at y * width + x; with width 4,
    // (1, 2) is at 9.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

bool ReadDibPixels(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels) {
    BITMAP info{};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info)) return false;
    width = info.bmWidth;
    height = info.bmHeight;
    BITMAPINFO bi = TopDownDib32(width, height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc) return false;
    const bool read = ::GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi,
                                  DIB_RGB_COLORS) == height;
    ::DeleteDC(dc);
    // BI_RGB leaves the top byte undefined, so it is cleared to let pixels compare by colour
    // alone.
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return read;
}

} // namespace loom
