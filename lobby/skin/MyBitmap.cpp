/*
 * Loads a picture, copies it to a device context with or without its key colour, and turns its
 * non-key pixels into a region. CreateRegion reads the pixels into memory, lets RegionRuns cut
 * them into rectangles one row high, and passes those to GDI as one block. The drawing methods
 * return 1 even when there was nothing to draw.
 */
#include "MyBitmap.h"

#include "DC.h"
#include "RegionRuns.h"
#include "TransparentBitmap.h"

#include <cstring>
#include <vector>

CMyBitmap::~CMyBitmap() = default;

BOOL CMyBitmap::ReloadFromFile(const char* path) {
    // The old bitmap goes first, so a failed load leaves the object empty instead of showing the
    // previous picture.
    DeleteObject();
    const BOOL loaded = LoadImage(path, RGB(0, 0, 0));
    m_loaded = loaded ? 1 : 0;
    return loaded;
}

int CMyBitmap::DrawPlain(CDC* dc, int x, int y, const RECT* source) {
    if (!dc || !GetSafeHandle()) return 1;
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ previous = ::SelectObject(memory, m_hObject);
    if (source) {
        ::BitBlt(dc->GetSafeHdc(), x, y, source->right - source->left, source->bottom - source->top,
                 memory, source->left, source->top, SRCCOPY);
    } else {
        const CSize size = GetSize();
        ::BitBlt(dc->GetSafeHdc(), x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    }
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    return 1;
}

int CMyBitmap::Draw(CDC* dc, int x, int y, const RECT* source, COLORREF key, BOOL transparent) {
    if (!transparent) return DrawPlain(dc, x, y, source);
    // A null source draws nothing here, unlike in DrawPlain, where it means the whole bitmap.
    if (dc && source && GetSafeHandle()) {
        DrawTransparentBitmap(dc->GetSafeHdc(), x, y, source->right - source->left,
                              source->bottom - source->top, *this, source->left, source->top, key,
                              nullptr);
    }
    return 1;
}

int CMyBitmap::GetBitmapHeight() const {
    return GetSafeHandle() ? GetSize().cy : 0;
}

int CMyBitmap::GetBitmapWidth() const {
    return GetSafeHandle() ? GetSize().cx : 0;
}

HRGN CMyBitmap::CreateRegion(COLORREF key) {
    BITMAP info{};
    // Without a readable bitmap the caller still gets a region to own, an empty one.
    if (!GetSafeHandle() || !GetBitmap(&info)) return ::CreateRectRgn(0, 0, 0, 0);
    int bits = info.bmBitsPixel;
    // Other depths, such as 1 or 4 bits, are requested as 32, so isKey has just four layouts to
    // decode.
    if (bits != 8 && bits != 16 && bits != 24) bits = 32;
    const int width = info.bmWidth, height = info.bmHeight;

    // The colour array has two uses: the palette that GetDIBits fills in at 8 bits, and the three
    // channel masks at 16 bits.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format{};
    format.header.biSize = sizeof(BITMAPINFOHEADER);
    format.header.biWidth = width;
    format.header.biHeight = height; // bottom-up
    format.header.biPlanes = 1;
    format.header.biBitCount = static_cast<WORD>(bits);
    format.header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    if (bits == 16) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F}; // 5-6-5
        memcpy(format.colours, masks, sizeof masks);
    }
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits need 15 bytes and take 16.
    const int stride = ((width * bits + 31) / 32) * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, static_cast<HBITMAP>(m_hObject), 0, height, pixels.data(),
                                 reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != height) return ::CreateRectRgn(0, 0, 0, 0);

    // A COLORREF has red in its low byte, while the pixels are read with blue lowest, so the key
    // is turned round: RGB(255, 0, 128) becomes 0xFF0080.
    const DWORD keyRgb = (static_cast<DWORD>(GetRValue(key)) << 16) |
                         (static_cast<DWORD>(GetGValue(key)) << 8) | GetBValue(key);
    // The same key becomes 0xF810 here. The low bits are lost, so at 16 bits neighbouring shades
    // match the key too.
    const WORD key565 = static_cast<WORD>(((GetRValue(key) >> 3) << 11) |
                                          ((GetGValue(key) >> 2) << 5) | (GetBValue(key) >> 3));
    auto isKey = [&](int x, int y) {
        // The rows are stored bottom-up: with a height of 10, picture row 0 is buffer row 9.
        const BYTE* row = pixels.data() + static_cast<size_t>(height - 1 - y) * stride;
        switch (bits) {
        case 8: {
            const RGBQUAD& c = format.colours[row[x]];
            return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue) == (key & 0xFFFFFF);
        }
        case 16:
            return static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8)) == key565;
        case 24:
            return ((static_cast<DWORD>(row[3 * x + 2]) << 16) |
                    (static_cast<DWORD>(row[3 * x + 1]) << 8) | row[3 * x]) == keyRgb;
        default: {
            DWORD pixel;
            memcpy(&pixel, row + 4 * x, 4);
            return (pixel & 0x00FFFFFF) == keyRgb; // the top byte is not colour
        }
        }
    };
    const std::vector<RECT> runs = RegionRuns(width, height, isKey);
    if (runs.empty()) return ::CreateRectRgn(0, 0, 0, 0);

    // ExtCreateRegion expects the header and the rectangles in one block, the rectangles directly
    // behind the header.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = static_cast<DWORD>(runs.size());
    memcpy(data.data(), &header, sizeof header);
    memcpy(data.data() + sizeof header, runs.data(), runs.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                             reinterpret_cast<const RGNDATA*>(data.data()));
}
