/*
 * Runs a bar of nine buttons from one table, whose rows decide each button's picture, its
 * visibility and what its click does. Set-up walks the table to place and dress the buttons; a
 * click finds its row by control id and closes the parent window, hands the address to the shell
 * or opens it in the middle pane. All page clicks go through OpenPage with the same tab id member,
 * and they do nothing until SetMid has supplied the pane. Painting composes the bar in a back
 * buffer, so background erasing is switched off.
 */
#include "DlgTop.h"

#include "DlgMid.h"
#include "DlgOrderWeb.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

#include <shellapi.h>

#include <cstring>

namespace {

enum Click { kShell, kPage, kClose };

// The bar's buttons in skin-point order: the image of [png_btn], the page
// of [URL1] (also its show switch), what a click does and the page's title.
struct TopButton {
    int id;
    int image;
    int page; // index into LobbyConfig::pageWeb, -1 for the close button
    Click click;
    const char* title;
};

// The row number is also the index into m_buttons and the skin's button point, so a row can't be
// moved without moving its skin point.
const TopButton kButtons[CDlgTop::kButtonCount] = {
    {IDC_BAR_MAIN, 0, 0, kShell, ""},      {IDC_BAR_SET, 1, 1, kPage, "设  置"},
    {IDC_BAR_PAY, 2, 2, kShell, ""},       {IDC_BAR_BBS, 3, 3, kPage, "论  坛"},
    {IDC_BAR_CITY, 4, 4, kPage, "商  城"}, {IDC_BAR_PERSON, 5, 5, kPage, "个人信息"},
    {IDC_BAR_HELP, 6, 6, kPage, "帮  助"}, {IDC_BAR_SHOP, 7, 7, kPage, "购物卷"},
    {IDC_BAR_CLOSE, 19, -1, kClose, ""},
};

} // namespace

BEGIN_MESSAGE_MAP(CDlgTop, CDialog)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgTop::CDlgTop() : CDialog(IDD_TOP, nullptr) {}

CDlgTop::~CDlgTop() = default;

void CDlgTop::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kButtonCount; ++i)
        DDX_Control(dx, kButtons[i].id, m_buttons[i]);
}

BOOL CDlgTop::OnInitDialog() {
    CDialog::OnInitDialog();
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    CSkinRes& skin = app->m_skin;
    // A button without a skin point keeps the place that the template gave it.
    for (int i = 0; i < kButtonCount; ++i) {
        CPngButton1& button = m_buttons[i];
        if (const SkinPoint* at = skin.GetButtonPoint(i))
            button.SetWindowPos(nullptr, at->x, at->y, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        button.SetImage(skin.GetPngButton(kButtons[i].image));
        button.m_bkKind = 2;
        const int page = kButtons[i].page;
        // The test for a negative page comes first: the close button's -1 must not index pageShow.
        button.ShowWindow(page < 0 || app->m_config.pageShow[page] ? SW_SHOW : SW_HIDE);
    }
    return TRUE;
}

BOOL CDlgTop::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        for (const TopButton& button : kButtons) {
            if (button.id != static_cast<int>(LOWORD(wParam))) continue;
            if (button.click == kClose) {
                // Posted, so the main window closes after this click has been handled.
                if (CWnd* main = GetParent()) main->PostMessage(WM_CLOSE);
                return TRUE;
            }
            const std::string& address = CMyVeskGameApp::Get()->m_config.pageWeb[button.page];
            if (button.click == kShell)
                ::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            else
                OpenPage(m_pageId, address.c_str(), button.title);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

int CDlgTop::OpenPage(int& tabId, const char* address, const char* title) {
    if (!m_mid) return 0;
    if (tabId != -1) {
        if (auto* page = static_cast<CDlgOrderWeb*>(m_mid->GetPage(tabId))) {
            // The address already shown is not loaded again; the page only comes to the front.
            if (m_lastAddress != address) {
                page->Navigate(address);
                m_lastAddress = address;
                m_mid->SetPageTitle(tabId, title);
            }
            m_mid->ActivatePage(tabId);
            return 0;
        }
    }
    auto* page = new CDlgOrderWeb(m_mid);
    if (!page->Create(IDD_ORDER_WEB, m_mid)) {
        delete page;
        return 0;
    }
    page->Navigate(address);
    m_lastAddress = address;
    const int id = m_mid->AddPage(title, page);
    // The pane did not accept the page, so its window and object are removed here. tabId is
    // written only on success, so the next click tries again.
    if (id < 0) {
        page->DestroyWindow();
        delete page;
        return 0;
    }
    tabId = id;
    page->m_tabId = id;
    return 1;
}

BOOL CDlgTop::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgTop::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, client.Size());
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    back.FillSolidRect(&client, skin.GetBkColor(1));
    skin.DrawFrame(&back, client, 2);
    skin.DrawLogo(&back, 0, 0);
    m_back.Present(dc, client);
    // The buttons draw after Present, which covers the whole client area.
    for (CPngButton1& button : m_buttons)
        if (button.IsWindowVisible()) button.DrawBackground();
}
