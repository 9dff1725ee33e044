// The plain structures CPoint, CSize and CRect stand on: the Windows
// API's POINT, SIZE and RECT in the Windows build, structs of the same
// fields in the host build (see Geometry.h).
#pragma once

#include <utility>

#ifdef _WIN32
#include <windef.h>
namespace loom {
using PointBase = POINT;
using SizeBase = SIZE;
using RectBase = RECT;
} // namespace loom
#else
namespace loom {
struct PointBase {
    int x, y;
};
struct SizeBase {
    int cx, cy;
};
struct RectBase {
    int left, top, right, bottom;
};
} // namespace loom
#endif
