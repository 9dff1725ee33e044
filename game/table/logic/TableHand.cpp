// Raising and lowering cards of my hand with the mouse and the two quick-pick
// buttons. Card i of n lies at x0 + 18 i, x0 = (W - 18 n - 253) / 2; lowered
// cards at H - 176, raised ones 18 pixels higher; 71 x 96; later cards on top.
#include "TableLogic.h"

namespace {
const int kCardStep = 18;
const int kCardWidth = 71;
const int kCardHeight = 96;
} // namespace

void CTableLogic::LayoutHandRects() {
    m_handRects.clear();
    if (!m_myHand) return;
    const int w = m_view->ClientWidth(), h = m_view->ClientHeight();
    const int n = m_myHand->GetCardCount();
    const int x0 = (w - kCardStep * n - 253) / 2;
    for (int i = 0; i < n; ++i) {
        TableRect r;
        r.left = x0 + kCardStep * i;
        r.top = m_myHand->GetCard(i)->IsSelected() ? h - 194 : h - 176;
        r.right = r.left + kCardWidth;
        r.bottom = r.top + kCardHeight;
        m_handRects.push_back(r);
    }
}

int CTableLogic::HitTestCard(const TablePoint& point, TableRect* rect) {
    LayoutHandRects();
    for (int i = static_cast<int>(m_handRects.size()) - 1; i >= 0; --i) {
        const TableRect& r = m_handRects[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
            if (rect) *rect = r;
            return i;
        }
    }
    return -1;
}

CCard* CTableLogic::CardAt(int position) const {
    if (!m_myHand || position < 0 || position >= m_myHand->GetCardCount()) return nullptr;
    return m_myHand->GetCard(position);
}

void CTableLogic::MarkCardDirty(int position, bool raised) {
    if (position < 0 || position >= static_cast<int>(m_handRects.size())) return;
    const TableRect& r = m_handRects[position];
    TableRect dirty = r;
    if (raised) dirty.top = r.top - 20;
    dirty.bottom = dirty.top + (r.bottom - r.top) + 20;
    m_view->AddDirtyRect(dirty);
}

void CTableLogic::OnLButtonDown(const TablePoint& point) {
    if (m_myHand && !m_myHand->IsEmpty()) {
        TableRect r;
        m_pressedIndex = HitTestCard(point, &r);
        if (CCard* card = CardAt(m_pressedIndex)) {
            if (!card->IsSwept()) {
                m_sweeping = 1;
                // The release may happen outside the window: it still ends
                // the sweep.
                m_view->CaptureMouse(true);
                card->ToggleSelected();
                MarkCardDirty(m_pressedIndex, card->IsSelected() != 0);
                card->SetSwept(1);
                m_view->Compose();
            }
            return;
        }
    }
    m_view->BeginWindowDrag(point);
}

void CTableLogic::OnMouseMove(const TablePoint& point, bool leftHeld) {
    if (!m_sweeping) return;
    if (!leftHeld) {
        // The release never reached the table: the sweep is over.
        OnLButtonUp();
        return;
    }
    if (!m_myHand || m_myHand->IsEmpty()) return;
    const int b = HitTestCard(point);
    if (b == -1 || b == m_pressedIndex) return;
    const int a = m_pressedIndex < 0 ? b : m_pressedIndex;
    m_pressedIndex = b;
    for (int i = a < b ? a : b; i <= (a < b ? b : a); ++i) {
        CCard* card = CardAt(i);
        if (!card) {
            OnLButtonUp();
            return;
        }
        if (card->IsSwept()) continue;
        card->ToggleSelected();
        MarkCardDirty(i, card->IsSelected() != 0);
        card->SetSwept(1);
    }
    m_view->Compose();
}

void CTableLogic::OnLButtonUp() {
    if (m_myHand)
        for (CardIterator it = m_myHand->CardsBegin(); it != m_myHand->CardsEnd(); ++it)
            (*it)->SetSwept(0);
    if (m_pressedIndex != -1) {
        LayoutHandRects();
        if (m_pressedIndex < static_cast<int>(m_handRects.size())) {
            const TableRect& r = m_handRects[m_pressedIndex];
            m_view->AddDirtyRect(r);
            m_view->Compose();
        }
        m_pressedIndex = -1;
    }
    // Cleared before the capture goes: losing it calls back here. The
    // capture goes with every release, also after a reset ended the sweep.
    m_sweeping = 0;
    m_view->CaptureMouse(false);
}

void CTableLogic::OnCaptureLost() {
    if (m_sweeping) OnLButtonUp();
}

void CTableLogic::OnLButtonDblClk() {
    if (!m_myHand) return;
    // The whole hand, raised places included, is drawn again now: the next
    // tick starts with a clean dirty list.
    LayoutHandRects();
    TableRect area;
    bool any = false;
    for (const TableRect& r : m_handRects) {
        if (!any || r.left < area.left) area.left = r.left;
        if (!any || r.right > area.right) area.right = r.right;
        if (!any || r.top - 20 < area.top) area.top = r.top - 20;
        if (!any || r.bottom > area.bottom) area.bottom = r.bottom;
        any = true;
    }
    m_myHand->UnselectAll();
    if (!any) return;
    // A lowered card's place reaches 20 pixels below its rectangle, as the
    // press marks it.
    area.bottom = m_view->ClientHeight() - 176 + kCardHeight + 20;
    m_view->AddDirtyRect(area);
    m_view->Compose();
}

void CTableLogic::OnRButtonDown() {
    CPlayerSeat* me = MySeat();
    if (me && !me->m_autoPlay) OnPlay();
}

void CTableLogic::OnNextPair() {
    NextGroup(2, m_pairCursor, m_tripleCursor);
}

void CTableLogic::OnNextTriple() {
    NextGroup(3, m_tripleCursor, m_pairCursor);
}

void CTableLogic::NextGroup(int k, int& own, int& other) {
    if (!m_myHand || m_myHand->GetCardCount() <= k - 1) return;
    MarkCardGroups(*m_myHand);
    SortByValue(*m_myHand);
    m_myHand->UnselectAll();
    const int n = m_myHand->GetCardCount();
    if (own < 0 || own >= n) own = 0;
    if (other != 0) own = other = 0;
    int c = own;
    bool wrapped = false;
    for (;;) {
        if (n - c < k) {
            if (wrapped) break;
            wrapped = true;
            c = 0;
            continue;
        }
        CCardSet group;
        for (int i = 0; i < k; ++i)
            group.AddCard(m_myHand->GetCard(c + i));
        const int type = m_rule->Classify(&group);
        if ((k == 2 && type == kPlayPair) || (k == 3 && type == kPlayTriple)) {
            for (int i = 0; i < k; ++i)
                m_myHand->GetCard(c + i)->SetSelected(1);
            own = c + 1;
            break;
        }
        ++c;
    }
    SortHands();
}
