#include "TransparentBitmap.h"

void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int sourceX,
                           int sourceY, COLORREF key, HPALETTE palette) {
    if (!dc || !bitmap || width <= 0 || height <= 0) return;
    HDC source = ::CreateCompatibleDC(dc);
    HDC work = ::CreateCompatibleDC(dc);
    HDC mask = ::CreateCompatibleDC(dc);
    HPALETTE oldTarget = nullptr, oldWork = nullptr;
    if (palette && (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        oldTarget = ::SelectPalette(dc, palette, FALSE);
        ::RealizePalette(dc);
        oldWork = ::SelectPalette(work, palette, FALSE);
        ::RealizePalette(work);
    }
    HBITMAP workBitmap = ::CreateCompatibleBitmap(dc, width, height);
    HBITMAP maskBitmap = ::CreateBitmap(width, height, 1, 1, nullptr);
    HGDIOBJ oldSource = ::SelectObject(source, bitmap);
    HGDIOBJ oldWorkBitmap = ::SelectObject(work, workBitmap);
    HGDIOBJ oldMask = ::SelectObject(mask, maskBitmap);

    // 1. The part into the work bitmap.
    ::BitBlt(work, 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    // 2. The mask: 1 where the pixel is the key.
    ::SetBkColor(work, key);
    ::BitBlt(mask, 0, 0, width, height, work, 0, 0, SRCCOPY);
    // 3. Key pixels of the work bitmap become black.
    ::SetBkColor(work, RGB(0, 0, 0));
    ::SetTextColor(work, RGB(255, 255, 255));
    ::BitBlt(work, 0, 0, width, height, mask, 0, 0, SRCAND);
    // 4. Clear the opaque pixels of the target, then lay the picture in.
    const COLORREF oldBk = ::SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    ::BitBlt(dc, x, y, width, height, mask, 0, 0, SRCAND);
    ::BitBlt(dc, x, y, width, height, work, 0, 0, SRCPAINT);
    ::SetBkColor(dc, oldBk);
    ::SetTextColor(dc, oldText);

    // 5. Every selection back, the work objects gone.
    ::SelectObject(mask, oldMask);
    ::SelectObject(work, oldWorkBitmap);
    ::SelectObject(source, oldSource);
    if (oldWork) ::SelectPalette(work, oldWork, FALSE);
    if (oldTarget) ::SelectPalette(dc, oldTarget, FALSE);
    ::DeleteObject(maskBitmap);
    ::DeleteObject(workBitmap);
    ::DeleteDC(mask);
    ::DeleteDC(work);
    ::DeleteDC(source);
}
