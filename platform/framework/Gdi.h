// GDI wrappers. Each object owns the handle it created or was given with
// Attach, and deletes it when it goes; Detach hands the handle back without
// deleting it. Objects are not copyable.
//
// Selections: select through CSelectGuard, which puts the previous object
// back when it goes out of scope, on every path. Declare the object before
// its guard, so the guard (destroyed first) deselects it before the object is
// deleted. CSaveDCGuard does the same for SaveDC/RestoreDC.
//
// Device contexts:
//   CDC          a memory DC (CreateCompatibleDC, owned, deleted), or a
//                borrowed HDC (CDC(hdc), e.g. the one WM_ERASEBKGND gives),
//                left alone.
//   CPaintDC     BeginPaint/EndPaint around one WM_PAINT.
//   CClientDC    GetDC/ReleaseDC of a window's client area.
//   CWindowDC    GetWindowDC/ReleaseDC of the whole window.
//
// Resources: CBitmap::LoadBitmap looks in the current module's resources
// (AfxGetResourceHandle), so a DLL with its own bitmaps loads them inside a
// CModuleScope of its application.
//
// Threads: a GDI object may be used by any thread, one at a time; a DC from a
// window belongs to the thread that owns the window.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "LoomframeApi.h"
#include "Object.h"

#include <windows.h>

class CWnd;
class CDC;

class LOOMFRAME_API CGdiObject : public CObject {
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // Takes ownership; deletes a handle held before.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* buffer) const;
};

class LOOMFRAME_API CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // From the current module's resources.
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
};

class LOOMFRAME_API CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName);
    BOOL CreateFontIndirect(const LOGFONTA* font);
    int GetLogFont(LOGFONTA* font) const;
};

class LOOMFRAME_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour);
};

class LOOMFRAME_API CRgn : public CGdiObject {
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    // This region becomes a combined with b by mode (RGN_OR, RGN_AND, ...);
    // this region must exist already. Returns the region type or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* source);
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const;
    int GetRgnBox(LPRECT rect) const;
};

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

class LOOMFRAME_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

class LOOMFRAME_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd); // null: the screen
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

class LOOMFRAME_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd); // null: the screen
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};

// Selects an object into a DC for the guard's lifetime.
class LOOMFRAME_API CSelectGuard {
public:
    CSelectGuard(CDC& dc, CGdiObject& object) : CSelectGuard(dc, object.m_hObject) {}
    CSelectGuard(CDC& dc, HGDIOBJ object);
    ~CSelectGuard();
    CSelectGuard(const CSelectGuard&) = delete;
    CSelectGuard& operator=(const CSelectGuard&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_previous;
};

// SaveDC for the guard's lifetime.
class LOOMFRAME_API CSaveDCGuard {
public:
    explicit CSaveDCGuard(CDC& dc) : m_hdc(dc.m_hDC), m_saved(::SaveDC(dc.m_hDC)) {}
    ~CSaveDCGuard() {
        if (m_saved) ::RestoreDC(m_hdc, m_saved);
    }
    CSaveDCGuard(const CSaveDCGuard&) = delete;
    CSaveDCGuard& operator=(const CSaveDCGuard&) = delete;

private:
    HDC m_hdc;
    int m_saved;
};
