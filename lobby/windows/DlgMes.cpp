// clang-format off
#include "DlgMes.h"
#include <gdiplus.h>
// clang-format on

#include "BoxText.h"
#include "WebAddress.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "SkinButtonPaint.h"
#include "resource.h"

#include <shellapi.h>

namespace {

const int kBoxPicture = 26;

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

int ImageWidth(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetWidth()) : 0;
}
int ImageHeight(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMes, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_MESSAGE(WM_LOBBY_LINK_CLICKED, &CDlgMes::OnLinkClicked)
ON_CONTROL(STN_CLICKED, CDlgMes::kLinkId, &CDlgMes::OnLinkStatic)
END_MESSAGE_MAP()

CDlgMes::CDlgMes(CWnd* parent) : CDialog(IDD_MESSAGE, parent) {}

CDlgMes::~CDlgMes() = default;

void CDlgMes::SetCountdown(int mode, int seconds) {
    m_countdownMode = mode;
    m_seconds = seconds;
}

void CDlgMes::SetButtons(int style) {
    m_buttonStyle = style;
}

void CDlgMes::SetMessage(const char* text, const char* caption, int linkMode) {
    const std::string whole = text ? text : "";
    m_linkMode = linkMode;
    std::string message, linkText, address;
    if (linkMode == 1 && boxtext::SplitLink(whole, message, linkText, address)) {
        m_displayText = boxtext::WrapText(message + " ", kWrapWidth);
        m_linkText = linkText;
        m_linkAddress = address;
    } else {
        m_linkMode = 0;
        m_displayText = boxtext::WrapText(whole + " ", kWrapWidth);
    }
    m_caption = caption ? caption : "";
}

BOOL CDlgMes::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = Skin();
    m_skinWin.SetSkin(&skin);
    m_skinWin.Install(this);
    SetWindowText(m_caption);

    // The text's size in the box's font.
    m_textFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    {
        HDC screen = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(screen, m_textFont);
        RECT r{0, 0, 2000, 2000};
        ::DrawTextA(screen, m_displayText, -1, &r, DT_CALCRECT | DT_NOPREFIX);
        ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        m_textSize = CSize(r.right, r.bottom);
    }

    Gdiplus::Image* box = skin.GetPngButton(kBoxPicture);
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    RECT okRect;
    ::GetWindowRect(ok, &okRect);
    const int buttonWidth = okRect.right - okRect.left;
    const int buttonHeight = okRect.bottom - okRect.top;

    int width = ImageWidth(box) + m_textSize.cx + 20;
    if (width < 300) width = 300;
    int height = buttonHeight + m_textSize.cy + 65 + (m_linkMode == 1 ? 20 : 0);
    if (height < ImageHeight(box) + 60) height = ImageHeight(box) + 60;

    if (m_linkMode == 1) {
        m_linkFont.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, GB2312_CHARSET, 0, 0, 0, 0,
                              "宋体");
        m_link = ::CreateWindowExA(
            0, "STATIC", m_linkText, WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER, 10, 10, 10, 10,
            m_hWnd, reinterpret_cast<HMENU>(kLinkId), ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(m_link, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_linkFont)), FALSE);
    }

    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    CRect client;
    GetClientRect(&client);
    const int buttonTop = client.bottom - 2 - buttonHeight;
    if (m_link) {
        HDC screen = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(screen, m_linkFont);
        SIZE extent{0, 0};
        ::GetTextExtentPoint32A(screen, m_linkText, m_linkText.GetLength(), &extent);
        ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        ::MoveWindow(m_link, (client.Width() - extent.cx) / 2, buttonTop - 5 - extent.cy, extent.cx,
                     extent.cy, FALSE);
    }
    const int centre = client.Width() / 2;
    if (m_buttonStyle == 1) {
        ::MoveWindow(ok, centre - 15 - buttonWidth, buttonTop, buttonWidth, buttonHeight, FALSE);
        ::MoveWindow(cancel, centre + 15, buttonTop, buttonWidth, buttonHeight, FALSE);
    } else {
        ::MoveWindow(ok, centre - buttonWidth / 2, buttonTop, buttonWidth, buttonHeight, FALSE);
        ::ShowWindow(cancel, SW_HIDE);
    }
    CRect window;
    GetWindowRect(&window);
    SetRoundRegion(window.Width(), window.Height());

    HWND label = ::GetDlgItem(m_hWnd, IDC_COUNTDOWN);
    if (m_countdownMode == 1 && m_seconds >= 1) {
        RECT okNow;
        ::GetWindowRect(ok, &okNow);
        ScreenToClient(&okNow);
        ::MoveWindow(label, okNow.right + 3, buttonTop + 5, 40, 16, FALSE);
        ShowCountdown();
        SetTimer(1, 1000);
    } else {
        ::ShowWindow(label, SW_HIDE);
    }

    if (m_workArea) {
        RECT work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(nullptr, work.left + (work.right - work.left - window.Width()) / 2,
                     work.top + (work.bottom - work.top - window.Height()) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    m_initialised = 1;
    return TRUE;
}

void CDlgMes::SetRoundRegion(int width, int height) {
    SetWindowRgn(::CreateRoundRectRgn(0, 0, width + 1, height + 1, 9, 9), TRUE);
}

void CDlgMes::ShowCountdown() {
    CString text;
    text.Format("(%d)", m_seconds);
    HWND label = ::GetDlgItem(m_hWnd, IDC_COUNTDOWN);
    ::SetWindowTextA(label, text);
    RECT r;
    ::GetWindowRect(label, &r);
    ScreenToClient(&r);
    ::RedrawWindow(m_hWnd, &r, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgMes::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CSkinRes& skin = Skin();
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, skin.GetListColor(2));
    Gdiplus::Image* box = skin.GetPngButton(kBoxPicture);
    {
        Gdiplus::Graphics graphics(back.GetSafeHdc());
        if (box) graphics.DrawImage(box, 0, 0, ImageWidth(box), ImageHeight(box));
    }
    RECT ok;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDOK), &ok);
    const int okHeight = ok.bottom - ok.top;
    int y = client.Height() - okHeight - m_textSize.cy - 10;
    if (y > 20) y = 20;
    RECT text{ImageWidth(box), y, ImageWidth(box) + m_textSize.cx, y + m_textSize.cy};
    HGDIOBJ old = back.SelectObject(&m_textFont);
    back.SetBkMode(TRANSPARENT);
    back.SetTextColor(skin.GetListColor(0));
    back.DrawText(m_displayText, &text, DT_NOPREFIX);
    back.SelectObject(old);
    m_back.Present(dc, dc.m_ps.rcPaint);
}

BOOL CDlgMes::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgMes::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (!m_initialised) return;
    CRect window;
    GetWindowRect(&window);
    SetRoundRegion(window.Width(), window.Height());
}

void CDlgMes::OnTimer(UINT_PTR id) {
    if (id != 1) return;
    --m_seconds;
    ShowCountdown();
    if (m_seconds <= 0) {
        KillTimer(1);
        EndDialog(IDOK);
    }
}

HBRUSH CDlgMes::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    if (ctlType != CTLCOLOR_STATIC) return CDialog::OnCtlColor(dc, wnd, ctlType);
    dc->SetBkMode(TRANSPARENT);
    if (wnd && wnd->GetSafeHwnd() == m_link) dc->SetTextColor(RGB(0, 0, 255));
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CDlgMes::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    CSkinRes& skin = Skin();
    skinbutton::PaintStrip(item, skin.GetPngButton(id == IDOK ? 8 : 9), skin.GetBkColor(2), true);
}

void CDlgMes::OnLinkStatic() {
    PostMessage(WM_LOBBY_LINK_CLICKED, 0, reinterpret_cast<LPARAM>(new CString(m_linkAddress)));
}

LRESULT CDlgMes::OnLinkClicked(WPARAM wParam, LPARAM lParam) {
    auto* address = reinterpret_cast<CString*>(lParam);
    if (wParam == 0 && address && IsWebAddress(address->Str()))
        ::ShellExecuteA(nullptr, "open", *address, nullptr, nullptr, SW_SHOWNORMAL);
    delete address;
    return 0;
}

int ShowMessageBox(const char* text, const char* caption, int style, int countdownMode,
                   int countdownSeconds, int linkMode) {
    CDlgMes box;
    box.m_workArea = 1;
    box.SetCountdown(countdownMode, countdownSeconds);
    box.SetButtons(style);
    box.SetMessage(text, caption, linkMode);
    return static_cast<int>(box.DoModal());
}
