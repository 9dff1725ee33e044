/*
 * Keeps one memory DC and one bitmap between paints and remakes the bitmap when the requested size
 * changes. Present works only after one of the Prepare calls has made a bitmap.
 */
#include "BackBuffer.h"

#include "DibPixels.h"

CDC& CBackBuffer::Prepare(CDC& target, CSize size) {
    return Make(target, size, false);
}

CDC& CBackBuffer::PrepareSection(CDC& target, CSize size) {
    return Make(target, size, true);
}

CDC& CBackBuffer::Make(CDC& target, CSize size, bool section) {
    if (!m_dc.m_hDC) m_dc.CreateCompatibleDC(&target);
    if (!m_bitmap.m_hObject || size != m_size) {
        // GDI does not delete a bitmap that is selected into a DC, so the old one is deselected
        // before it is replaced.
        m_selection.reset();
        const int w = size.cx > 0 ? size.cx : 1, h = size.cy > 0 ? size.cy : 1;
        if (section) {
            const BITMAPINFO info = loom::TopDownDib32(w, h);
            void* bits = nullptr;
            m_bitmap.Attach(
                ::CreateDIBSection(target.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        } else {
            m_bitmap.CreateCompatibleBitmap(&target, w, h);
        }
        m_selection.emplace(m_dc, m_bitmap);
        // Keeps the size as requested, not the 1-pixel minimum, so repeated empty requests match.
        m_size = size;
        ++m_allocations;
    }
    return m_dc;
}

BOOL CBackBuffer::Present(CDC& target, const RECT& rect) {
    if (!m_bitmap.m_hObject) return FALSE;
    CRect part(rect);
    part.IntersectRect(part, CRect(0, 0, m_size.cx, m_size.cy));
    if (part.IsRectEmpty()) return TRUE;
    return target.BitBlt(part.left, part.top, part.Width(), part.Height(), &m_dc, part.left,
                         part.top, SRCCOPY);
}
