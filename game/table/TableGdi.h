// Scoped GDI objects of one table composition (fonts, memory DCs, temporary
// bitmaps). Each is made by its guard and deleted with it; the guards count
// the objects that are alive, so that a test can see that compositions leave
// none behind (the system's own handle count is not available everywhere).
// An object counts as gone only when its deletion succeeded: one still
// selected into a DC stays counted.
//
// Threads: the user-interface thread.
#pragma once

#include "Bitmap.h"
#include "DC.h"
#include "Font.h"

#include <string>

// Objects made by the guards below and not yet deleted.
int TableGdiLive();

class CTableFontGuard {
public:
    // "Face" height pixels high, weight, GB2312, antialiased, swiss family.
    CTableFontGuard(const std::string& face, int height, int weight);
    ~CTableFontGuard();
    CTableFontGuard(const CTableFontGuard&) = delete;
    CTableFontGuard& operator=(const CTableFontGuard&) = delete;
    CFont& Font() { return m_font; }

private:
    CFont m_font;
};

class CTableBitmapGuard {
public:
    CTableBitmapGuard(CDC& like, int width, int height);
    ~CTableBitmapGuard();
    CTableBitmapGuard(const CTableBitmapGuard&) = delete;
    CTableBitmapGuard& operator=(const CTableBitmapGuard&) = delete;
    CBitmap& Bitmap() { return m_bitmap; }

private:
    CBitmap m_bitmap;
};

class CTableMemoryDCGuard {
public:
    explicit CTableMemoryDCGuard(CDC& like);
    ~CTableMemoryDCGuard();
    CTableMemoryDCGuard(const CTableMemoryDCGuard&) = delete;
    CTableMemoryDCGuard& operator=(const CTableMemoryDCGuard&) = delete;
    CDC& DC() { return m_dc; }

private:
    CDC m_dc;
};
