// CRgn: a region handle. Owns what CreateRectRgn(Indirect) and Attach give
// it; borrows what Borrow gives it. A region handed to the system
// (CWnd::SetWindowRgn) belongs to the system: pass Detach().
//
// A region is never selected like other GDI objects: clip with
// CDC::SelectClipRgn (CSelectGuard refuses regions).
#pragma once

#include "GdiObject.h"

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
