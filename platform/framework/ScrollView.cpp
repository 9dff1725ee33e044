/*
 * Scrolls a view by shifting its pixels and child windows. The position is kept in the window's
 * scroll bars, not in a member, and GetScrollPosition reads it back. For bar messages ScrollBy
 * computes a target and MoveTo clamps, stores and applies it; the wheel and ScrollToPosition go to
 * MoveTo directly. UpdateBars refits the ranges when the window or the content sizes change.
 */
#include "ScrollView.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_MESSAGE(WM_VSCROLL, &CScrollView::OnVScroll)
ON_MESSAGE(WM_HSCROLL, &CScrollView::OnHScroll)
ON_MESSAGE(WM_MOUSEWHEEL, &CScrollView::OnMouseWheel)
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
    m_total = CSize(std::max<LONG>(0, total.cx), std::max<LONG>(0, total.cy));
    m_page = CSize(page.cx, page.cy);
    m_line = CSize(line.cx, line.cy);
    // Before the window exists the sizes are only stored; OnSize applies them later.
    if (m_hWnd) UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const {
    if (!m_hWnd) return CPoint(0, 0);
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

void CScrollView::UpdateBars() {
    CRect client;
    GetClientRect(&client);
    // Read before the loop, because SetScrollInfo overwrites the position.
    const CPoint old = GetScrollPosition();
    const int sizes[2] = {static_cast<int>(m_total.cx), static_cast<int>(m_total.cy)};
    const int pages[2] = {m_page.cx ? static_cast<int>(m_page.cx) : client.Width(),
                          m_page.cy ? static_cast<int>(m_page.cy) : client.Height()};
    const int bars[2] = {SB_HORZ, SB_VERT};
    int wanted[2] = {old.x, old.y};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS};
        const bool scrolls = sizes[i] > pages[i];
        info.nMin = 0;
        // nMax is inclusive, hence the -1. With size 1000 and page 300 it is 999, and the highest
        // position is 700, the same limit the clamp below uses.
        info.nMax = scrolls ? sizes[i] - 1 : 0;
        info.nPage = scrolls ? static_cast<UINT>(pages[i]) : 0;
        wanted[i] = scrolls ? std::clamp(wanted[i], 0, sizes[i] - pages[i]) : 0;
        info.nPos = wanted[i];
        ::SetScrollInfo(m_hWnd, bars[i], &info, TRUE);
        ::ShowScrollBar(m_hWnd, bars[i], scrolls);
    }
    // Content and children follow a position that the new range moved.
    if (wanted[0] != old.x || wanted[1] != old.y) {
        ::ScrollWindowEx(m_hWnd, old.x - wanted[0], old.y - wanted[1], nullptr, nullptr, nullptr,
                         nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    }
}

// Content moves opposite to the position: going from y 100 to 140 scrolls the pixels by -40,
// upwards.
void CScrollView::MoveTo(int x, int y) {
    const CPoint old = GetScrollPosition();
    CRect client;
    GetClientRect(&client);
    // The floor of 0 keeps the clamp's bounds in order when the content is smaller than the client
    // area.
    const int maxX = std::max(0, static_cast<int>(m_total.cx) - client.Width());
    const int maxY = std::max(0, static_cast<int>(m_total.cy) - client.Height());
    x = std::clamp(x, 0, maxX);
    y = std::clamp(y, 0, maxY);
    if (x == old.x && y == old.y) return;
    ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
    ::ScrollWindowEx(m_hWnd, old.x - x, old.y - y, nullptr, nullptr, nullptr, nullptr,
                     SW_SCROLLCHILDREN | SW_INVALIDATE);
    // Paints the uncovered strip at once instead of waiting for the queue to empty, so content
    // keeps up with a dragged thumb.
    UpdateWindow();
}

void CScrollView::ScrollToPosition(POINT point) {
    if (m_hWnd) MoveTo(point.x, point.y);
}

// Returns an unclamped target and moves nothing. SB_BOTTOM, for one, answers the full total, which
// MoveTo cuts back to the last reachable position.
int CScrollView::ScrollBy(int bar, int code, int thumb) {
    CRect client;
    GetClientRect(&client);
    const bool vertical = bar == SB_VERT;
    const int pos = ::GetScrollPos(m_hWnd, bar);
    const int line = vertical ? (m_line.cy ? static_cast<int>(m_line.cy) : kLineStep)
                              : (m_line.cx ? static_cast<int>(m_line.cx) : kLineStep);
    const int page = vertical ? (m_page.cy ? static_cast<int>(m_page.cy) : client.Height())
                              : (m_page.cx ? static_cast<int>(m_page.cx) : client.Width());
    const int total = vertical ? static_cast<int>(m_total.cy) : static_cast<int>(m_total.cx);
    // The horizontal codes (SB_LINELEFT, SB_LEFT and so on) have the same values as the vertical
    // ones, so one switch serves both bars.
    switch (code) {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return total;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return thumb;
    // SB_ENDSCROLL lands here; the unchanged position makes MoveTo return early.
    default:
        return pos;
    }
}

LRESULT CScrollView::OnVScroll(WPARAM wParam, LPARAM) {
    int thumb = 0;
    // The track position is read as 32 bits, since the message itself carries only 16 and would
    // wrap on tall content.
    SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
    if (::GetScrollInfo(m_hWnd, SB_VERT, &info)) thumb = info.nTrackPos;
    MoveTo(GetScrollPosition().x, ScrollBy(SB_VERT, LOWORD(wParam), thumb));
    return 0;
}

LRESULT CScrollView::OnHScroll(WPARAM wParam, LPARAM) {
    int thumb = 0;
    SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
    if (::GetScrollInfo(m_hWnd, SB_HORZ, &info)) thumb = info.nTrackPos;
    MoveTo(ScrollBy(SB_HORZ, LOWORD(wParam), thumb), GetScrollPosition().y);
    return 0;
}

LRESULT CScrollView::OnMouseWheel(WPARAM wParam, LPARAM) {
    // The cast keeps the sign of the wheel delta. Parts of a notch add up across messages: with a
    // WHEEL_DELTA of 120, three deltas of 40 scroll once, and 150 scrolls one notch and leaves 30.
    m_wheelRest += static_cast<short>(HIWORD(wParam));
    const int notches = m_wheelRest / WHEEL_DELTA;
    m_wheelRest -= notches * WHEEL_DELTA;
    if (notches) {
        const int line = m_line.cy ? static_cast<int>(m_line.cy) : kLineStep;
        const CPoint pos = GetScrollPosition();
        // A positive delta means the wheel turned forward, so the position falls. One notch is
        // three lines, 60 pixels at the default step.
        MoveTo(pos.x, pos.y - notches * 3 * line);
    }
    return 0;
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    UpdateBars();
}
