// CreateRegionFromImage: the window region of an image's visible pixels:
// where the image has an alpha channel, the pixels of full alpha; otherwise
// every pixel that is not magenta 0xFF00FF. Null for a null image. The caller
// owns the region (SetWindowRgn takes it over, or the caller deletes it).
//
// The image's selection is replaced as a side effect; every call on the
// same image gives the same region. The key colour and the
// two last arguments are accepted for the callers that pass them and are
// not read.
//
// Threads: any thread that owns the image at the time.
#pragma once

#include <windows.h>

class CxImage;

HRGN CreateRegionFromImage(CxImage* image, COLORREF key = RGB(255, 0, 255), int = 255, int = 0);
