#include "ImageRegion.h"

#include "CxImage.h"

HRGN CreateRegionFromImage(CxImage* image, COLORREF, int, int) {
    if (!image) return nullptr;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // A fresh selection each time: the one left by an earlier call would
    // otherwise add to this one (and invert it back to nothing).
    image->SelectionDelete();
    if (image->AlphaIsValid()) {
        image->SelectionAddAlpha(255, 255);
    } else {
        RGBQUAD magenta{255, 0, 255, 0};
        image->SelectionAddColor(magenta, 255);
        image->SelectionInvert();
    }
    image->SelectionToHRGN(region);
    return region;
}
