#include "ImageRegion.h"

#include "CxImage.h"

HRGN CreateRegionFromImage(CxImage* image, COLORREF, int, int) {
    if (!image) return nullptr;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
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
