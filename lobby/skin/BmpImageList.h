// CBmpImageList: the game tree's icon list, made once, filled from Windows
// bitmap files with a mask colour.
//
// Threads: the user-interface thread.
#pragma once

#include "ImageList.h"

class CBmpImageList : public CImageList {
public:
    // Creates the list (24-bit colour with mask) unless it exists; TRUE when
    // this call created it.
    BOOL CreateOnce(int cellWidth, int cellHeight);
    // Adds the bitmap file with every pixel of mask transparent; the new
    // image's index, or -1 when the file did not load.
    int AddBitmapFile(const char* path, COLORREF mask);
    bool IsCreated() const { return m_created != 0; }

    unsigned char m_created = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};
