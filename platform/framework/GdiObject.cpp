/*
 * Ties GDI handles to objects that know whether to delete them. The create and load methods make a
 * handle with the Windows call and pass it to Attach, which lets go of the old one and marks the
 * new one owned. DeleteObject reads that mark to destroy the handle or merely forget it, and the
 * destructor ends there too.
 */
#include "Bitmap.h"
#include "Brush.h"
#include "DC.h"
#include "Font.h"
#include "GdiObject.h"
#include "Rgn.h"
#include "WinApp.h"

CObject::~CObject() = default;

// ---- CGdiObject -------------------------------------------------------------

CGdiObject::~CGdiObject() {
    DeleteObject();
}

// The old handle goes first, so handle must not be one this object already owns.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
    DeleteObject();
    m_hObject = handle;
    m_owned = handle != nullptr;
    return handle != nullptr;
}

BOOL CGdiObject::Borrow(HGDIOBJ handle) {
    DeleteObject();
    m_hObject = handle;
    m_owned = false;
    return handle != nullptr;
}

// Clearing both fields keeps the destructor away from the handle; if it was owned, the caller must
// now delete it.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    m_owned = false;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // A borrowed handle counts as success. A failed deletion still empties the object.
    const BOOL ok = m_owned ? ::DeleteObject(m_hObject) : TRUE;
    m_hObject = nullptr;
    m_owned = false;
    return ok;
}

int CGdiObject::GetObject(int size, void* buffer) const {
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

// ---- CBitmap, CFont, CBrush, CRgn -------------------------------------------

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(resourceId)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    // A memory DC still holding its default bitmap gives a monochrome bitmap; without a DC, the
    // screen's format is used.
    if (dc && dc->m_hDC) return Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
    HDC screen = ::GetDC(nullptr);
    BOOL ok = Attach(::CreateCompatibleBitmap(screen, width, height));
    ::ReleaseDC(nullptr, screen);
    return ok;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                           const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

int CBitmap::GetBitmap(BITMAP* info) const {
    return GetObject(sizeof(BITMAP), info);
}

CSize CBitmap::GetSize() const {
    BITMAP bm{};
    if (!GetBitmap(&bm)) return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                       const char* faceName) {
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                strikeOut, charSet, outPrecision, clipPrecision, quality,
                                pitchAndFamily, faceName));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
    // The new font is made before Attach drops the old one; on failure Attach gets null, so the
    // object ends up empty.
    return Attach(::CreateFontIndirectA(font));
}

int CFont::GetLogFont(LOGFONTA* font) const {
    return GetObject(sizeof(LOGFONTA), font);
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    return Attach(::CreateSolidBrush(colour));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return Attach(::CreateRectRgnIndirect(rect));
}

// The target must already hold a region, such as one from CreateRectRgn(0, 0, 0, 0), since Windows
// replaces its contents and makes no handle. With RGN_COPY, b may be null.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                        b ? static_cast<HRGN>(*b) : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source) {
    return ::CombineRgn(*this, *source, nullptr, RGN_COPY);
}

int CRgn::OffsetRgn(int dx, int dy) {
    return ::OffsetRgn(*this, dx, dy);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(*this, x, y);
}

int CRgn::GetRgnBox(LPRECT rect) const {
    return ::GetRgnBox(*this, rect);
}
