// CTableBackBuffer: the table's kept off-screen picture (the composed scene
// and the desk under it), made once per size and kept for the window's life.
// By default it is a 32-bit top-down DIB section, so that the image kit
// blends pictures straight into its pixels (see CxImage::Draw); made with
// compatible = true it is a bitmap compatible with the target DC instead,
// drawn into through AlphaBlend (the composition benchmark's reference and
// the tests that compare the two).
//
// Threads: the user-interface thread.
#pragma once

#include "Bitmap.h"
#include "DC.h"
#include "Geometry.h"
#include "SelectGuard.h"

#include <optional>

class CTableBackBuffer {
public:
    explicit CTableBackBuffer(bool compatible = false) : m_compatible(compatible) {}
    CTableBackBuffer(const CTableBackBuffer&) = delete;
    CTableBackBuffer& operator=(const CTableBackBuffer&) = delete;

    // The buffer's DC, of exactly size. The content survives while the size
    // stays the same.
    CDC& Prepare(CDC& target, CSize size);
    // Copies rect of the buffer to the same place on target (clipped to the
    // buffer). FALSE when there is no buffer yet.
    BOOL Present(CDC& target, const RECT& rect);

    CDC& GetDC() { return m_dc; }
    CSize GetSize() const { return m_size; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    // How many bitmaps the buffer has made over its life.
    int GetAllocations() const { return m_allocations; }

private:
    bool m_compatible;
    // Declared in this order so that the selection goes first, then the
    // bitmap, then the DC.
    CDC m_dc;
    CBitmap m_bitmap;
    std::optional<CSelectGuard> m_selection;
    CSize m_size;
    int m_allocations = 0;
};
