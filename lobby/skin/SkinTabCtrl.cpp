/*
 * Runs the row of overlapping tabs: mouse, menu and message handlers end in MakeSelected or
 * CloseTab, which change the buttons, invalidate the window and post the outcome to the owner.
 * AddTab puts a new button at m_nextRect, and LayOut works all places out again after a close.
 * OnPaint composes background, title and tabs in a back buffer. Methods that take the strip's lock
 * call one another while holding it, so the lock has to be re-entrant within a thread.
 */
#include "SkinTabCtrl.h"

#include "AutoLock.h"
#include "LobbySkin.h"
#include "Menu.h"
#include "PaintDC.h"
#include "SelectGuard.h"
#include "SkinRes.h"
#include "SkinTabCtrlBtn.h"
#include "SkinTabHost.h"

#include <optional>

// clang-format off
BEGIN_MESSAGE_MAP(CSkinTabCtrl, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(CSkinTabCtrl::kCloseCommand, &CSkinTabCtrl::OnCloseCommand)
    ON_MESSAGE(CSkinTabCtrl::kTabMessage, &CSkinTabCtrl::OnTabMessage)
END_MESSAGE_MAP()
// clang-format on

CSkinTabCtrl::CSkinTabCtrl() = default;

CSkinTabCtrl::~CSkinTabCtrl() {
    // The list holds plain pointers made by AddButton, so the strip has to delete them itself.
    RemoveAll();
}

// The strip keeps the caller's font by pointer, so that font must outlive the strip and its tabs;
// the bold variant is the strip's own, derived from the same LOGFONT.
int CSkinTabCtrl::Create(const RECT& rect, CWnd* parent, CFont* font) {
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, kControlId)) return 0;
    m_owner = parent ? parent->GetSafeHwnd() : nullptr;
    m_font = font;
    m_boldFont.DeleteObject();
    if (font && font->GetSafeHandle()) {
        LOGFONTA bold{};
        font->GetLogFont(&bold);
        bold.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&bold);
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
    }
    return 1;
}

int CSkinTabCtrl::SetImages(CMyBitmap* selected, CMyBitmap* normal) {
    if (!selected || !normal) return 0;
    m_selectedBitmap = selected;
    m_normalBitmap = normal;
    return 1;
}

// The next place starts 17 pixels before the new tab's right edge. The first tab spans -14 to 81,
// which is 95 wide, so the next one starts at -14 + 78 = 64.
int CSkinTabCtrl::AddTab(const char* caption) {
    CSkinTabCtrlBtn* button = AddButton(m_nextRect, caption);
    if (!button) return -1;
    m_nextRect.OffsetRect(button->GetWidth() - 17, 0);
    return button->GetId();
}

// Places a tab at the given rectangle without moving m_nextRect; that is left to AddTab. The
// button takes the current images, fonts and text colours when it is made, so set those before
// adding tabs.
CSkinTabCtrlBtn* CSkinTabCtrl::AddButton(const CRect& rect, const char* caption) {
    CAutoLock lock(this);
    auto* button =
        new CSkinTabCtrlBtn(m_lastId + 1, caption, rect, m_selectedBitmap, m_normalBitmap, m_font,
                            &m_boldFont, m_selectedTextColor, m_normalTextColor);
    ++m_lastId;
    // A strip with tabs needs a selected one, so the first tab is selected at once and the owner
    // is told, just as for a click.
    if (m_buttons.empty()) {
        button->SetState(CSkinTabCtrlBtn::kSelected);
        PostToOwner(kTabSelected, button->GetId());
    }
    m_buttons.push_back(button);
    if (m_hWnd) Invalidate(FALSE);
    return button;
}

int CSkinTabCtrl::Select(int id) {
    CAutoLock lock(this);
    CSkinTabCtrlBtn* button = Find(id);
    // Selecting the tab that is already selected returns 0 and posts nothing, so the owner gets no
    // repeated kTabSelected.
    if (!button || button->IsSelected()) return 0;
    MakeSelected(button);
    return 1;
}

int CSkinTabCtrl::GetSelectedId() {
    CAutoLock lock(this);
    CSkinTabCtrlBtn* button = Selected();
    return button ? button->GetId() : -1;
}

int CSkinTabCtrl::SetButtonText(int id, const char* text) {
    CAutoLock lock(this);
    CSkinTabCtrlBtn* button = Find(id);
    if (!button) return 0;
    button->SetCaption(text);
    return 1;
}

// Tabs are tried in display order, so where two overlap the left one is hit: with 95-pixel tabs, x
// = 70 lies in both of the first two and gives the first. The pointer stays good only while the
// tab exists, so callers that go on using it hold the lock around the call.
CSkinTabCtrlBtn* CSkinTabCtrl::HitTest(CPoint point) {
    CAutoLock lock(this);
    for (CSkinTabCtrlBtn* button : m_buttons)
        if (button->GetRect().PtInRect(point)) return button;
    return nullptr;
}

int CSkinTabCtrl::CloseTab(int id) {
    // Both refusals come before the lock is taken, so the host is never called with the tab list
    // locked.
    if (m_host && !m_host->CanSwitchRoom(id) && !m_host->IsServerLost()) {
        m_host->PostMessageBox("请先退出游戏,再关闭大厅!", "提示", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (m_host && id == m_host->GetMainTabId()) return 0;
    CAutoLock lock(this);
    size_t index = 0;
    CSkinTabCtrlBtn* button = Find(id, &index);
    if (!button) return 0;
    // The neighbour takes the selection: the next tab for the first, else
    // the one before. The only tab has none.
    if (m_buttons.size() > 1) {
        CSkinTabCtrlBtn* neighbour = m_buttons.at(index == 0 ? 1 : index - 1);
        // Select does not touch m_buttons, so index still names the closing tab afterwards. The
        // owner gets the neighbour's kTabSelected, if the selection moved, ahead of kTabClosed.
        Select(neighbour->GetId());
    }
    PostToOwner(kTabClosed, id);
    // The pointer leaves the list before the button is deleted, and LayOut then closes the gap.
    m_buttons.erase(m_buttons.begin() + static_cast<std::ptrdiff_t>(index));
    delete button;
    LayOut();
    if (m_hWnd) Invalidate(FALSE);
    return 1;
}

// Deletes the buttons without posting kTabClosed for them, and needs no window.
void CSkinTabCtrl::RemoveAll() {
    CAutoLock lock(this);
    for (CSkinTabCtrlBtn* button : m_buttons)
        delete button;
    m_buttons.clear();
}

int CSkinTabCtrl::GetTabCount() {
    CAutoLock lock(this);
    return static_cast<int>(m_buttons.size());
}

CRect CSkinTabCtrl::GetTabRect(int id) {
    CAutoLock lock(this);
    CSkinTabCtrlBtn* button = Find(id);
    return button ? button->GetRect() : CRect();
}

// Callers hold the lock. The index is written only when the tab is found.
CSkinTabCtrlBtn* CSkinTabCtrl::Find(int id, size_t* index) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->GetId() != id) continue;
        if (index) *index = i;
        return m_buttons[i];
    }
    return nullptr;
}

CSkinTabCtrlBtn* CSkinTabCtrl::Selected() {
    for (CSkinTabCtrlBtn* button : m_buttons)
        if (button->IsSelected()) return button;
    return nullptr;
}

void CSkinTabCtrl::MakeSelected(CSkinTabCtrlBtn* button) {
    // The old selection is looked up before the new state is set; afterwards the search could
    // return the new button and leave two tabs selected.
    if (CSkinTabCtrlBtn* previous = Selected()) previous->SetState(CSkinTabCtrlBtn::kNormal);
    button->SetState(CSkinTabCtrlBtn::kSelected);
    if (m_hWnd) Invalidate(FALSE);
    PostToOwner(kTabSelected, button->GetId());
}

// Starts again from the first place, keeping each tab's width and height. When the second of three
// 95-pixel tabs closes, the third moves from 142 to 64 and m_nextRect goes back to 142 for the
// next AddTab.
void CSkinTabCtrl::LayOut() {
    m_nextRect = FirstTabRect();
    for (CSkinTabCtrlBtn* button : m_buttons) {
        CRect rect(m_nextRect.left, m_nextRect.top, m_nextRect.left + button->GetWidth(),
                   m_nextRect.top + button->GetRect().Height());
        button->SetRect(rect);
        m_nextRect.OffsetRect(button->GetWidth() - 17, 0);
    }
}

void CSkinTabCtrl::PostToOwner(WPARAM what, int id) {
    // Posted, not sent: the owner's handler does not run inside this call, while the lock is held
    // and the list is half changed.
    if (m_owner) ::PostMessageA(m_owner, kTabMessage, what, static_cast<LPARAM>(id));
}

BOOL CSkinTabCtrl::OnEraseBkgnd(CDC*) {
    // OnPaint covers the whole client area from the back buffer, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CSkinTabCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // CPaintDC has already validated the window by now, so leaving early does not bring WM_PAINT
    // straight back.
    if (client.IsRectEmpty()) return;
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, m_bkColor);
    if (CSkinRes* skin = GetLobbySkin()) skin->DrawFrame(&back, client, 4);
    if (m_showTitle) {
        // Without a usable font no guard is made and the title uses whatever font the buffer has.
        // The guard ends with this block, before the tabs choose their own fonts.
        std::optional<CSelectGuard> selection;
        if (m_font && m_font->GetSafeHandle()) selection.emplace(back, *m_font);
        back.SetBkMode(TRANSPARENT);
        back.SetTextColor(m_titleColor);
        CRect title(10, 26, client.right, 51);
        back.DrawText(m_title, &title, DT_SINGLELINE | DT_VCENTER);
    }
    {
        CAutoLock lock(this);
        // The selected tab is held back and drawn after the loop, so that it covers the overlap on
        // both sides.
        CSkinTabCtrlBtn* selected = nullptr;
        for (CSkinTabCtrlBtn* button : m_buttons) {
            if (button->IsSelected())
                selected = button;
            else
                button->Draw(&back);
        }
        if (selected) selected->Draw(&back);
    }
    m_back.Present(dc, client);
}

void CSkinTabCtrl::OnLButtonDown(UINT flags, CPoint point) {
    {
        // One lock spans the hit test and the selection, so the button cannot be deleted in
        // between; it is released before the base class handles the click.
        CAutoLock lock(this);
        CSkinTabCtrlBtn* button = HitTest(point);
        if (button && !button->IsSelected()) MakeSelected(button);
    }
    CWnd::OnLButtonDown(flags, point);
}

void CSkinTabCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (CSkinTabCtrlBtn* button = HitTest(point)) CloseTab(button->GetId());
    CWnd::OnLButtonDblClk(flags, point);
}

void CSkinTabCtrl::OnRButtonDown(UINT flags, CPoint point) {
    {
        // The menu command carries no tab id and OnCloseCommand closes the selected tab, so the
        // tab under the pointer must be selected first. The lock ends before TrackPopupMenu, which
        // runs its own message loop.
        CAutoLock lock(this);
        CSkinTabCtrlBtn* button = HitTest(point);
        if (!button) return;
        if (!button->IsSelected()) MakeSelected(button);
    }
    CMenu menu;
    if (menu.LoadMenu(kMenuId)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            // TrackPopupMenu wants screen coordinates; the copy keeps the client point for the
            // base class call below.
            CPoint screen = point;
            ClientToScreen(&screen);
            ::SetForegroundWindow(m_hWnd);
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
        }
    }
    CWnd::OnRButtonDown(flags, point);
}

void CSkinTabCtrl::OnCloseCommand() {
    const int id = GetSelectedId();
    if (id >= 0) CloseTab(id);
}

LRESULT CSkinTabCtrl::OnTabMessage(WPARAM wParam, LPARAM lParam) {
    // Other values of wParam are ignored.
    if (wParam == kTabCloseRequest) CloseTab(static_cast<int>(lParam));
    return 0;
}
