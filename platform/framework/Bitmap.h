// CBitmap: a bitmap handle. Owns what LoadBitmap, CreateCompatibleBitmap,
// CreateBitmap and Attach give it; borrows what Borrow gives it (see
// GdiObject.h).
//
// LoadBitmap looks in the current module's resources (AfxGetResourceHandle),
// so a DLL with its own bitmaps loads them inside a CModuleScope of its
// application.
#pragma once

#include "GdiObject.h"
#include "Geometry.h"

class CDC;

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
