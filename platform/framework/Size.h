// CSize: a width and a height (see Geometry.h).
#pragma once

#include "GeometryBase.h"

class CSize : public loom::SizeBase {
public:
    CSize() : CSize(0, 0) {}
    CSize(int width, int height) {
        cx = width;
        cy = height;
    }
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};
