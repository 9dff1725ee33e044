// CEnBitmap: a bitmap loaded from a picture file through OLE picture loading
// (BMP, JPEG, GIF, icons, metafiles), rendered into a bitmap compatible with
// the screen.
//
// Threads: the user-interface thread.
#pragma once

#include "Bitmap.h"

class CEnBitmap : public CBitmap {
public:
    CEnBitmap() = default;
    ~CEnBitmap() override;

    // Loads the picture at path into this object, first filling the bitmap
    // with background (0xFFFFFFFF: no fill). FALSE when a bitmap is held
    // already or on any failure; then the object is left as it was.
    BOOL LoadImage(const char* path, COLORREF background);
};
