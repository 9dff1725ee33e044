// CRect: a half-open rectangle (see Geometry.h).
#pragma once

#include "GeometryBase.h"
#include "Point.h"
#include "Size.h"

// Edge arithmetic on the four coordinates of loom::RectBase, with right and bottom just outside
// the area. The members that move or resize go through SetRect, which stores edges unsorted, so a
// rectangle can stay inverted until NormalizeRect swaps them. An inverted rectangle counts as
// empty, which IntersectRect and UnionRect rely on.
class CRect : public loom::RectBase {
public:
    CRect() : CRect(0, 0, 0, 0) {}
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const loom::RectBase& r) : CRect(r.left, r.top, r.right, r.bottom) {}
    CRect(const CPoint& topLeft, const CSize& size)
        : CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy) {}

#ifdef _WIN32
    operator LPRECT() {
        return this;
    }
    operator LPCRECT() const {
        return this;
    }
#endif

    // Negative while the rectangle is inverted.
    int Width() const {
        return right - left;
    }
    int Height() const {
        return bottom - top;
    }
    CSize Size() const {
        return CSize(Width(), Height());
    }
    CPoint TopLeft() const {
        return CPoint(left, top);
    }
    CPoint BottomRight() const {
        return CPoint(right, bottom);
    }
    CPoint CenterPoint() const {
        return CPoint((left + right) / 2, (top + bottom) / 2);
    }
    bool IsRectEmpty() const {
        return right <= left || bottom <= top;
    }
    // The left edge is inside and the right one is not: from 0 to 10, x = 9 hits and x = 10
    // misses. An empty or inverted rectangle contains no point.
    bool PtInRect(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() {
        SetRect(0, 0, 0, 0);
    }
    void OffsetRect(int dx, int dy) {
        SetRect(left + dx, top + dy, right + dx, bottom + dy);
    }
    void OffsetRect(const CPoint& d) {
        OffsetRect(d.x, d.y);
    }
    void MoveToXY(int x, int y) {
        OffsetRect(x - left, y - top);
    }
    // Each side moves, so the width grows by twice dx: 10..20 with dx 3 becomes 7..23. Deflating
    // by more than half inverts the edges: 10..20 by 6 becomes 16..14.
    void InflateRect(int dx, int dy) {
        SetRect(left - dx, top - dy, right + dx, bottom + dy);
    }
    void DeflateRect(int dx, int dy) {
        InflateRect(-dx, -dy);
    }
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Both return false and leave an empty rectangle when there is nothing.
    bool IntersectRect(const CRect& a, const CRect& b) {
        // The arguments are computed before SetRect stores anything, so a or b may be this
        // rectangle.
        SetRect(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
        // Disjoint inputs come out inverted: 0..10 and 20..30 give 20..10. Rectangles that only
        // touch give zero width and also count as empty.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // An empty input is ignored, so its coordinates do not stretch the result; otherwise the
    // result is the bounding box, gaps included.
    bool UnionRect(const CRect& a, const CRect& b) {
        if (a.IsRectEmpty()) {
            *this = b;
        } else if (b.IsRectEmpty()) {
            *this = a;
        } else {
            SetRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                    a.right > b.right ? a.right : b.right,
                    a.bottom > b.bottom ? a.bottom : b.bottom);
        }
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }

    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const {
        return !(*this == o);
    }
};
