// CDC: a device context. A memory DC made by CreateCompatibleDC or given with
// Attach is owned and deleted with DeleteDC; an HDC given to the constructor
// (e.g. the one WM_ERASEBKGND brings) is borrowed and left alone. The
// window DCs (CPaintDC, CClientDC, CWindowDC) release theirs as the system
// asks.
//
// Selections: select through CSelectGuard, which puts the previous object
// back when it goes out of scope, on every path. Declare the object before
// its guard, so the guard (destroyed first) deselects it before the object is
// deleted. CSaveDCGuard does the same for SaveDC/RestoreDC. Regions are not
// selected: clip with SelectClipRgn.
//
// Threads: a DC from a window belongs to the thread that owns the window.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "LoomframeApi.h"
#include "Object.h"

#include <windows.h>

class CBrush;
class CGdiObject;
class CRgn;

class LOOMFRAME_API CDC : public CObject {
public:
    CDC() = default;
    // Borrows hdc: the caller keeps it and releases it.
    explicit CDC(HDC hdc) : m_hDC(hdc) {}
    ~CDC() override;

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // A memory DC compatible with dc (the screen when dc is null); owned.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Takes an HDC to delete with DeleteDC later.
    BOOL Attach(HDC hdc);
    HDC Detach();

    // Prefer CSelectGuard; these return the previously selected object.
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectObject(CGdiObject* object);
    int SaveDC();
    BOOL RestoreDC(int saved);

    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    int SelectClipRgn(CRgn* region);
    int GetClipBox(LPRECT rect) const;
    int GetDeviceCaps(int index) const;

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                    int srcWidth, int srcHeight, DWORD rop);
    // Pixels of transparentColour in the source leave the destination as it is.
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                        int srcWidth, int srcHeight, UINT transparentColour);
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int srcX, int srcY,
                    int srcWidth, int srcHeight, BLENDFUNCTION blend);
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    int FillRect(LPCRECT rect, CBrush* brush);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF colour);

    int DrawText(const char* text, int length, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(const char* text, int length) const;

protected:
    bool m_owned = false; // DeleteDC when going
};
