// CPoint: a position (see Geometry.h).
#pragma once

#include "GeometryBase.h"
#include "Size.h"

// Integer position arithmetic on top of loom::PointBase. Adding or subtracting a CSize gives a
// moved CPoint, while subtracting another CPoint gives the CSize between them. The implicit
// conversion from PointBase lets base values stand wherever a CPoint is taken.
class CPoint : public loom::PointBase {
public:
    CPoint() : CPoint(0, 0) {}
    CPoint(int px, int py) {
        x = px;
        y = py;
    }
    CPoint(const loom::PointBase& p) : CPoint(p.x, p.y) {}
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    CPoint operator+(const CSize& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const CSize& s) const { return CPoint(x - s.cx, y - s.cy); }
    CSize operator-(const CPoint& p) const { return CSize(x - p.x, y - p.y); }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};
