/*
 * Draws a vertical scroll bar from images for a list control, which keeps the real scroll position
 * and range. Arrow and track clicks become WM_VSCROLL messages to the list, after which the thumb
 * is read back from it; a drag instead moves the thumb first and scrolls the list to match. The
 * list and images must be set before the thumb can move. Drawing and hit testing each work out the
 * piece positions from the image heights, so a change of layout has to be made in both.
 */
#include "SkinVerticleScrollbar.h"

#include "BackBuffer.h"
#include "ClientDC.h"
#include "CxImage.h"
#include "PaintDC.h"
#include "SkinPieces.h"

using skin::Height;
using skin::Width;

namespace {
const UINT_PTR kRepeatTimer = 1;
const UINT_PTR kDelayTimer = 2;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSkinVerticleScrollbar, CStatic)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

CSkinVerticleScrollbar::CSkinVerticleScrollbar() = default;
CSkinVerticleScrollbar::~CSkinVerticleScrollbar() = default;

void CSkinVerticleScrollbar::SetImages(CxImage* top, CxImage* up, CxImage* track, CxImage* down,
                                       CxImage* bottom, CxImage* thumb) {
    m_pTop = top;
    m_pUp = up;
    m_pTrack = track;
    m_pDown = down;
    m_pBottom = bottom;
    m_pThumb = thumb;
}

int CSkinVerticleScrollbar::ThumbWidth() const {
    return Width(m_pThumb);
}

int CSkinVerticleScrollbar::ClientHeight() {
    CRect client;
    GetClientRect(&client);
    return client.Height();
}

// Both caps always take up room here. With a client height of 200, a thumb of 20, arrows of 16 and
// caps of 4, the span is 200 - 20 - 32 - 8 + 2 = 142; a scroll limit of 71 gives 2 pixels per
// unit.
double CSkinVerticleScrollbar::ComputePixelsPerUnit() {
    const int span = ClientHeight() - Height(m_pThumb) - Height(m_pUp) - Height(m_pDown) -
                     Height(m_pTop) - Height(m_pBottom) + 2;
    return skin::PixelsPerUnit(span, m_pList ? m_pList->GetScrollLimit(SB_VERT) : 0);
}

void CSkinVerticleScrollbar::UpdateThumbPosition() {
    // A drag in progress keeps the thumb where the mouse put it, so refreshes are ignored until
    // the button is released.
    if (m_bDragging || !m_pThumb || !m_pList || !m_hWnd) return;
    m_dbThumbInterval = ComputePixelsPerUnit();
    // With a top cap of 4, an up arrow of 16 and 2 pixels per unit, position 10 gives 16 + 4 + 20
    // - 1 = 39.
    m_nThumbTop = Height(m_pUp) + Height(m_pTop) +
                  skin::ThumbOffset(m_dbThumbInterval, m_pList->GetScrollPos(SB_VERT)) - 1;
    LimitThumb();
    Draw();
}

void CSkinVerticleScrollbar::LimitThumb() {
    const int H = ClientHeight();
    // Allows one pixel of overlap with each arrow, which is where the 2 in the span comes from: in
    // the example above the limits are 19 and 161, 142 apart. Should the window be too short for
    // its pieces, the lower limit wins and the thumb stays under the up arrow.
    m_nThumbTop = skin::Clamp(m_nThumbTop, Height(m_pTop) + Height(m_pUp) - 1,
                              H - Height(m_pBottom) - Height(m_pDown) - Height(m_pThumb) + 1);
}

void CSkinVerticleScrollbar::Draw() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    HDC mem = m_back.Prepare(dc, client.Size()).GetSafeHdc();
    // Areas the images leave bare take the list's background colour, or black before a list is
    // set.
    const COLORREF background = m_pList ? m_pList->GetBkColor() : 0;
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(mem, &client, brush);
    ::DeleteObject(brush);
    const int H = client.Height();
    const int downTop = H - Height(m_pBottom) - Height(m_pDown);
    skin::Draw(m_pTop, mem, 0, 0);
    skin::Draw(m_pUp, mem, 0, Height(m_pTop));
    const int trackTop = Height(m_pTop) + Height(m_pUp);
    skin::StretchFirstRow(m_pTrack, mem, 0, trackTop, Width(m_pTrack), downTop - trackTop);
    skin::Draw(m_pDown, mem, 0, downTop);
    skin::Draw(m_pBottom, mem, 1, H - Height(m_pBottom));
    // Drawn after the arrows it may overlap, and omitted when the list has nothing to scroll.
    if (m_pList && m_pList->GetScrollLimit(SB_VERT) != 0) skin::Draw(m_pThumb, mem, 0, m_nThumbTop);
    m_back.Present(dc, client);
}

void CSkinVerticleScrollbar::OnPaint() {
    // Needed although unused: it validates the window, and without that WM_PAINT would be sent
    // again and again.
    CPaintDC dc(this);
    Draw();
}

// SendMessage returns after the list has handled the scroll, so the refresh that follows reads the
// new position.
void CSkinVerticleScrollbar::Scroll(UINT code) {
    if (m_pList) m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    UpdateThumbPosition();
}

void CSkinVerticleScrollbar::OnLButtonDown(UINT, CPoint point) {
    ::SetCapture(m_hWnd);
    const int H = ClientHeight();
    const CRect thumb(0, m_nThumbTop, Width(m_pThumb), m_nThumbTop + Height(m_pThumb));
    const CRect down(0, H - Height(m_pBottom) - Height(m_pDown), Width(m_pDown),
                     H - Height(m_pBottom));
    const CRect up(0, Height(m_pTop), Width(m_pUp), Height(m_pTop) + Height(m_pUp));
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

void CSkinVerticleScrollbar::OnTimer(UINT_PTR id) {
    if (id == kDelayTimer) {
        // The delay timer runs once and hands over to the faster repeat timer, which goes on until
        // the button is released.
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, 50);
        return;
    }
    if (id != kRepeatTimer) return;
    if (m_bMouseDownArrowDown) Scroll(SB_LINEDOWN);
    if (m_bMouseDownArrowUp) Scroll(SB_LINEUP);
}

void CSkinVerticleScrollbar::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging || !m_pList) return;
    m_nThumbTop = point.y - Height(m_pThumb) / 2;
    m_dbThumbInterval = ComputePixelsPerUnit();
    // Taken before the thumb is limited. Above the track the offset is negative, which PositionAt
    // turns into 0, the first position.
    const int target =
        skin::PositionAt(m_nThumbTop - Height(m_pTop) - Height(m_pUp) + 1, m_dbThumbInterval);
    CRect row(0, 0, 0, 0);
    m_pList->GetItemRect(0, &row, LVIR_BOUNDS);
    // The list scrolls by pixels while its position counts rows, hence the row height: going from
    // position 10 to 14 with rows 18 high scrolls 72 pixels. The rectangle starts out as zeros, so
    // with no row 0 to measure the amount is 0.
    m_pList->Scroll(0, row.Height() * (target - m_pList->GetScrollPos(SB_VERT)));
    LimitThumb();
    Draw();
}

void CSkinVerticleScrollbar::OnLButtonUp(UINT, CPoint point) {
    const bool wasDragging = m_bDragging;
    // Must precede UpdateThumbPosition, which returns early during a drag; the thumb then snaps to
    // the list's real position.
    m_bDragging = false;
    UpdateThumbPosition();
    KillTimer(kDelayTimer);
    KillTimer(kRepeatTimer);
    ::ReleaseCapture();
    const int H = ClientHeight();
    const CRect up(0, Height(m_pTop), Width(m_pUp), Height(m_pTop) + Height(m_pUp));
    const int downTop = H - Height(m_pBottom) - Height(m_pDown);
    const CRect down(0, downTop, Width(m_pDown), H - Height(m_pBottom));
    const CRect thumb(0, m_nThumbTop, Width(m_pThumb), m_nThumbTop + Height(m_pThumb));
    bool arrow = false;
    if (up.PtInRect(point) && m_bMouseDownArrowUp) {
        Scroll(SB_LINEUP);
        arrow = true;
    } else if (down.PtInRect(point) && m_bMouseDownArrowDown) {
        Scroll(SB_LINEDOWN);
        arrow = true;
    }
    // A page scroll needs a release on the bare track: not after an arrow click, not on the thumb
    // and not at the end of a drag. Which side of the thumb's top edge the point lies on decides
    // the direction.
    if (!arrow && !thumb.PtInRect(point) && !wasDragging) {
        if (point.y > m_nThumbTop && point.y < downTop)
            Scroll(SB_PAGEDOWN);
        else if (point.y <= m_nThumbTop && point.y > Height(m_pBottom) + Height(m_pDown))
            Scroll(SB_PAGEUP);
    }
    // Cleared last, since the arrow tests above depend on them.
    m_bMouseDownArrowUp = false;
    m_bMouseDownArrowDown = false;
}
