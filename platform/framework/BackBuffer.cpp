#include "BackBuffer.h"

CDC& CBackBuffer::Prepare(CDC& target, CSize size) {
    if (!m_dc.m_hDC) m_dc.CreateCompatibleDC(&target);
    if (!m_bitmap.m_hObject || size != m_size) {
        m_selection.reset();
        m_bitmap.CreateCompatibleBitmap(&target, size.cx > 0 ? size.cx : 1,
                                        size.cy > 0 ? size.cy : 1);
        m_selection.emplace(m_dc, m_bitmap);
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
