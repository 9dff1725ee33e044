/*
 * Runs the middle pane of the lobby: a tab strip on top, one visible page below it, and a column
 * at each side with buttons that hide or show the neighbouring panes. The strip leads: adding,
 * activating and closing a page all go through it, and its messages come back to OnTabMessage,
 * which shows or removes the page. The tab id is the key that ties a strip button to its window in
 * m_pages. Pane changes go out through m_switches, which may be null; the buttons then still
 * change, but no pane moves.
 */
#include "DlgMid.h"

#include "DlgCartoon.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

namespace {
// The strip's height and its distance from the pane's top; pages sit below
// it, 16 pixels in from the pane's sides and bottom.
constexpr int kStripTop = 10;
// A y position, not a height: the strip runs from 10 to 62 and is 52 pixels high.
constexpr int kStripBottom = 62;
constexpr int kMargin = 16;
// Command 1 of message 6579: a page was closed (lParam its tab id).
constexpr WPARAM kPageClosedCommand = 1;
} // namespace

BEGIN_MESSAGE_MAP(CDlgMid, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(CSkinTabCtrl::kTabMessage, &CDlgMid::OnTabMessage)
ON_BN_CLICKED(IDC_HIDE_LEFT, &CDlgMid::OnHideLeft)
ON_BN_CLICKED(IDC_SHOW_LEFT, &CDlgMid::OnShowLeft)
ON_BN_CLICKED(IDC_SHOW_RIGHT, &CDlgMid::OnShowRight)
ON_BN_CLICKED(IDC_HIDE_RIGHT, &CDlgMid::OnHideRight)
END_MESSAGE_MAP()

CDlgMid::CDlgMid() : CDialog(IDD_MID, nullptr) {}

CDlgMid::~CDlgMid() = default;

// The base OnInitDialog runs this exchange, so the four buttons are attached by the time this
// class's own set-up uses them.
void CDlgMid::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HIDE_LEFT, m_hideLeft);
    DDX_Control(dx, IDC_SHOW_LEFT, m_showLeft);
    DDX_Control(dx, IDC_SHOW_RIGHT, m_showRight);
    DDX_Control(dx, IDC_HIDE_RIGHT, m_hideRight);
}

BOOL CDlgMid::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    m_font.Borrow(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    CRect client;
    GetClientRect(&client);
    m_tabs.Create(CRect(kMargin, kStripTop, client.right - kMargin, kStripBottom), this, &m_font);
    m_tabs.SetBkColor(skin.GetTabColor(1));
    m_tabs.SetImages(skin.GetTabBmp1(), skin.GetTabBmp2());
    m_tabs.SetTextColor(skin.GetTabTextColor());
    m_tabs.SetNormalTextColor(skin.GetTabColor(2));
    m_hideLeft.SetImage(skin.GetBmpToLeft());
    m_showRight.SetImage(skin.GetBmpToLeft());
    m_showLeft.SetImage(skin.GetBmpToRight());
    m_hideRight.SetImage(skin.GetBmpToRight());
    for (CPngButton1* button : {&m_hideLeft, &m_showLeft, &m_showRight, &m_hideRight})
        button->m_bkKind = -1;
    // One button's size, taken after it has its picture, serves for all four in LayOut and also
    // sets the width of the side columns.
    CRect button;
    m_hideLeft.GetClientRect(&button);
    m_buttonSize = button.Size();
    // Starts with the left pane taken as shown, so its hide button is visible. The next call hides
    // both right buttons.
    Swap(m_hideLeft, m_showLeft);
    SetRightPaneButtons(0);
    m_initialised = 1;
    // Sizes that arrived before m_initialised was set were ignored by OnSize, so the first layout
    // is done by hand.
    LayOut(client.Width(), client.Height());
    return TRUE;
}

// Both buttons of a pair get the same place, so swapping them looks like one button changing. For
// a pane of 1000 by 600 and buttons of 10 by 60, y is 270, pages fill 26 to 975 across and 62 to
// 584 down, and the strip is 949 wide, ending at 975 too.
void CDlgMid::LayOut(int cx, int cy) {
    const int w = m_buttonSize.cx, h = m_buttonSize.cy;
    const int y = (cy - h) / 2;
    m_hideLeft.MoveWindow(0, y, w, h, TRUE);
    m_showLeft.MoveWindow(0, y, w, h, TRUE);
    m_showRight.MoveWindow(cx - w, y, w, h, TRUE);
    m_hideRight.MoveWindow(cx - w, y, w, h, TRUE);
    m_pageRect = CRect(w + kMargin, kStripBottom, cx - w - kMargin + 1, cy - kMargin);
    if (m_tabs.GetSafeHwnd())
        m_tabs.MoveWindow(w + kMargin, kStripTop, cx - 2 * w - 2 * kMargin + 1,
                          kStripBottom - kStripTop, TRUE);
    m_pages.MoveAll(m_pageRect.left, m_pageRect.top, m_pageRect.right, m_pageRect.bottom);
}

void CDlgMid::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (!m_initialised) return;
    LayOut(cx, cy);
    Invalidate(FALSE);
}

// Returns the new tab's id, or -1 when the window does not exist or the strip refuses the tab. The
// page must be in m_pages before the tab is selected, because the selection makes OnTabMessage
// look it up by id.
int CDlgMid::AddPage(const char* title, CWnd* window) {
    if (!window || !window->GetSafeHwnd()) return -1;
    const int id = m_tabs.AddTab(title);
    if (id < 0) return -1;
    window->ShowWindow(SW_HIDE);
    const int width = m_pageRect.Width(), height = m_pageRect.Height();
    window->MoveWindow(m_pageRect.left, m_pageRect.top, width, height, TRUE);
    // Rounds the page's corners. The window owns the region afterwards.
    window->SetWindowRgn(::CreateRoundRectRgn(0, 0, width + 1, height + 1, 3, 3), TRUE);
    m_pages.Add(id, window);
    // The strip's selection message shows the page.
    m_tabs.Select(id);
    return id;
}

CWnd* CDlgMid::GetPage(int id) {
    return m_pages.Get(id);
}

int CDlgMid::ActivatePage(int id) {
    return m_tabs.Select(id);
}

// Only asks the strip to close the tab. The page leaves m_pages when the strip answers with
// kTabClosed.
void CDlgMid::ClosePage(int id) {
    m_tabs.SendMessage(CSkinTabCtrl::kTabMessage, CSkinTabCtrl::kTabCloseRequest, id);
}

void CDlgMid::SetPageTitle(int id, const char* title) {
    m_tabs.SetButtonText(id, title);
    m_tabs.Invalidate(FALSE);
}

// Flag 0 hides both right buttons; another value shows the one that fits the pane's present state.
// Without m_switches the pane counts as hidden, so the show button appears. Before the buttons
// have windows, only the flag is stored.
void CDlgMid::SetRightPaneButtons(int flag) {
    m_rightButtons = flag ? 1 : 0;
    if (!m_hideRight.GetSafeHwnd() || !m_showRight.GetSafeHwnd()) return;
    const bool shown = m_switches && m_switches->IsRightPaneShown();
    m_hideRight.ShowWindow(m_rightButtons && shown ? SW_SHOW : SW_HIDE);
    m_showRight.ShowWindow(m_rightButtons && !shown ? SW_SHOW : SW_HIDE);
}

// Hides first, so the two buttons are never visible together in their shared place.
void CDlgMid::Swap(CPngButton1& shown, CPngButton1& hidden) {
    hidden.ShowWindow(SW_HIDE);
    shown.ShowWindow(SW_SHOW);
}

// Runs for a click and also from OnTabMessage, so a tab change and the user's button take the same
// path. The same holds for the three handlers below.
void CDlgMid::OnHideLeft() {
    if (m_switches) m_switches->HideLeftPane();
    Swap(m_showLeft, m_hideLeft);
}

void CDlgMid::OnShowLeft() {
    if (m_switches) m_switches->ShowLeftPane();
    Swap(m_hideLeft, m_showLeft);
}

void CDlgMid::OnShowRight() {
    if (m_switches) m_switches->ShowRightPane();
    Swap(m_hideRight, m_showRight);
}

void CDlgMid::OnHideRight() {
    if (m_switches) m_switches->HideRightPane();
    Swap(m_showRight, m_hideRight);
}

LRESULT CDlgMid::OnTabMessage(WPARAM wParam, LPARAM lParam) {
    const int id = static_cast<int>(lParam);
    // Id -1 is ruled out, so it does not match a room page id that is itself -1. The answer is
    // worked out first because the closing branch still needs it after the page has been removed.
    const bool roomPage = m_switches && id != -1 && id == m_switches->GetRoomPageId();
    if (wParam == CSkinTabCtrl::kTabSelected) {
        m_pages.Show(id);
        // The room page trades the left pane for the right one, and other pages bring the left one
        // back.
        if (roomPage) {
            OnHideLeft();
            OnShowRight();
            m_tabs.ShowTitle(1);
        } else {
            // With the right buttons switched off this is skipped, since OnHideRight would make
            // the show button visible.
            if (m_rightButtons) OnHideRight();
            OnShowLeft();
            m_tabs.ShowTitle(0);
        }
        m_tabs.Invalidate(FALSE);
    } else if (wParam == CSkinTabCtrl::kTabClosed) {
        m_pages.Remove(id);
        // Posted, so the owner deals with the closed page after the strip's message has been
        // handled.
        if (CWnd* owner = GetParent()) owner->PostMessage(WM_LOBBY_COMMAND, kPageClosedCommand, id);
        if (roomPage) {
            m_tabs.ShowTitle(0);
            m_tabs.Invalidate(FALSE);
        }
    }
    return 0;
}

// The pane gets this message before its child windows are destroyed, so the strip still has its
// window while the tabs are removed.
void CDlgMid::OnDestroy() {
    m_tabs.RemoveAll();
    m_pages.DestroyAll();
    CDialog::OnDestroy();
}

// The area between the button columns is the skin's frame; the columns
// take the background colour.
BOOL CDlgMid::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(*dc, client.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&client, skin.GetBkColor(1));
    const int w = m_buttonSize.cx;
    // The frame is inset by one button width at each side, which leaves the columns in the fill
    // colour. Both are drawn into the back buffer and shown in one step.
    skin.DrawFrame(&back, CRect(w, 0, client.right - w, client.bottom), 3);
    m_back.Present(*dc, client);
    return TRUE;
}

// OnEraseBkgnd does the drawing. The CPaintDC object is still needed: it marks the area as
// painted, and without it Windows would keep sending WM_PAINT.
void CDlgMid::OnPaint() {
    CPaintDC dc(this);
}
