/*
 * Checks the arithmetic of the rectangle, point and size types with small literal values.
 * Rectangles are half-open: the left and top edges belong to them, the right and bottom edges do
 * not. The first test reuses one rectangle, so each expected value builds on the step before it.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RectArithmetic) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.Size(), CSize(100, 50));
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20))); // right edge is outside
    EXPECT_FALSE(r.PtInRect(CPoint(10, 70)));
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(15, 15, 115, 65));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 100, 50));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, -3, 102, 53));
    r.DeflateRect(2, 3);
    EXPECT_EQ(r, CRect(0, 0, 100, 50));
    CRect n(10, 10, 0, 0);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 0, 10, 10));
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
}

TEST(Geometry, IntersectAndUnion) {
    CRect out;
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    // The rectangles share only the edge x = 10, so the overlap runs from 10 to 10 and counts as
    // empty.
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(out.IsRectEmpty());
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 1, 1), CRect(5, 5, 6, 6)));
    EXPECT_EQ(out, CRect(0, 0, 6, 6));
    // An empty operand is ignored; otherwise the union would stretch to (0, 0).
    EXPECT_TRUE(out.UnionRect(CRect(), CRect(2, 2, 3, 3)));
    EXPECT_EQ(out, CRect(2, 2, 3, 3));
}

TEST(Geometry, PointsAndSizes) {
    CPoint p(3, 4);
    p.Offset(1, 1);
    EXPECT_EQ(p, CPoint(4, 5));
    EXPECT_EQ(p + CSize(1, 2), CPoint(5, 7));
    EXPECT_EQ(p - CPoint(1, 1), CSize(3, 4));
}

} // namespace
