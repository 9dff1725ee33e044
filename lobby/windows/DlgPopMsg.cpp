// clang-format off
#include "DlgPopMsg.h"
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

const COLORREF kTextColour[2] = {0x15ECFF, 0x91FEFA};
const int kSlideTimer = 1;
const int kShowTimer = 2;

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

Gdiplus::Image* Background(int style) {
    return style == 1 ? Skin().GetPopMsgBk2Image() : Skin().GetPopMsgBk();
}

CSize TextExtent(HFONT font, const std::string& text) {
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font);
    RECT r{0, 0, 2000, 2000};
    ::DrawTextA(screen, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return CSize(r.right, r.bottom);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgPopMsg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_BN_CLICKED(IDC_POP_CLOSE, &CDlgPopMsg::OnCloseButton)
END_MESSAGE_MAP()

CDlgPopMsg::CDlgPopMsg() : CDialog(IDD_POPMSG, nullptr) {}

CDlgPopMsg::~CDlgPopMsg() = default;

void CDlgPopMsg::SetContent(const char* text, const char* caption, int displayTime, int style) {
    m_text = text;
    m_caption = caption;
    m_displayTime = displayTime;
    m_style = style;
}

void CDlgPopMsg::SetMargins(int right, int bottom) {
    m_rightMargin = right;
    m_bottomMargin = bottom;
}

BOOL CDlgPopMsg::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = Skin();
    Gdiplus::Image* background = Background(m_style);
    CRect client;
    GetClientRect(&client);
    m_width = background ? static_cast<int>(background->GetWidth()) : client.Width();
    m_height = background ? static_cast<int>(background->GetHeight()) : client.Height();
    HWND close = ::GetDlgItem(m_hWnd, IDC_POP_CLOSE);
    if (m_style == 1) {
        CMyBitmap* shape = skin.GetPopMsgBk2Bitmap();
        if (shape && shape->m_loaded) {
            HRGN region = shape->CreateRegion(RGB(255, 0, 255));
            if (!region)
                ::MessageBoxA(nullptr, "创建HRGN失败", "错误", MB_OK);
            else if (!SetWindowRgn(region, FALSE))
                ::MessageBoxA(nullptr, "设置HRGN失败", "错误", MB_OK);
        }
        ::SetWindowPos(close, nullptr, 215, 80, 16, 16, SWP_NOZORDER);
        m_cursor = 130;
    } else {
        ::SetWindowPos(close, nullptr, m_width - 22, 6, 16, 16, SWP_NOZORDER);
        m_cursor = 35;
    }
    m_left = 10;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowText(m_caption);
    m_font.CreateFont(-m_fontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    m_linkFont.CreateFont(-(m_fontSize + 1), 0, 0, 0, FW_NORMAL, 0, TRUE, 0, GB2312_CHARSET, 0, 0,
                          0, 0, "宋体");
    LayoutText();

    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_work, 0);
    m_final =
        CRect(m_work.right - m_rightMargin - m_width, m_work.bottom - m_bottomMargin - m_height,
              m_work.right - m_rightMargin, m_work.bottom - m_bottomMargin);
    m_current = m_final;
    m_current.top = m_final.bottom - 10;
    m_slide.Begin(m_height);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_current.left, m_current.top, m_current.Width(),
                   m_current.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetTimer(kSlideTimer, 30);
    return FALSE;
}

void CDlgPopMsg::LayoutText() {
    const std::string text = m_text.Str();
    std::string buffer;
    bool inLink = false;
    for (char c : text) {
        if (c != '$') {
            buffer += c;
            continue;
        }
        if (!buffer.empty()) {
            if (inLink)
                AddLinkPiece(buffer);
            else
                AddTextPiece(buffer);
        }
        buffer.clear();
        inLink = !inLink;
    }
    if (!buffer.empty()) AddTextPiece(buffer);
}

void CDlgPopMsg::AddTextPiece(const std::string& text) {
    Piece piece;
    piece.text = boxtext::WrapText(text + " ", 30);
    if (piece.text.empty()) return;
    const CSize size = TextExtent(m_font, piece.text);
    piece.rect = CRect(m_left, m_cursor, m_left + size.cx, m_cursor + size.cy);
    m_cursor += size.cy - 2;
    m_pieces.push_back(piece);
}

void CDlgPopMsg::AddLinkPiece(const std::string& part) {
    const size_t comma = part.find(',');
    Piece piece;
    piece.link = true;
    std::string linkText = part.substr(0, comma);
    if (comma != std::string::npos)
        for (char c : part.substr(comma + 1))
            if (c != ',') piece.address += c;
    if (linkText.empty()) return;
    piece.text = boxtext::WrapText(linkText + " ", 30);
    const CSize size = TextExtent(m_linkFont, piece.text);
    piece.rect = CRect(m_left, m_cursor, m_left + size.cx, m_cursor + size.cy);
    m_cursor += size.cy;
    m_pieces.push_back(piece);
}

void CDlgPopMsg::OnTimer(UINT_PTR id) {
    if (id == kSlideTimer) {
        int top = m_current.top;
        const bool done = m_slide.Tick(top);
        m_current.top = top;
        ::SetWindowPos(m_hWnd, nullptr, m_current.left, m_current.top, m_current.Width(),
                       m_current.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
        if (done) {
            KillTimer(kSlideTimer);
            SetTimer(kShowTimer, m_displayTime > 0 ? m_displayTime : 1);
        }
    } else if (id == kShowTimer) {
        KillTimer(kShowTimer);
        if (m_displayTime != 0) PostMessage(WM_CLOSE);
    }
}

void CDlgPopMsg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC& back = m_back.Prepare(dc, CSize(m_width, m_height));
    back.FillSolidRect(0, 0, m_width, m_height, RGB(40, 90, 160));
    if (Gdiplus::Image* background = Background(m_style)) {
        Gdiplus::Graphics graphics(back.GetSafeHdc());
        graphics.DrawImage(background, 0, 0, m_width, m_height);
    }
    back.SetBkMode(TRANSPARENT);
    if (m_style == 0) {
        HGDIOBJ old = back.SelectObject(&m_font);
        back.SetTextColor(RGB(255, 255, 255));
        RECT title{10, 8, m_width - 30, 30};
        back.DrawText(m_caption, &title, DT_NOPREFIX | DT_SINGLELINE);
        back.SelectObject(old);
    }
    for (const Piece& piece : m_pieces) {
        HGDIOBJ old = back.SelectObject(piece.link ? &m_linkFont : &m_font);
        back.SetTextColor(piece.link ? RGB(255, 255, 255) : kTextColour[m_style == 1]);
        RECT r = piece.rect;
        back.DrawText(piece.text.c_str(), -1, &r, DT_NOPREFIX);
        back.SelectObject(old);
    }
    // The window shows the bottom of the picture while it grows.
    const int shown = client.Height();
    dc.BitBlt(0, 0, m_width, shown, &back, 0, 0, SRCCOPY);
}

BOOL CDlgPopMsg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgPopMsg::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    CSkinRes& skin = Skin();
    skinbutton::PaintStrip(item, m_style == 1 ? skin.GetPopMsgClose2() : skin.GetPopMsgClose(),
                           RGB(40, 90, 160), false);
}

const CDlgPopMsg::Piece* CDlgPopMsg::LinkAt(CPoint point) const {
    for (const Piece& piece : m_pieces)
        if (piece.link && piece.rect.PtInRect(point)) return &piece;
    return nullptr;
}

void CDlgPopMsg::OnLButtonDown(UINT, CPoint point) {
    const Piece* link = LinkAt(point);
    // Addresses come from the server: only web addresses are opened.
    if (link && IsWebAddress(link->address))
        ::ShellExecuteA(nullptr, "open", link->address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CDlgPopMsg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (LinkAt(point)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CDialog::OnSetCursor(wnd, hitTest, message);
}

void CDlgPopMsg::OnCloseButton() {
    PostMessage(WM_CLOSE);
}

void CDlgPopMsg::OnCancel() {
    DestroyWindow();
}

BOOL CDlgPopMsg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CDlgPopMsg::PostNcDestroy() {
    if (m_owner) ::PostMessageA(m_owner, WM_LOBBY_POPUP, 0, m_id);
}
