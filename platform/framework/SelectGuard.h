// CSelectGuard: selects a pen, brush, font or bitmap into a DC for the
// guard's lifetime and puts the previous one back on every path.
//
// Regions are refused: selecting a region clips instead and answers a region
// type, not the object it replaced, so there is nothing to put back. Passing
// a CRgn does not compile; a region handle throws std::invalid_argument and
// selects nothing. Clip with CDC::SelectClipRgn (inside a CSaveDCGuard to
// undo it).
#pragma once

#include "DC.h"
#include "GdiObject.h"
#include "LoomframeApi.h"

#include <windows.h>

class CRgn;

class LOOMFRAME_API CSelectGuard {
public:
    CSelectGuard(CDC& dc, CGdiObject& object) : CSelectGuard(dc, object.m_hObject) {}
    CSelectGuard(CDC& dc, CRgn& region) = delete;
    CSelectGuard(CDC& dc, HGDIOBJ object);
    ~CSelectGuard();
    CSelectGuard(const CSelectGuard&) = delete;
    CSelectGuard& operator=(const CSelectGuard&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_previous = nullptr;
};
