// CPoint, CSize, CRect: value types for window and layout arithmetic.
//
// In the Windows build they derive from POINT, SIZE and RECT, so a CRect* or
// CPoint* goes wherever the Windows API takes a RECT* or POINT*. In the host
// build the same classes sit on plain structs of the same fields, so layout
// code and its tests run natively. A rectangle is half-open: right and bottom
// lie outside it.
//
// Threads: values; no shared state.
#pragma once

#include "Point.h"
#include "Rect.h"
#include "Size.h"
