// clang-format off
#include "DlgPopMsg.h"
#include <gdiplus.h>
// clang-format on

#include "BoxText.h"
#include "ImgHlWnd.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "resource.h"

namespace {

const COLORREF kTextColour[2] = {0x15ECFF, 0x91FEFA};
const COLORREF kGlowColour[2] = {0xA64502, 0x1F1F5C};
const wchar_t kFamily[] = L"宋体";
const int kSlideTimer = 1;
const int kShowTimer = 2;

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

Gdiplus::Image* Background(int style) {
    return style == 1 ? Skin().GetPopMsgBk2Image() : Skin().GetPopMsgBk();
}

// The colour of the picture at (x, y), for what stands on it; white when
// the picture has no pixels to read.
COLORREF PixelOf(Gdiplus::Image* image, int x, int y) {
    if (!image || image->GetType() != Gdiplus::ImageTypeBitmap) return RGB(255, 255, 255);
    Gdiplus::Color colour;
    if (static_cast<Gdiplus::Bitmap*>(image)->GetPixel(x, y, &colour) != Gdiplus::Ok)
        return RGB(255, 255, 255);
    return RGB(colour.GetR(), colour.GetG(), colour.GetB());
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgPopMsg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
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
    m_close.SubclassDlgItem(IDC_POP_CLOSE, this);
    if (m_style == 1) {
        CMyBitmap* shape = skin.GetPopMsgBk2Bitmap();
        if (shape && shape->m_loaded) {
            HRGN region = shape->CreateRegion(RGB(255, 0, 255));
            if (!region)
                ::MessageBoxA(nullptr, "创建HRGN失败", "错误", MB_OK);
            else if (!SetWindowRgn(region, FALSE))
                ::MessageBoxA(nullptr, "设置HRGN失败", "错误", MB_OK);
        }
        m_close.SetWindowPos(nullptr, 215, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_close.SetImage(skin.GetPopMsgClose2());
        m_cursor = 130;
    } else {
        m_close.SetWindowPos(nullptr, m_width - 22, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_close.SetImage(skin.GetPopMsgClose());
        m_cursor = 35;
    }
    // The button's round corners show the picture's colour under it.
    CRect closeRect;
    m_close.GetWindowRect(&closeRect);
    ScreenToClient(&closeRect);
    m_close.SetFillColor(
        PixelOf(background, closeRect.left + closeRect.Width() / 2, closeRect.top + 1));
    m_left = 10;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowText(m_caption);
    if (m_style == 0 && m_title.Create(m_caption, RGB(255, 255, 255), 0xFF0000, kFamily, m_fontSize,
                                       0, 10, 8, nullptr, nullptr, this))
        m_title.SetImage(background);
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

void CDlgPopMsg::KeepPiece(std::unique_ptr<CTextPictureWnd> piece, BOOL made, int advance) {
    if (!made) return; // a piece that could not be made is left out
    piece->SetImage(Background(m_style));
    m_cursor += advance;
    m_pieces.push_back(std::move(piece));
}

void CDlgPopMsg::AddTextPiece(const std::string& text) {
    const std::string wrapped = boxtext::WrapText(text + " ", 30);
    if (wrapped.empty()) return;
    auto piece = std::make_unique<CImgTextWnd>();
    int height = 0;
    const BOOL made =
        piece->Create(wrapped.c_str(), kTextColour[m_style == 1], kGlowColour[m_style == 1],
                      kFamily, m_fontSize, 0, m_left, m_cursor, nullptr, &height, this);
    KeepPiece(std::move(piece), made, height - 2);
}

void CDlgPopMsg::AddLinkPiece(const std::string& part) {
    const size_t comma = part.find(',');
    const std::string linkText = part.substr(0, comma);
    std::string address;
    if (comma != std::string::npos)
        for (char c : part.substr(comma + 1))
            if (c != ',') address += c;
    if (linkText.empty()) return;
    const std::string wrapped = boxtext::WrapText(linkText + " ", 30);
    auto piece = std::make_unique<CImgHlWnd>();
    int height = 0;
    const COLORREF glow = kGlowColour[m_style == 1];
    const BOOL made = piece->Create(wrapped.c_str(), address.c_str(), RGB(255, 255, 255), glow,
                                    kTextColour[m_style == 1], glow, kFamily, m_fontSize + 1, 1,
                                    m_left, m_cursor, nullptr, &height, this);
    KeepPiece(std::move(piece), made, height);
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
    // The window shows the bottom of the picture while it grows.
    const int shown = client.Height();
    dc.BitBlt(0, 0, m_width, shown, &back, 0, 0, SRCCOPY);
}

BOOL CDlgPopMsg::OnEraseBkgnd(CDC*) {
    return TRUE;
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
