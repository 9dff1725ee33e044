// clang-format off
#include "DlgLoginTop.h"
#include <gdiplus.h>
// clang-format on

#include "DlgMes.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

#include <shellapi.h>

namespace {

// A COLORREF holds blue, green and red from the high byte down, so this value is red 111, green
// 208, blue 11.
const COLORREF kLoginFill = 0x0BD06F;

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLoginTop, CDialog)
ON_BN_CLICKED(IDC_TOP_VESK, &CDlgLoginTop::OnVeskLogin)
ON_BN_CLICKED(IDC_TOP_ALI, &CDlgLoginTop::OnAliLogin)
ON_BN_CLICKED(IDC_TOP_CLOSE, &CDlgLoginTop::OnCloseButton)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_MOVE, &CDlgLoginTop::OnMoveMessage)
ON_MESSAGE(WM_LOGIN_NOTICE, &CDlgLoginTop::OnNotice)
END_MESSAGE_MAP()

CDlgLoginTop::CDlgLoginTop(CWnd* parent) : CDialog(IDD_LOGIN_TOP, parent), m_web(nullptr) {}

CDlgLoginTop::~CDlgLoginTop() = default;

// Builds the window from the skin. The steps depend on each other: the picture sets the window
// size, the client area is measured from that, and the buttons are placed by the measured area.
BOOL CDlgLoginTop::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = Skin();
    CMyBitmap* background = skin.GetLoginBk2();
    if (background && background->m_loaded) {
        SetWindowPos(nullptr, 0, 0, background->GetBitmapWidth(), background->GetBitmapHeight(),
                     SWP_NOMOVE | SWP_NOZORDER);
        // After a successful SetWindowRgn the system owns the region, so it must not be deleted
        // here. OnPaint passes the same key colour to Draw, and the two have to stay equal.
        if (HRGN region = background->CreateRegion(RGB(255, 0, 255))) SetWindowRgn(region, FALSE);
    }
    // The buttons stand on the skin's picture: the two login buttons side by
    // side at its foot, the close button in its upper right corner.
    struct {
        CPngButton1* button;
        int id;
        Gdiplus::Image* strip;
    } buttons[] = {{&m_vesk, IDC_TOP_VESK, skin.GetLoginBtnVesk()},
                   {&m_ali, IDC_TOP_ALI, skin.GetLoginBtnAli()},
                   {&m_close, IDC_TOP_CLOSE, skin.GetLoginBtnClose()}};
    CRect client;
    GetClientRect(&client);
    for (auto& b : buttons) {
        b.button->SubclassDlgItem(b.id, this);
        b.button->SetImage(b.strip);
        const int w = b.button->GetCellWidth();
        const int h = b.button->GetImageHeight();
        int x = 0, y = 0;
        if (b.id == IDC_TOP_CLOSE) {
            x = client.right - w - 6;
            y = 6;
        } else {
            // The two login buttons leave a gap of 20 pixels around the middle. With a client
            // width of 400 and cells 80 wide, the left one starts at 200 - 80 - 10 = 110 and ends
            // at 190, and the right one starts at 210.
            x = b.id == IDC_TOP_VESK ? client.Width() / 2 - w - 10 : client.Width() / 2 + 10;
            y = client.bottom - h - 8;
        }
        // Without a strip there is no picture size to use, so the button keeps its place from the
        // template.
        if (b.strip) b.button->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER);
    }
    m_vesk.SetFillColor(kLoginFill);
    m_ali.SetFillColor(kLoginFill);
    m_close.m_bkKind = -1;
    m_web.Create(IDD_WEB, this);
    const CRect web = skin.GetLoginWebRect();
    m_web.MoveWindow(web.left, web.top, web.Width(), web.Height(), FALSE);
    m_web.Navigate(CMyVeskGameApp::Get()->m_config.loginWeb.c_str());
    m_web.ShowWindow(SW_SHOW);
    return TRUE;
}

// Posted, not sent, so the click handler returns before the login window begins to slide.
void CDlgLoginTop::OnVeskLogin() {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_LOGIN_SLIDE, 1, 0);
}

// Asks first, since the login goes on outside the lobby, and then closes the login window. Both
// Cancel and a missing browser entry leave everything open, so the user can still choose the other
// login.
void CDlgLoginTop::OnAliLogin() {
    CDlgMes ask(this);
    ask.SetCountdown(0, 0);
    ask.SetButtons(1);
    ask.SetMessage("为了你的帐号安全，将跳转到支付宝官方\r\n\r\n页面进行登陆，是否继续？\r\n",
                   "提示", 0);
    if (ask.DoModal() != IDOK) return;
    HKEY key = nullptr;
    char browser[1024] = "";
    // In and out value: it carries the buffer's size in bytes into the query and the stored length
    // back.
    DWORD size = sizeof(browser);
    bool found = false;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE", 0,
                        KEY_READ, &key) == ERROR_SUCCESS) {
        // The null value name reads the key's default value, which for an App Paths entry is the
        // program's full path.
        found = ::RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(browser),
                                   &size) == ERROR_SUCCESS;
        ::RegCloseKey(key);
    }
    if (!found) {
        ::MessageBoxA(nullptr, "打开失败,请确保系统装有IE浏览器。", "错误", MB_OK);
        return;
    }
    ::ShellExecuteA(nullptr, "open", browser, CMyVeskGameApp::Get()->m_config.aliLoginWeb.c_str(),
                    nullptr, SW_SHOW);
    // Kept as the last step, because the parent may tear this window down while it handles the
    // message.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
}

void CDlgLoginTop::OnCloseButton() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
}

void CDlgLoginTop::OnLButtonDown(UINT, CPoint) {
    // Dragging is blocked while a slide runs, so the user cannot move the window in the middle of
    // it.
    if (m_slideState == 1) return;
    ::ReleaseCapture();
    // Makes Windows treat the click as one on a title bar, which starts its own move loop. The
    // capture has to be released first, or the loop would not get the mouse.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// Passes each new position on to the login window, but only while m_follow is 1. The message is
// mapped raw because the handler needs the packed lParam.
LRESULT CDlgLoginTop::OnMoveMessage(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    CWnd* parent = GetParent();
    if (parent && m_follow == 1) {
        // The casts to short keep the sign. LOWORD alone would turn x = -10, possible on a monitor
        // left of the main one, into 65526.
        auto* position =
            new TopPosition{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        parent->SendMessage(WM_LOGIN_SLIDE, 0, reinterpret_cast<LPARAM>(position));
    }
    (void)wParam;
    return result;
}

void CDlgLoginTop::OnPaint() {
    CPaintDC dc(this);
    CSkinRes& skin = Skin();
    CMyBitmap* background = skin.GetLoginBk2();
    if (background && background->m_loaded) {
        RECT source{0, 0, background->GetBitmapWidth(), background->GetBitmapHeight()};
        background->Draw(&dc, 0, 0, &source, RGB(255, 0, 255), TRUE);
    }
    // The paint DC starts with the system font, so the dialog's own font is selected for the
    // version text and the old one is put back before the DC ends.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    RECT version{220, 45, 320, 65};
    dc.DrawText(CMyVeskGameApp::Get()->m_versionLabel.c_str(), -1, &version,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

// Reports the background as erased, so the picture drawn in OnPaint does not flicker over a
// cleared window.
BOOL CDlgLoginTop::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// With wParam 0 this handler owns the text and deletes it after the modal box has closed. With
// another wParam it neither shows nor frees lParam.
LRESULT CDlgLoginTop::OnNotice(WPARAM wParam, LPARAM lParam) {
    auto* text = reinterpret_cast<CString*>(lParam);
    SetFocus();
    if (wParam == 0 && text) {
        CDlgMes box(this);
        box.SetCountdown(0, 0);
        box.SetButtons(0);
        box.SetMessage(*text, "公告信息", 0);
        box.DoModal();
    }
    if (wParam == 0) delete text;
    return 0;
}

BOOL CDlgLoginTop::PreTranslateMessage(MSG* msg) {
    // Escape is caught before the dialog code can turn it into a cancel of this window alone. It
    // takes the close button's route through the parent, and TRUE stops further handling of the
    // key.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
