#include "DlgMid.h"

#include "DlgCartoon.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

namespace {
// The strip's height and its distance from the pane's top; pages sit below
// it, 16 pixels in from the pane's sides and bottom.
constexpr int kStripTop = 10;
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
END_MESSAGE_MAP()

CDlgMid::CDlgMid() : CDialog(IDD_MID, nullptr) {}

CDlgMid::~CDlgMid() = default;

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
    m_initialised = 1;
    LayOut(client.Width(), client.Height());
    return TRUE;
}

void CDlgMid::LayOut(int cx, int cy) {
    m_pageRect = CRect(kMargin, kStripBottom, cx - kMargin + 1, cy - kMargin);
    if (m_tabs.GetSafeHwnd())
        m_tabs.MoveWindow(kMargin, kStripTop, cx - 2 * kMargin + 1, kStripBottom - kStripTop, TRUE);
    m_pages.MoveAll(m_pageRect.left, m_pageRect.top, m_pageRect.right, m_pageRect.bottom);
}

void CDlgMid::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (!m_initialised) return;
    LayOut(cx, cy);
    Invalidate(FALSE);
}

int CDlgMid::AddPage(const char* title, CWnd* window) {
    if (!window || !window->GetSafeHwnd()) return -1;
    const int id = m_tabs.AddTab(title);
    if (id < 0) return -1;
    window->ShowWindow(SW_HIDE);
    const int width = m_pageRect.Width(), height = m_pageRect.Height();
    window->MoveWindow(m_pageRect.left, m_pageRect.top, width, height, TRUE);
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

void CDlgMid::ClosePage(int id) {
    m_tabs.SendMessage(CSkinTabCtrl::kTabMessage, CSkinTabCtrl::kTabCloseRequest, id);
}

LRESULT CDlgMid::OnTabMessage(WPARAM wParam, LPARAM lParam) {
    const int id = static_cast<int>(lParam);
    if (wParam == CSkinTabCtrl::kTabSelected) {
        m_pages.Show(id);
    } else if (wParam == CSkinTabCtrl::kTabClosed) {
        m_pages.Remove(id);
        if (CWnd* owner = GetParent()) owner->PostMessage(WM_LOBBY_COMMAND, kPageClosedCommand, id);
    }
    return 0;
}

void CDlgMid::OnDestroy() {
    m_tabs.RemoveAll();
    m_pages.DestroyAll();
    CDialog::OnDestroy();
}

BOOL CDlgMid::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgMid::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&client, skin.GetBkColor(1));
    skin.DrawFrame(&back, client, 3);
    m_back.Present(dc, dc.m_ps.rcPaint);
}
