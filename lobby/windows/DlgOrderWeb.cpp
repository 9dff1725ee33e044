#include "DlgOrderWeb.h"

#include "DlgCartoon.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "PageEvent.h"
#include "PaintDC.h"
#include "resource.h"

#include <cstring>
#include <memory>

namespace {
// The bar's buttons in id order and the skin's images they take.
const int kButtonIds[5] = {IDC_WEB_BACK, IDC_WEB_FORWARD, IDC_WEB_REFRESH, IDC_WEB_STOP,
                           IDC_WEB_CLOSE};
const int kFirstButtonImage = 21;
} // namespace

BEGIN_MESSAGE_MAP(CDlgOrderWeb, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_WEB_PAGE, &CDlgOrderWeb::OnPageMessage)
ON_BN_CLICKED(IDC_WEB_BACK, &CDlgOrderWeb::OnBack)
ON_BN_CLICKED(IDC_WEB_FORWARD, &CDlgOrderWeb::OnForward)
ON_BN_CLICKED(IDC_WEB_REFRESH, &CDlgOrderWeb::OnRefresh)
ON_BN_CLICKED(IDC_WEB_STOP, &CDlgOrderWeb::OnStop)
ON_BN_CLICKED(IDC_WEB_CLOSE, &CDlgOrderWeb::OnClosePage)
END_MESSAGE_MAP()

CDlgOrderWeb::CDlgOrderWeb(CWnd* parent) : CDialog(IDD_ORDER_WEB, parent) {}

CDlgOrderWeb::~CDlgOrderWeb() = default;

void CDlgOrderWeb::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, kButtonIds[i], m_buttons[i]);
}

BOOL CDlgOrderWeb::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    // Side by side from the bar's left end, centred in its height.
    int x = 4;
    for (int i = 0; i < 5; ++i) {
        CPngButton1& button = m_buttons[i];
        button.SetImage(skin.GetPngButton(kFirstButtonImage + i));
        button.m_bkKind = 6;
        const int w = button.GetCellWidth(), h = button.GetImageHeight();
        button.MoveWindow(x, (kBarHeight - h) / 2, w, h, FALSE);
        x += w + 4;
    }
    if (!m_showClose) m_buttons[4].ShowWindow(SW_HIDE);
    m_initialised = 1;
    return TRUE;
}

void CDlgOrderWeb::Navigate(const char* address, DWORD flags, const char* targetFrame,
                            const char* headers, const void* postData, DWORD postLength) {
    if (!m_initialised) return;
    if (!m_view.GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        CRect area(0, kBarHeight, client.right, client.bottom);
        if (!m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area, this,
                           kViewId))
            return;
    }
    if (postData && !postLength)
        postLength = static_cast<DWORD>(std::strlen(static_cast<const char*>(postData)));
    m_view.Navigate(address, flags, targetFrame, headers, postData, postLength);
}

void CDlgOrderWeb::GetLocationURL(CString& address) const {
    address = m_view.GetLocationURL();
}

void CDlgOrderWeb::SkipNextNavigation(int flag) {
    m_view.SkipNextNavigation(flag);
}

CWnd* CDlgOrderWeb::MainWindow() {
    return CWnd::FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

LRESULT CDlgOrderWeb::OnPageMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam == CMyHtmlView::kPageNavigate || wParam == CMyHtmlView::kPageRefresh) {
        if (m_view.GetSafeHwnd())
            m_view.SendMessage(WM_WEB_PAGE, wParam, lParam);
        else if (wParam == CMyHtmlView::kPageNavigate)
            delete reinterpret_cast<CString*>(lParam);
        return 0;
    }
    if (wParam != CMyHtmlView::kPageEvent) return 0;
    std::unique_ptr<CString> event(reinterpret_cast<CString*>(lParam));
    if (!event) return 0;
    long value = 0;
    const int command = webpage::PageEventCommand(event->GetString(), &value);
    if (command >= 0)
        if (CWnd* main = MainWindow()) main->PostMessage(WM_LOBBY_COMMAND, command, value);
    return 0;
}

void CDlgOrderWeb::OnBack() {
    m_view.GoBack();
}
void CDlgOrderWeb::OnForward() {
    m_view.GoForward();
}
void CDlgOrderWeb::OnRefresh() {
    m_view.Refresh();
}
void CDlgOrderWeb::OnStop() {
    m_view.Stop();
}

void CDlgOrderWeb::OnClosePage() {
    if (CWnd* main = MainWindow()) main->PostMessage(WM_LOBBY_CLOSE_PAGE, 0, m_tabId);
}

void CDlgOrderWeb::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (m_view.GetSafeHwnd()) m_view.MoveWindow(0, kBarHeight, cx, cy - kBarHeight, TRUE);
}

BOOL CDlgOrderWeb::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgOrderWeb::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect bar(0, 0, client.right, kBarHeight);
    CDC& back = m_back.Prepare(dc, bar.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&bar, skin.GetBkColor(1));
    skin.DrawFrame(&back, bar, 6);
    m_back.Present(dc, bar);
    for (CPngButton1& button : m_buttons)
        if (button.IsWindowVisible()) button.DrawBackground();
}
