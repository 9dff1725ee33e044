// CMyBitmap: a skin bitmap loaded from a picture file, with a loaded flag,
// drawn plainly or with a key colour, and cut into a window region.
//
// Threads: the user-interface thread.
#pragma once

#include "EnBitmap.h"

class CDC;

class CMyBitmap : public CEnBitmap {
public:
    CMyBitmap() = default;
    ~CMyBitmap() override;

    // Drops any bitmap held and loads path (background black); the loaded
    // flag follows the result.
    BOOL ReloadFromFile(const char* path);
    // A plain copy to (x, y) of the source part, or of the whole bitmap.
    int DrawPlain(CDC* dc, int x, int y, const RECT* source);
    // DrawPlain, or with transparent a masked copy of the source part (which
    // must be given then) with every key pixel left out.
    int Draw(CDC* dc, int x, int y, const RECT* source, COLORREF key, BOOL transparent);
    // A new region of every pixel whose colour differs from key; the caller
    // owns it.
    HRGN CreateRegion(COLORREF key);
    int GetBitmapHeight() const;
    int GetBitmapWidth() const;

    int m_loaded = 0;
};
