// The table window's composition: the dirty list, the scene composed into the
// kept back buffer, and the copy of the dirty parts to the screen.
#include "MarquinDlg.h"

#include "CxImage.h"
#include "GameContext.h"
#include "ImageSet.h"
#include "MinimisedIcon.h"
#include "PaintDC.h"
#include "TableDCSurface.h"

// The scene takes a corner and a size, so the edges are turned into width and height. StepNotice's
// strip from 131 to 274 goes in as y 131, height 143.
void CMarquinDlg::AddDirtyRect(const TableRect& rect) {
    m_scene->AddDirtyRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CMarquinDlg::AddDirtyRect(int x, int y, int width, int height) {
    m_scene->AddDirtyRect(x, y, width, height);
}

void CMarquinDlg::InvalidateAll() {
    m_scene->InvalidateAll();
}

void CMarquinDlg::ClearDirtyList() {
    m_scene->ClearDirtyList();
}

bool CMarquinDlg::IntersectsDirty(const TableRect& rect) const {
    return m_scene->IntersectsDirty(rect);
}

bool CMarquinDlg::IntersectsDirtyArea(int left, int top, int right, int bottom) const {
    return m_scene->IntersectsDirtyArea(left, top, right, bottom);
}

void CMarquinDlg::Compose() {
    Compose(m_pScreenDC);
}

void CMarquinDlg::Compose(CDC* target) {
    // An empty dirty list ends the call here, so whoever wants something drawn must mark it first.
    if (!target || !target->m_hDC || m_scene->DirtyList().empty()) return;
    CGameContext* context = GetGameContext();
    // The scene gets fresh copies on each composition that gets this far. A change in the context
    // shows only once something is marked dirty and composed.
    m_scene->m_roomName = context->m_roomName;
    m_scene->m_vip = context->m_vip;
    m_scene->m_match = context->m_match;
    m_scene->m_gameId = context->m_gameId;
    m_scene->m_noticeText = context->m_noticeText;
    m_scene->m_groupPane = IsGroupPaneShown();
    const int w = m_clientRect.Width(), h = m_clientRect.Height();
    // DIB sections: the image kit blends pictures straight into them.
    CDC& back = m_back.PrepareSection(*target, CSize(w, h));
    CDC& desk = m_desk.PrepareSection(*target, CSize(w, h));
    // The background goes into the desk section once. Without a background the flag stays false,
    // so a later composition tries again.
    if (!m_deskDrawn && m_pBackground) {
        m_pBackground->Draw(desk.m_hDC, 0, 0);
        m_deskDrawn = true;
    }
    bool drawn;
    {
        // The surface gets no image set until the table is laid out. The block ends its life
        // before the back buffer is copied to the target.
        CTableDCSurface surface(back, m_tableLaidOut ? GetContextImageSet() : nullptr, &desk, w, h);
        drawn = m_scene->Compose(surface);
    }
    if (!drawn) return;
    // A full redraw is one copy of the client area; otherwise only the listed rectangles are
    // copied.
    if (m_scene->IsFullRedraw()) {
        m_back.Present(*target, CRect(0, 0, w, h));
        return;
    }
    for (const TableRect& r : m_scene->DirtyList())
        m_back.Present(*target, CRect(r.left, r.top, r.right, r.bottom));
}

void CMarquinDlg::OnPaint() {
    if (minimisedicon::Paint(m_hWnd, m_hIcon)) return;
    // The paint DC is made before anything can return early in Compose, because its construction
    // validates the update region; otherwise Windows would keep asking for a paint. Marking
    // everything keeps Compose from stopping at an empty list.
    CPaintDC dc(this);
    InvalidateAll();
    Compose(&dc);
}
