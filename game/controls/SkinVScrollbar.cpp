/*
 * Draws a vertical scroll bar from images and turns mouse input into line scrolling of a rich edit
 * control. The control holds the real position: the thumb is recomputed from its first visible
 * line, and input scrolls the control before the thumb is refreshed. During a drag this reverses,
 * and the mouse sets the thumb while the control follows. SetImages and SetControl must both have
 * been called before the thumb can move. Painting goes through a back buffer and can happen at any
 * time, not just on WM_PAINT.
 */
#include "SkinVScrollbar.h"

#include "ClientDC.h"
#include "CxImage.h"
#include "PaintDC.h"
#include "SkinPieces.h"
#include "SkinRichEditCtrl.h"

using skin::Height;
using skin::Width;

namespace {
const UINT_PTR kRepeatTimer = 1;
const UINT_PTR kDelayTimer = 2;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSkinVScrollbar, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

CSkinVScrollbar::CSkinVScrollbar() = default;
CSkinVScrollbar::~CSkinVScrollbar() = default;

void CSkinVScrollbar::SetImages(CxImage* top, CxImage* up, CxImage* track, CxImage* down,
                                CxImage* bottom, CxImage* thumb) {
    m_pTop = top; // kept, never drawn
    m_pUp = up;
    m_pTrack = track;
    m_pDown = down;
    m_pBottom = bottom;
    m_pThumb = thumb;
}

int CSkinVScrollbar::OnCreate(LPCREATESTRUCT cs) {
    return CStatic::OnCreate(cs);
}

int CSkinVScrollbar::ThumbWidth() const {
    return Width(m_pThumb);
}

int CSkinVScrollbar::ClientHeight() {
    CRect client;
    GetClientRect(&client);
    return client.Height();
}

// The corner below the down arrow exists just when a horizontal bar does, so the geometry here
// changes once that bar is created.
int CSkinVScrollbar::CapHeight() {
    return m_pCtrl && m_pCtrl->HasHorizontalBar() ? Height(m_pBottom) : 0;
}

int CSkinVScrollbar::DownTop() {
    return ClientHeight() - Height(m_pDown) - CapHeight();
}

// The 2 extra pixels let the thumb overlap each arrow by one, matching the limits in LimitThumb.
// With a client height of 200, a thumb of 20, arrows of 16 and no cap, the span is 200 - 20 - 16 -
// 16 + 2 = 150; a last-page line of 50 then gives 3 pixels per line.
double CSkinVScrollbar::ComputePixelsPerLine() {
    const int span =
        ClientHeight() - Height(m_pThumb) - Height(m_pUp) - Height(m_pDown) + 2 - CapHeight();
    return skin::PixelsPerUnit(span, m_pCtrl ? m_pCtrl->GetLastPageLine() : 0);
}

void CSkinVScrollbar::UpdateThumbPosition() {
    // While dragging, the mouse owns the thumb. Without this test, scroll notifications caused by
    // the drag itself would pull the thumb back to whole-line positions.
    if (m_bDragging || !m_pThumb || !m_pCtrl || !m_hWnd) return;
    m_dbThumbInterval = ComputePixelsPerLine();
    m_nThumbTop =
        Height(m_pUp) + skin::ThumbOffset(m_dbThumbInterval, m_pCtrl->GetFirstVisibleLine()) - 1;
    LimitThumb();
    Draw();
}

void CSkinVScrollbar::LimitThumb() {
    m_nThumbTop = skin::Clamp(m_nThumbTop, Height(m_pUp) - 1, DownTop() - Height(m_pThumb) + 1);
}

void CSkinVScrollbar::Draw() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    HDC mem = m_back.Prepare(dc, client.Size()).GetSafeHdc();
    ::FillRect(mem, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const int d = DownTop();
    skin::Draw(m_pUp, mem, 0, 0);
    // The track is stretched over d pixels from below the up arrow, so it runs on past the down
    // arrow's top. The down arrow has to be drawn after it.
    skin::StretchFirstRow(m_pTrack, mem, 0, Height(m_pUp), Width(m_pTrack), d);
    skin::Draw(m_pDown, mem, 0, d);
    if (CapHeight() > 0) skin::Draw(m_pBottom, mem, 1, d + Height(m_pDown));
    // Drawn last because it may overlap an arrow by a pixel, and left out when all the text fits.
    if (m_pCtrl && m_pCtrl->GetLastPageLine() > 0) skin::Draw(m_pThumb, mem, 0, m_nThumbTop);
    m_back.Present(dc, client);
}

void CSkinVScrollbar::OnPaint() {
    // Constructing the paint DC validates the window, even though Draw paints through a DC of its
    // own; without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    Draw();
}

void CSkinVScrollbar::ScrollLines(int lines) {
    if (m_pCtrl && lines != 0) m_pCtrl->LineScroll(lines);
    UpdateThumbPosition();
}

// Measures in pixels rather than counting lines, so lines of different heights still make a proper
// page. The caller must have checked m_pCtrl.
int CSkinVScrollbar::LineAPageAway(int direction) {
    const int first = m_pCtrl->GetFirstVisibleLine();
    CRect format;
    m_pCtrl->GetRect(&format);
    CPoint at = m_pCtrl->PosFromChar(m_pCtrl->LineIndex(first));
    at.y += direction * format.Height();
    return static_cast<int>(m_pCtrl->LineFromChar(m_pCtrl->CharFromPos(at)));
}

void CSkinVScrollbar::PageUp() {
    if (!m_pCtrl) return;
    const int first = m_pCtrl->GetFirstVisibleLine();
    const int line = LineAPageAway(-1);
    if (line < first) ScrollLines(line - first);
}

void CSkinVScrollbar::PageDown() {
    if (!m_pCtrl) return;
    const int first = m_pCtrl->GetFirstVisibleLine();
    int lines = LineAPageAway(1) - first;
    const int room = m_pCtrl->GetLastPageLine() - first;
    if (lines > room) lines = room;
    if (lines > 0) m_pCtrl->LineScroll(lines);
    UpdateThumbPosition();
}

void CSkinVScrollbar::OnLButtonDown(UINT, CPoint point) {
    ::SetCapture(m_hWnd);
    const int d = DownTop();
    const CRect thumb(0, m_nThumbTop, Width(m_pThumb), m_nThumbTop + Height(m_pThumb));
    const CRect down(0, d, Width(m_pDown), d + Height(m_pDown));
    const CRect up(0, 0, Width(m_pUp), Height(m_pUp));
    if (thumb.PtInRect(point)) m_bDragging = true;
    if (down.PtInRect(point)) {
        m_bMouseDownArrowDown = true;
        SetTimer(kDelayTimer, 250);
    }
    if (up.PtInRect(point)) {
        m_bMouseDownArrowUp = true;
        SetTimer(kDelayTimer, 250);
    }
}

void CSkinVScrollbar::OnTimer(UINT_PTR id) {
    if (id == kDelayTimer) {
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, 50);
        return;
    }
    if (id != kRepeatTimer) return;
    if (m_bMouseDownArrowDown) ScrollLines(1);
    if (m_bMouseDownArrowUp) ScrollLines(-1);
}

void CSkinVScrollbar::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging || !m_pCtrl) return;
    m_nThumbTop = point.y - Height(m_pThumb) / 2;
    // Limited before the position is computed, so dragging past either end stays within the track.
    LimitThumb();
    m_dbThumbInterval = ComputePixelsPerLine();
    const int target = skin::PositionAt(m_nThumbTop - Height(m_pUp) + 1, m_dbThumbInterval);
    const int first = m_pCtrl->GetFirstVisibleLine();
    if (target != first) m_pCtrl->LineScroll(target - first);
    Draw();
}

void CSkinVScrollbar::OnLButtonUp(UINT, CPoint point) {
    const bool wasDragging = m_bDragging;
    // Cleared before UpdateThumbPosition, which does nothing during a drag; the thumb then settles
    // on the line actually shown. The old value is kept so that ending a drag off the thumb does
    // not also scroll a page.
    m_bDragging = false;
    UpdateThumbPosition();
    KillTimer(kDelayTimer);
    KillTimer(kRepeatTimer);
    ::ReleaseCapture();
    const int d = DownTop();
    const CRect up(0, 0, Width(m_pUp), Height(m_pUp));
    const CRect down(0, d, Width(m_pDown), d + Height(m_pDown));
    const CRect thumb(0, m_nThumbTop, Width(m_pThumb), m_nThumbTop + Height(m_pThumb));
    bool arrow = false;
    // The arrow must have been pressed as well as released on, so a press elsewhere that slides
    // onto it does not scroll a line.
    if (up.PtInRect(point) && m_bMouseDownArrowUp) {
        ScrollLines(-1);
        arrow = true;
    } else if (down.PtInRect(point) && m_bMouseDownArrowDown) {
        ScrollLines(1);
        arrow = true;
    }
    if (!arrow && !thumb.PtInRect(point) && !wasDragging) {
        if (point.y > m_nThumbTop && point.y < d)
            PageDown();
        else if (point.y <= m_nThumbTop && point.y > Height(m_pDown) + CapHeight())
            PageUp();
    }
    m_bMouseDownArrowUp = false;
    m_bMouseDownArrowDown = false;
}
