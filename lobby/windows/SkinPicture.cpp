/*
 * Loads GDI+ pictures and paints buttons from them. DrawButton first copies the parent's
 * background, then lays a slice over it through DrawSlice. Null pictures are accepted throughout:
 * they measure 0 and draw nothing. GDI+ must be started before the first Load.
 */
#include "SkinPicture.h"

#include "MyBitmap.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <cwchar>
#include <memory>
#include <string>

namespace skinpicture {

Gdiplus::Image* Load(const char* path) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    // The length counts the terminating null, so 1 means an empty path and 0 a failed conversion.
    if (length <= 1) return nullptr;
    std::wstring wide(length, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], length);
    auto image = std::make_unique<Gdiplus::Image>(wide.c_str());
    // GDI+ reports a bad file through the status, not an exception; the unique_ptr then deletes
    // the image. On success the caller owns it.
    if (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return nullptr;
    return image.release();
}

int Width(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int Height(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

void DrawSlice(HDC dc, Gdiplus::Image* image, int x, int y, int sourceX, int width, int height) {
    if (!image || width <= 0 || height <= 0) return;
    Gdiplus::Graphics graphics(dc);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, width, height), sourceX, 0, width, height,
                       Gdiplus::UnitPixel);
}

void DrawButton(CWnd& parent, CMyBitmap& background, const DRAWITEMSTRUCT& item,
                Gdiplus::Image* image, int sourceX) {
    const CRect r(item.rcItem);
    CDC dc(item.hDC);
    if (background.m_loaded) {
        // The background is indexed in the parent's client coordinates: an 80 x 24 button at (40,
        // 300) copies the source from (40, 300) to (120, 324).
        CRect button;
        ::GetWindowRect(item.hwndItem, &button);
        parent.ScreenToClient(&button);
        const CRect source(button.left, button.top, button.left + r.Width(),
                           button.top + r.Height());
        background.DrawPlain(&dc, 0, 0, &source);
    }
    DrawSlice(item.hDC, image, 0, 0, sourceX, r.Width(), r.Height());
}

} // namespace skinpicture
