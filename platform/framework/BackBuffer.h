// CBackBuffer: an off-screen picture that a window keeps for its life, so
// that it paints without flicker and without making GDI objects on every
// paint.
//
// It holds one memory DC and one bitmap compatible with the target DC; the
// bitmap stays selected into the memory DC while the buffer lives and is
// made again only when the size asked for changes. Paint into the DC that
// Prepare returns, then copy the part that changed:
//
//   void CTableWnd::OnPaint() {
//       CPaintDC dc(this);
//       CRect client;
//       GetClientRect(&client);
//       CDC& back = m_back.Prepare(dc, client.Size());
//       ... draw into back ...
//       m_back.Present(dc, dc.m_ps.rcPaint);
//   }
//
// Threads: the thread that paints the window.
#pragma once

#include "Bitmap.h"
#include "DC.h"
#include "Geometry.h"
#include "LoomframeApi.h"
#include "SelectGuard.h"

#include <optional>

class LOOMFRAME_API CBackBuffer {
public:
    CBackBuffer() = default;
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // The buffer's DC, of exactly size, its bitmap compatible with target.
    // The content survives while the size stays the same.
    CDC& Prepare(CDC& target, CSize size);
    // The same with a 32-bit top-down DIB section as the bitmap, whose
    // pixels the image kit blends into directly (CxImage::Draw).
    CDC& PrepareSection(CDC& target, CSize size);
    // Copies rect of the buffer to the same place on target (clipped to the
    // buffer). FALSE when there is no buffer yet.
    BOOL Present(CDC& target, const RECT& rect);

    CDC& GetDC() { return m_dc; }
    CSize GetSize() const { return m_size; }
    // The bitmap now held (for checks; stays the same while the size does).
    HBITMAP GetBitmap() const { return m_bitmap; }
    // How many bitmaps the buffer has made over its life.
    int GetAllocations() const { return m_allocations; }

private:
    CDC& Make(CDC& target, CSize size, bool section);

    // Declared in this order so that the selection goes first, then the
    // bitmap, then the DC.
    CDC m_dc;
    CBitmap m_bitmap;
    std::optional<CSelectGuard> m_selection;
    CSize m_size;
    int m_allocations = 0;
};
