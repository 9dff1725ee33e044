// CBrush: a brush handle. Owns what CreateSolidBrush (and the colour
// constructor) and Attach give it; borrows what Borrow gives it, e.g. a
// stock brush (GetStockObject) or a system colour brush (GetSysColorBrush).
#pragma once

#include "GdiObject.h"

class LOOMFRAME_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF colour);
};
