// clang-format off
#include "DlgMes.h"
#include <gdiplus.h>
// clang-format on

#include "BoxText.h"
#include "GlowText.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "WebAddress.h"
#include "resource.h"

#include <shellapi.h>

namespace {

// These three index the same skin table through GetPngButton, which holds the box picture as well
// as the button strips.
const int kBoxPicture = 26;
const int kOkStrip = 8;
const int kCancelStrip = 9;
const wchar_t kFamily[] = L"宋体";
const int kFontSize = 14;

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

// A missing picture counts as 0 pixels wide and high, so the layout sums below work without null
// checks.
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
ON_MESSAGE(CHyperLink2::kAddressMessage, &CDlgMes::OnLinkClicked)
END_MESSAGE_MAP()

CDlgMes::CDlgMes(CWnd* parent) : CDialog(IDD_MESSAGE, parent) {}

CDlgMes::~CDlgMes() = default;

// Only mode 1 with at least one second starts a countdown. OnInitDialog reads both values, so this
// must be called before DoModal.
void CDlgMes::SetCountdown(int mode, int seconds) {
    m_countdownMode = mode;
    m_seconds = seconds;
}

// Style 1 gives OK and Cancel; other values give a single centred OK.
void CDlgMes::SetButtons(int style) {
    m_buttonStyle = style;
}

// Must run before DoModal, since OnInitDialog turns the wrapped text into a picture once. If the
// text does not split, the whole of it is shown as plain text. Null text or caption becomes empty.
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

// Sizes the box around its contents: the text is rendered first, its size gives the window size,
// and the link, buttons and countdown label are then placed from the bottom edge upwards.
BOOL CDlgMes::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = Skin();
    m_skinWin.SetSkin(&skin);
    m_skinWin.Install(this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    m_ok.SetImage(skin.GetPngButton(kOkStrip));
    m_cancel.SetImage(skin.GetPngButton(kCancelStrip));
    m_ok.SetFillColor(skin.GetBkColor(2));
    m_cancel.SetFillColor(skin.GetBkColor(2));
    SetWindowText(m_caption);

    const std::wstring text = CTextPictureWnd::Wide(m_displayText);
    // Rendered once here and kept, so OnPaint only has to copy the picture.
    m_textImage.reset(
        RenderTextBitmap(text.c_str(), kFamily, kFontSize, 0, skin.GetListColor(0), 1, 1));
    const int textWidth = ImageWidth(m_textImage.get());
    const int textHeight = ImageHeight(m_textImage.get());

    Gdiplus::Image* box = skin.GetPngButton(kBoxPicture);
    const int buttonWidth = m_ok.GetCellWidth();
    const int buttonHeight = m_ok.GetImageHeight();

    // With a box picture 60 wide and 80 high, text 200 by 40 and buttons 24 high, the width is 60
    // + 200 + 20 = 280, raised to 300. The height is 24 + 40 + 65 = 129, raised to 80 + 60 = 140.
    // A link adds 20 before that second check.
    int width = ImageWidth(box) + textWidth + 20;
    if (width < 300) width = 300;
    int height = buttonHeight + textHeight + 65 + (m_linkMode == 1 ? 20 : 0);
    if (height < ImageHeight(box) + 60) height = ImageHeight(box) + 60;

    int linkWidth = 0, linkHeight = 0;
    if (m_linkMode == 1 && m_link.Create(m_linkText, m_linkAddress, RGB(0, 0, 255),
                                         skin.GetListColor(0), skin.GetListColor(2), kFamily,
                                         kFontSize, 4, 10, 10, &linkWidth, &linkHeight, this)) {
        // The link's text names it for whoever looks for it.
        m_link.SetWindowText(m_linkText);
        m_link.ShowWindow(SW_SHOW);
    }

    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    // Measured after the resize, because everything below is placed by the final client area.
    CRect client;
    GetClientRect(&client);
    const int buttonTop = client.bottom - 2 - buttonHeight;
    // When there is no link, or it could not be created, it has no window and is skipped.
    // Otherwise its lower edge sits 5 pixels above the buttons.
    if (m_link.GetSafeHwnd())
        m_link.MoveWindow((client.Width() - linkWidth) / 2, buttonTop - 5 - linkHeight, linkWidth,
                          linkHeight, FALSE);
    const int centre = client.Width() / 2;
    if (m_buttonStyle == 1) {
        // The pair keeps 30 pixels between the buttons. With a client width of 300 and buttons 70
        // wide, OK covers 65 to 135 and Cancel starts at 165.
        m_ok.MoveWindow(centre - 15 - buttonWidth, buttonTop, buttonWidth, buttonHeight, FALSE);
        m_cancel.MoveWindow(centre + 15, buttonTop, buttonWidth, buttonHeight, FALSE);
    } else {
        m_ok.MoveWindow(centre - buttonWidth / 2, buttonTop, buttonWidth, buttonHeight, FALSE);
        m_cancel.ShowWindow(SW_HIDE);
    }
    CRect window;
    GetWindowRect(&window);
    // Called directly, since OnSize did nothing for the resize above while m_initialised was still
    // 0.
    SetRoundRegion(window.Width(), window.Height());

    HWND label = ::GetDlgItem(m_hWnd, IDC_COUNTDOWN);
    if (m_countdownMode == 1 && m_seconds >= 1) {
        CRect okNow;
        m_ok.GetWindowRect(&okNow);
        // The label is a child of the box, so the button's screen rectangle has to be turned into
        // client coordinates first.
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
        // Replaces the earlier centring with one that leaves out the taskbar. In a work area of
        // 1920 by 1040, a box of 300 by 140 goes to 810, 450.
        SetWindowPos(nullptr, work.left + (work.right - work.left - window.Width()) / 2,
                     work.top + (work.bottom - work.top - window.Height()) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
    m_initialised = 1;
    return TRUE;
}

void CDlgMes::SetRoundRegion(int width, int height) {
    // The region leaves out its right and lower edges, hence the extra pixel each way. The window
    // takes ownership of it, so it is not deleted here.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, width + 1, height + 1, 9, 9), TRUE);
}

// The label paints no background of its own, so the box behind it is redrawn at once together with
// the label. Otherwise the new number would be drawn over the old one.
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
    {
        // The inner block ends the Graphics object before Present copies the buffer, so its
        // drawing is complete by then.
        Gdiplus::Graphics graphics(back.GetSafeHdc());
        graphics.SetPageUnit(Gdiplus::UnitPixel);
        Gdiplus::Image* box = skin.GetPngButton(kBoxPicture);
        if (box) graphics.DrawImage(box, 0, 0, ImageWidth(box), ImageHeight(box));
        if (m_textImage) {
            const int textHeight = ImageHeight(m_textImage.get());
            // The text starts 20 pixels down at most and moves up when the buttons would come too
            // close. With a client height of 249, buttons 24 high and text 200 high, y is 249 - 24
            // - 200 - 10 = 15.
            int y = client.Height() - m_ok.GetImageHeight() - textHeight - 10;
            if (y > 20) y = 20;
            graphics.DrawImage(m_textImage.get(), ImageWidth(box), y, ImageWidth(m_textImage.get()),
                               textHeight);
        }
    }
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

// Starting from 3, the label shows (3), (2), (1) and (0), and the box closes on the third tick.
// The caller gets IDOK, just as if the user had pressed OK.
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
    // A stock brush belongs to the system and needs no deleting. It lets the box show through
    // behind static text.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// Owns the address and deletes it on every path. The shell would open a file or program just as
// readily, so only text that passes IsWebAddress gets to it.
LRESULT CDlgMes::OnLinkClicked(WPARAM wParam, LPARAM lParam) {
    auto* address = reinterpret_cast<CString*>(lParam);
    if (wParam == 0 && address && IsWebAddress(address->Str()))
        ::ShellExecuteA(nullptr, "open", *address, nullptr, nullptr, SW_SHOWNORMAL);
    delete address;
    return 0;
}

// Blocks until the box closes and returns DoModal's result, so a countdown that runs out looks
// like OK to the caller.
int ShowMessageBox(const char* text, const char* caption, int style, int countdownMode,
                   int countdownSeconds, int linkMode) {
    CDlgMes box;
    box.m_workArea = 1;
    box.SetCountdown(countdownMode, countdownSeconds);
    box.SetButtons(style);
    box.SetMessage(text, caption, linkMode);
    return static_cast<int>(box.DoModal());
}
