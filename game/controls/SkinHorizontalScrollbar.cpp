/*
 * Draws a horizontal scroll bar from images and turns mouse input into scrolling of its target.
 * The target is reached only through ScrollLimit, ScrollPosition, SendScroll and DragTo, which a
 * derived bar overrides to serve another control. UpdateThumbPosition reads the target's position
 * back and redraws, so it has to be called whenever the target scrolls by other means. Button
 * presses only record what was hit; the steps come from the timers and from the release.
 */
#include "SkinHorizontalScrollbar.h"

#include "ClientDC.h"
#include "CxImage.h"
#include "PaintDC.h"
#include "SkinPieces.h"

using skin::Height;
using skin::Width;

namespace {
// Holding an arrow uses two timers: a single wait of 250 ms, then a repeat every 50 ms, so the
// first repeated step comes after about 300 ms.
const UINT_PTR kRepeatTimer = 1;
const UINT_PTR kDelayTimer = 2;
// The arrows answer a release a little below their picture as well.
const int kReleaseSlack = 8;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CSkinHorizontalScrollbar, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()
// clang-format on

CSkinHorizontalScrollbar::CSkinHorizontalScrollbar() = default;
CSkinHorizontalScrollbar::~CSkinHorizontalScrollbar() = default;

// The images are borrowed, not owned, and must outlive the bar. Until a left image is set,
// UpdateThumbPosition does nothing.
void CSkinHorizontalScrollbar::SetImages(CxImage* left, CxImage* track, CxImage* right,
                                         CxImage* thumb) {
    m_pLeft = left;
    m_pTrack = track;
    m_pRight = right;
    m_pThumb = thumb;
}

int CSkinHorizontalScrollbar::ThumbHeight() const {
    return Height(m_pThumb);
}

int CSkinHorizontalScrollbar::ClientWidth() {
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

double CSkinHorizontalScrollbar::ComputePixelsPerUnit() {
    // A bar narrower than its pieces has no track: the span is 0, not a
    // wrapped-around huge number.
    const int span = ClientWidth() - Width(m_pLeft) - Width(m_pRight) - Width(m_pThumb) + 3;
    return skin::PixelsPerUnit(span, ScrollLimit());
}

void CSkinHorizontalScrollbar::UpdateThumbPosition() {
    // During a drag the thumb follows the mouse; a repaint of the list, which also ends up here,
    // must not pull it away.
    if (m_bDragging || !m_pLeft || !m_hWnd) return;
    m_dbThumbInterval = ComputePixelsPerUnit();
    const int position = ScrollPosition();
    const double p = m_dbThumbInterval * position;
    const int whole = skin::ThumbOffset(m_dbThumbInterval, position);
    m_dbThumbRemainder = p - whole;
    m_nThumbLeft = Width(m_pThumb) + whole - 1;
    LimitThumb();
    Draw();
}

// Keeps the thumb between the arrows with one pixel of overlap at either end. With a client width
// of 200, arrows of 16 and a thumb of 20, the left edge stays within 15 to 165.
void CSkinHorizontalScrollbar::LimitThumb() {
    m_nThumbLeft = skin::Clamp(m_nThumbLeft, Width(m_pLeft) - 1,
                               ClientWidth() - Width(m_pRight) - Width(m_pThumb) + 1);
}

// Paints at once through a client DC, so a thumb change shows without waiting for WM_PAINT. The
// thumb goes on last, over the track.
void CSkinHorizontalScrollbar::Draw() {
    if (!m_hWnd) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    HDC mem = m_back.Prepare(dc, client.Size()).GetSafeHdc();
    HBRUSH brush = ::CreateSolidBrush(m_pList ? m_pList->GetBkColor() : 0);
    ::FillRect(mem, &client, brush);
    ::DeleteObject(brush);
    const int W = client.Width();
    skin::Draw(m_pLeft, mem, 0, 0);
    skin::StretchFirstColumn(m_pTrack, mem, Width(m_pLeft), 0, W - Width(m_pRight),
                             Height(m_pTrack));
    skin::Draw(m_pRight, mem, W - Width(m_pRight), 0);
    // With nothing to scroll, the bar shows no thumb.
    if (ScrollLimit() != 0) skin::Draw(m_pThumb, mem, m_nThumbLeft, 0);
    m_back.Present(dc, client);
}

void CSkinHorizontalScrollbar::OnPaint() {
    // Constructing the paint DC validates the update region; without it Windows would go on
    // sending WM_PAINT. The drawing itself uses Draw's own DC.
    CPaintDC dc(this);
    Draw();
}

BOOL CSkinHorizontalScrollbar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

int CSkinHorizontalScrollbar::ScrollLimit() {
    return m_pList ? m_pList->GetScrollLimit(SB_HORZ) : 0;
}

int CSkinHorizontalScrollbar::ScrollPosition() {
    return m_pList ? m_pList->GetScrollPos(SB_HORZ) : 0;
}

void CSkinHorizontalScrollbar::SendScroll(UINT code) {
    if (m_pList) m_pList->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), 0);
}

void CSkinHorizontalScrollbar::DragTo(int target) {
    // The list scrolls by a distance, not to a place: a target of 120 from position 100 gives 20.
    if (m_pList) m_pList->Scroll(target - ScrollPosition(), 0);
}

// The message goes out first, so that the position read back for the thumb is already the new one.
void CSkinHorizontalScrollbar::Scroll(UINT code) {
    SendScroll(code);
    UpdateThumbPosition();
}

// The capture brings the release here even when the mouse has left the bar; otherwise a drag or a
// repeating arrow would not end. No step is taken yet: a short click scrolls once, on release.
void CSkinHorizontalScrollbar::OnLButtonDown(UINT, CPoint point) {
    ::SetCapture(m_hWnd);
    const int W = ClientWidth();
    const CRect thumb(m_nThumbLeft, 0, m_nThumbLeft + Width(m_pThumb), Height(m_pThumb));
    const CRect right(W - Width(m_pRight), 0, W, Height(m_pRight));
    const CRect left(0, 0, Width(m_pLeft), Height(m_pLeft));
    if (thumb.PtInRect(point)) m_bDragging = true;
    if (right.PtInRect(point)) {
        m_bMouseDownArrowRight = true;
        SetTimer(kDelayTimer, 250);
    }
    if (left.PtInRect(point)) {
        m_bMouseDownArrowLeft = true;
        SetTimer(kDelayTimer, 250);
    }
}

void CSkinHorizontalScrollbar::OnTimer(UINT_PTR id) {
    if (id == kDelayTimer) {
        // Stopping the delay timer makes it fire once; from here the repeat timer takes over.
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, 50);
        return;
    }
    if (id != kRepeatTimer) return;
    if (m_bMouseDownArrowRight) Scroll(SB_LINERIGHT);
    if (m_bMouseDownArrowLeft) Scroll(SB_LINELEFT);
}

void CSkinHorizontalScrollbar::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging) return;
    m_bDragMoved = true;
    // Centres the thumb under the pointer. The target is computed from this raw position, and only
    // afterwards is the thumb limited for drawing.
    m_nThumbLeft = point.x - Width(m_pThumb) / 2;
    m_dbThumbInterval = ComputePixelsPerUnit();
    const int target = skin::PositionAt(m_nThumbLeft - Width(m_pThumb) - 1, m_dbThumbInterval);
    if (m_nThumbLeft > Width(m_pLeft)) DragTo(target);
    LimitThumb();
    Draw();
}

void CSkinHorizontalScrollbar::OnLButtonUp(UINT, CPoint point) {
    const bool wasDragging = m_bDragging;
    // Must be cleared before UpdateThumbPosition, which returns early while dragging. The saved
    // copy keeps the end of a drag from counting as a page click.
    m_bDragging = false;
    UpdateThumbPosition();
    KillTimer(kDelayTimer);
    KillTimer(kRepeatTimer);
    ::ReleaseCapture();
    const int W = ClientWidth();
    const CRect left(0, 0, Width(m_pLeft), Height(m_pLeft) + kReleaseSlack);
    const CRect right(W - Width(m_pRight), 0, W, Height(m_pRight) + kReleaseSlack);
    const CRect thumb(m_nThumbLeft, 0, m_nThumbLeft + Width(m_pThumb), Height(m_pThumb));
    if (left.PtInRect(point)) {
        Scroll(SB_LINELEFT);
    } else if (right.PtInRect(point)) {
        Scroll(SB_LINERIGHT);
    } else if (!thumb.PtInRect(point) && !wasDragging) {
        // A click on the track pages towards the pointer, judged from the thumb's left edge.
        Scroll(point.x > m_nThumbLeft ? SB_PAGERIGHT : SB_PAGELEFT);
    }
    m_bMouseDownArrowRight = false;
    m_bMouseDownArrowLeft = false;
    m_bDragMoved = false;
}
