/*
 * Shows a message box drawn from skin bitmaps. The constructor splits the text into lines;
 * OnInitDialog loads the skin, measures the lines, sizes and shapes the window and places either
 * OK or Yes and No. OnPaint composes the picture off screen from the same lines, font and slot
 * sizes, so a change to the layout numbers in one place has to be matched in the other. A button,
 * a key or the countdown in OnTimer ends the dialog, and HideAndClose borrows that countdown to
 * end it from code.
 */
#include "MyMsgBox.h"

#include "BitmapHelpers.h"
#include "RenderMgr.h"
#include "StringSplitter.h"
#include "resource.h"

#include <algorithm>

namespace {

// Corner pixels of this colour are cut from the window's shape and skipped when the corners are
// drawn.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Resource and size of each skin slot. Slot 2 (pressed) loads the normal
// button's resource as a second object, so painting can tell the two apart.
// The sizes stand in when a bitmap cannot be loaded.
struct SlotInfo {
    UINT resource;
    int width, height;
};

// The position in this table is the slot number: LoadBitmaps and SlotSize use one index for both
// this table and m_bitmaps, so the order must match the slot constants.
const SlotInfo kSlots[] = {
    {IDB_BUTTON_NORMAL, 71, 19},     // button, normal
    {IDB_BUTTON_HOVER, 71, 19},      // button, hover
    {IDB_BUTTON_NORMAL, 71, 19},     // button, pressed
    {IDB_ICON_EXCLAMATION, 49, 45},  // exclamation icon
    {IDB_CORNER_TOP_LEFT, 8, 34},    // top-left corner
    {IDB_EDGE_LEFT, 6, 1},           // left edge
    {IDB_CORNER_BOTTOM_LEFT, 8, 7},  // bottom-left corner
    {IDB_EDGE_TOP, 1, 33},           // top edge: the title band
    {IDB_CORNER_TOP_RIGHT, 8, 34},   // top-right corner
    {IDB_EDGE_RIGHT, 6, 1},          // right edge
    {IDB_CORNER_BOTTOM_RIGHT, 8, 7}, // bottom-right corner
    {IDB_EDGE_BOTTOM, 1, 6},         // bottom edge
    {IDB_SHINE_NARROW, 1, 3},        // highlight strip, narrow
    {IDB_SHINE_WIDE, 1, 10},         // highlight strip, wide
};

// One pointer per thread, so boxes on different threads do not see each other. It does not own the
// box.
thread_local CMyMsgBox* t_currentBox = nullptr;

// The fades add up a float step, which can run slightly past either end; converting such a value
// without the clamp would give a wrong opacity.
unsigned char Opacity(float a) {
    return static_cast<unsigned char>(std::clamp(a, 0.0f, 255.0f));
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CMyMsgBox, CDialog)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_BOX_YES, &CMyMsgBox::OnYes)
    ON_BN_CLICKED(IDC_BOX_NO, &CMyMsgBox::OnNo)
    ON_BN_CLICKED(IDC_BOX_RETRY, &CMyMsgBox::OnRetry)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

CMyMsgBox::CMyMsgBox(const char* text, const char* caption, UINT type, int timeoutSeconds,
                     CWnd* parent)
    : CDialog(IDD_MYMSGBOX, parent), m_caption(caption), m_type(type),
      m_remaining(timeoutSeconds > 0 ? timeoutSeconds : 0) {
    // The split is done once, before there is a window; measuring and painting both work from
    // m_lines.
    StringSplitter splitter;
    splitter.SetSeparator("\n");
    splitter.SetText(text);
    splitter.Split(m_lines);
    AllocBitmaps();
}

CMyMsgBox::~CMyMsgBox() {
    FreeBitmaps();
}

CMyMsgBox* CMyMsgBox::Current() {
    return t_currentBox;
}
void CMyMsgBox::SetCurrent(CMyMsgBox* box) {
    t_currentBox = box;
}

void CMyMsgBox::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BOX_OK, m_btnOK);
    DDX_Control(dx, IDC_BOX_CANCEL, m_btnCancel);
    DDX_Control(dx, IDC_BOX_YES, m_btnYes);
    DDX_Control(dx, IDC_BOX_NO, m_btnNo);
    DDX_Control(dx, IDC_BOX_RETRY, m_btnRetry);
}

// ---- skin -------------------------------------------------------------------

void CMyMsgBox::AllocBitmaps() {
    // The objects exist from the constructor on, still without an image, so the pointers handed to
    // buttons and drawing calls are not null.
    for (auto& bitmap : m_bitmaps)
        bitmap = std::make_unique<CBitmap>();
}

// The buttons still point to these bitmaps when the destructor calls this, but their own
// destructors delete nothing except the grey copies they made.
void CMyMsgBox::FreeBitmaps() {
    for (auto& bitmap : m_bitmaps)
        bitmap.reset();
}

void CMyMsgBox::LoadBitmaps() {
    // A failed load is not reported: the slot stays without an image and SlotSize answers with the
    // table's size, so the layout still works.
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_bitmaps[slot]->LoadBitmap(kSlots[slot].resource);
}

CSize CMyMsgBox::SlotSize(int slot) const {
    if (m_bitmaps[slot] && m_bitmaps[slot]->m_hObject) return m_bitmaps[slot]->GetSize();
    return CSize(kSlots[slot].width, kSlots[slot].height);
}

// Layout and painting both take their font from here; with different fonts the measured box would
// no longer fit its text.
void CMyMsgBox::MakeTextFont(CFont& font) const {
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, "Arial");
}

// ---- layout -----------------------------------------------------------------

BOOL CMyMsgBox::OnInitDialog() {
    // The base class goes first, because the buttons bound in DoDataExchange are used below.
    CDialog::OnInitDialog();
    LoadBitmaps();
    const CSize corner = SlotSize(kCornerTopLeft);    // cornerW x titleH
    const CSize bottom = SlotSize(kCornerBottomLeft); // bottomW x bottomH
    const CSize icon = SlotSize(kIcon);
    const CSize button = SlotSize(kButtonNormal);

    int textW = 0, textH = 0;
    {
        CFont font;
        MakeTextFont(font);
        CClientDC dc(this);
        CSelectGuard select(dc, font);
        for (int i = 0; i < m_lines.GetSize(); ++i) {
            CRect line(0, 0, 0, 0);
            dc.DrawText(m_lines[i], &line, DT_CALCRECT);
            textW = std::max(textW, static_cast<int>(line.Width()));
            // Three pixels separate the lines, and the last line has them too. The drawing loop
            // advances by the same amount.
            textH += line.Height() + 3;
        }
    }

    // The five buttons start disabled and hidden; place brings back those this type of box needs.
    CBmpButton* const buttons[] = {&m_btnOK, &m_btnCancel, &m_btnYes, &m_btnNo, &m_btnRetry};
    for (CBmpButton* b : buttons) {
        b->EnableButton(FALSE);
        b->ShowWindow(SW_HIDE);
    }

    // For one line of 100 by 14 pixels with an OK button and the table's sizes: 128 wide and 17 +
    // 19 + 28 = 64 high inside, and with the frame 144 by 105. The button then stands at y = 105 -
    // 19 - 16 = 70.
    int innerW = textW + 28;
    int innerH = textH + button.cy + 28;
    if (m_remaining > 0) innerH += 28;
    if (HasIcon()) {
        innerW += icon.cx + 14;
        // Without a countdown a short text is raised to the icon's height. With one, the 28 pixels
        // just added and a 17-pixel line already make up the icon's 45.
        if (m_remaining == 0 && textH < icon.cy) innerH += icon.cy - textH;
    }
    // Short texts must still leave room for the buttons: two of 71 with three gaps of 14 need 184,
    // a single one with two gaps needs 99.
    innerW = std::max<int>(innerW, IsYesNo() ? 2 * button.cx + 42 : button.cx + 28);

    m_frame = CRect(0, 0, innerW, innerH);
    SetWindowRgn(MakeShape(innerW, innerH), TRUE); // the window owns the region now
    const int w = innerW + 2 * corner.cx;
    const int h = innerH + corner.cy + bottom.cy;
    m_frame = CRect(0, 0, w, h);
    SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const int y = h - button.cy - 16;
    auto place = [&](CBmpButton& b, int x) {
        b.EnableButton(TRUE);
        b.ShowWindow(SW_SHOW);
        // The move comes before SetBitmaps, which reads the button's current position and keeps it
        // while taking the image's size.
        b.MoveWindow(x, y, button.cx, button.cy, TRUE);
        // No disabled bitmap is given, so each button makes and owns a grey copy.
        b.SetBitmaps(m_bitmaps[kButtonNormal].get(), m_bitmaps[kButtonHover].get(),
                     m_bitmaps[kButtonPressed].get(), nullptr);
        CString caption;
        // The caption is the text the control already has; -1 for both positions centres it.
        b.GetWindowText(caption);
        b.SetCaption(caption, -1, -1);
    };
    if (IsYesNo()) {
        // In a box 200 wide this gives x = (200 - 142 - 14) / 2 = 22. No starts at 107 and ends at
        // 178, which leaves 22 on the right as well.
        const int x = (w - 2 * button.cx - 14) / 2;
        place(m_btnYes, x);
        place(m_btnNo, x + button.cx + 14);
        GotoDlgCtrl(&m_btnYes);
    } else {
        place(m_btnOK, (w - button.cx) / 2);
        GotoDlgCtrl(&m_btnOK);
    }

    if (m_remaining > 0) {
        // The timer just prompts a look at the clock; the seconds come from the tick count, so
        // late or merged timer messages do not slow the countdown.
        SetTimer(kCountdownTimer, 50);
        m_lastTick = ::GetTickCount();
        m_carry = 0;
    }
    return FALSE; // the focus is set
}

// The window's shape: the inner rectangle, the four bands and the four
// corners cut along their magenta pixels.
HRGN CMyMsgBox::MakeShape(int innerW, int innerH) const {
    // The frame is added here from the inner size, so the sums must agree with the outer size
    // OnInitDialog computes from the same corners.
    const CSize corner = SlotSize(kCornerTopLeft);
    const CSize bottom = SlotSize(kCornerBottomLeft);
    const int cw = corner.cx, th = corner.cy, bw = bottom.cx, bh = bottom.cy;

    CRgn shape;
    shape.CreateRectRgn(cw, th, cw + innerW, th + innerH);
    auto addRect = [&](int l, int t, int r, int b) {
        CRgn part;
        part.CreateRectRgn(l, t, r, b);
        shape.CombineRgn(&shape, &part, RGN_OR);
    };
    auto addCorner = [&](int slot, int x, int y) {
        CRgn part;
        // The region object takes over the handle and deletes it; combining copies the area, so
        // the part may go at the end of the call.
        part.Attach(BitmapToRegion(*m_bitmaps[slot], kKey, 0));
        if (!part.m_hObject) { // no bitmap: the corner is square
            part.CreateRectRgn(0, 0, SlotSize(slot).cx, SlotSize(slot).cy);
        }
        part.OffsetRgn(x, y);
        shape.CombineRgn(&shape, &part, RGN_OR);
    };
    addCorner(kCornerTopLeft, 0, 0);
    addRect(cw, 0, innerW + cw, th);
    addRect(0, th, cw, innerH + th);
    addCorner(kCornerBottomLeft, 0, innerH + th);
    // The lower band runs between the bottom corners, whose width bw may differ from that of the
    // top ones.
    addRect(bw, innerH + th, 2 * cw + innerW - bw, th + innerH + bh);
    addCorner(kCornerTopRight, innerW + cw, 0);
    addRect(innerW + cw, th, innerW + 2 * cw, innerH + th);
    addCorner(kCornerBottomRight, 2 * cw + innerW - bw, innerH + th);
    // Detaching passes the region to the caller; otherwise the local object would delete it on
    // return.
    return static_cast<HRGN>(shape.Detach());
}

// ---- behaviour --------------------------------------------------------------

int CMyMsgBox::OnCreate(LPCREATESTRUCT cs) {
    if (CDialog::OnCreate(cs) == -1) return -1;
    return 0;
}

BOOL CMyMsgBox::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_SPACE)) {
        // Enter and Space act as a click on the button that has the focus; with the focus
        // elsewhere the key goes to the base class alone.
        if (CWnd* focus = GetFocus()) {
            switch (focus->GetDlgCtrlID()) {
            case IDC_BOX_OK:
                OnOK();
                break;
            case IDC_BOX_CANCEL:
                OnCancel();
                break;
            case IDC_BOX_RETRY:
                OnRetry();
                break;
            case IDC_BOX_YES:
                OnYes();
                break;
            case IDC_BOX_NO:
                OnNo();
                break;
            default:
                break;
            }
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// The press is reported as one on a title bar, for which Windows starts moving the window.
void CMyMsgBox::OnLButtonDown(UINT flags, CPoint point) {
    // A press anywhere outside the buttons drags the box.
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialog::OnLButtonDown(flags, point);
}

void CMyMsgBox::OnYes() {
    EndDialog(IDYES);
}
void CMyMsgBox::OnNo() {
    EndDialog(IDNO);
}
void CMyMsgBox::OnRetry() {
    EndDialog(IDRETRY);
}

void CMyMsgBox::OnTimer(UINT_PTR id) {
    if (id == kCountdownTimer) {
        const DWORD now = ::GetTickCount();
        // The part of a second left over is carried on: a carry of 980 and 50 new milliseconds
        // make 1030, so one second is taken off and 30 remain. The unsigned subtraction stays
        // correct when the tick count wraps round to zero.
        const DWORD elapsed = now - m_lastTick + static_cast<DWORD>(m_carry);
        m_lastTick = now;
        const int before = m_remaining;
        m_remaining -= static_cast<int>(elapsed / 1000);
        m_carry = static_cast<int>(elapsed % 1000);
        if (m_remaining <= 0) {
            m_remaining = 0;
            // Running out of time counts as No in a question and as OK otherwise.
            if (IsYesNo()) {
                EndDialog(IDNO);
            } else {
                OnOK();
            }
        } else if (m_remaining != before) {
            // Repainted when the number shown has changed, not on each of the roughly twenty ticks
            // in a second.
            Invalidate(FALSE);
        }
    }
    CDialog::OnTimer(id);
}

// The dialog does not end inside this call. It vanishes at once and the timer ends it about a
// second later, with No for a question and OK otherwise. Setting the timer again under the same
// number replaces a running one. Without a window nothing happens.
void CMyMsgBox::HideAndClose() {
    if (!m_hWnd) return;
    ShowWindow(SW_HIDE);
    m_remaining = 1;
    SetTimer(kCountdownTimer, 50);
    m_lastTick = ::GetTickCount();
    m_carry = 0;
}

// ---- painting ---------------------------------------------------------------

BOOL CMyMsgBox::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, since OnPaint covers the whole client area; erasing first
    // would flicker.
    return TRUE;
}

void CMyMsgBox::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC back;
    back.CreateCompatibleDC(&dc);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CSelectGuard select(back, buffer);
    DrawBox(&back);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &back, 0, 0, SRCCOPY);
}

void CMyMsgBox::StretchSlot(CDC* dc, int slot, int x, int y, int w, int h, const CSize& source) {
    CBitmap* bitmap = m_bitmaps[slot].get();
    // A slot without an image is skipped and leaves the white body showing.
    if (!bitmap->m_hObject) return;
    CDC from;
    from.CreateCompatibleDC(dc);
    CSelectGuard select(from, *bitmap);
    dc->StretchBlt(x, y, w, h, &from, 0, 0, source.cx, source.cy, SRCCOPY);
}

void CMyMsgBox::DrawBox(CDC* dc) {
    const int w = m_frame.Width(), h = m_frame.Height();
    const CSize corner = SlotSize(kCornerTopLeft);
    const CSize bottom = SlotSize(kCornerBottomLeft);
    const CSize edge = SlotSize(kEdgeLeft);
    const CSize top = SlotSize(kEdgeTop);
    const CSize base = SlotSize(kEdgeBottom);
    const CSize icon = SlotSize(kIcon);
    const CSize button = SlotSize(kButtonNormal);

    // Body and frame.
    dc->FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    // The order matters: the side edges run the full height, the top and bottom bands cover their
    // ends, and the corners then cover the places where the bands meet.
    StretchSlot(dc, kEdgeLeft, 0, 0, edge.cx, h, edge);
    StretchSlot(dc, kEdgeRight, w - edge.cx, 0, edge.cx, h, edge);
    StretchSlot(dc, kEdgeTop, 0, 0, w, top.cy, top);
    StretchSlot(dc, kEdgeBottom, 0, h - base.cy, w, base.cy, base);
    RenderMgr::DrawCBitmapToDCWithColorMask(dc, m_bitmaps[kCornerTopLeft].get(), kKey, 0, 0, 0, 0,
                                            0, 0, 0, 0);
    RenderMgr::DrawCBitmapToDCWithColorMask(dc, m_bitmaps[kCornerBottomLeft].get(), kKey, 0,
                                            h - bottom.cy, 0, 0, 0, 0, 0, 0);
    RenderMgr::DrawCBitmapToDCWithColorMask(dc, m_bitmaps[kCornerTopRight].get(), kKey,
                                            w - corner.cx, 0, 0, 0, 0, 0, 0, 0);
    RenderMgr::DrawCBitmapToDCWithColorMask(dc, m_bitmaps[kCornerBottomRight].get(), kKey,
                                            w - bottom.cx, h - bottom.cy, 0, 0, 0, 0, 0, 0);

    // Shine on the title band: a narrow streak rising and falling across the
    // middle, and a wide one fading in toward the right.
    CBitmap* narrow = m_bitmaps[kShineNarrow].get();
    // With w = 200 the step is 255 / 66, so the streak rises from 0 at x = 33 to full at x = 99,
    // and the next loop takes it down again by x = 166.
    float step = 255.0f / static_cast<float>(w / 3);
    float a = 0;
    for (int x = w / 6; x < w / 2; ++x, a += step)
        RenderMgr::DrawAlphaCBitmapToDC(dc, narrow, x, 5, 1, 3, 0, 0, Opacity(a));
    RenderMgr::DrawCBitmapToDC(dc, narrow, w / 2, 5, 0, 0, 0, 0, SRCCOPY);
    for (int x = w / 2; x < w - w / 6; ++x, a -= step)
        RenderMgr::DrawAlphaCBitmapToDC(dc, narrow, x, 5, 1, 3, 0, 0, Opacity(a));
    CBitmap* wide = m_bitmaps[kShineWide].get();
    // The wide streak rises by 2.55 a column over the right half and stops at the corner, at about
    // 235 for w = 200.
    step = 255.0f / static_cast<float>(w / 2);
    a = 0;
    for (int x = w / 2; x <= w - corner.cx; ++x, a += step)
        RenderMgr::DrawAlphaCBitmapToDC(dc, wide, x, 22, 1, 10, 0, 0, Opacity(a));

    // The tint comes before the text and the icon, which therefore keep their own colours.
    DrawTint(dc, w, h);

    // Text.
    CFont font;
    MakeTextFont(font);
    CSelectGuard select(*dc, font);
    dc->SetBkMode(TRANSPARENT);
    if (!m_caption.IsEmpty()) {
        CRect measured(0, 0, 0, 0);
        dc->DrawText(m_caption, &measured, DT_CALCRECT | DT_SINGLELINE);
        const int x = (w - measured.Width()) / 2;
        const int y = (corner.cy - measured.Height()) / 2 + 2;
        // The black copy, one pixel down and to the right, is drawn first so that the white
        // caption lies on top of it.
        CRect shadow(x + 1, y + 1, x + 1 + measured.Width(), y + 1 + measured.Height());
        dc->SetTextColor(RGB(0, 0, 0));
        dc->DrawText(m_caption, &shadow, DT_SINGLELINE);
        CRect text(x, y, x + measured.Width(), y + measured.Height());
        dc->SetTextColor(RGB(255, 255, 255));
        dc->DrawText(m_caption, &text, DT_SINGLELINE);
    }

    const int lines = m_lines.GetSize();
    // The text starts 8 + 14 = 22 pixels in, or at 22 + 49 + 14 = 85 beside an icon.
    const int x = corner.cx + 14 + (HasIcon() ? icon.cx + 14 : 0);
    // Centres the lines between title and button, taking 17 pixels for each: 14 of text and 3 of
    // gap. For h = 105 and one line, (105 - 19 - 20 - 34 - 14 - 17) / 2 is 0, so y = 34 + 9 = 43.
    int y = corner.cy + ((h - button.cy - 20 - corner.cy - 14) - lines * 17) / 2 + 9;
    dc->SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < lines; ++i) {
        CRect line(0, 0, 0, 0);
        dc->DrawText(m_lines[i], &line, DT_CALCRECT);
        line.MoveToXY(x, y);
        dc->DrawText(m_lines[i], &line, DT_SINGLELINE);
        y += line.Height() + 3;
    }

    if (m_remaining > 0) {
        CString count;
        count.Format("(%d)", m_remaining);
        CRect measured(0, 0, 0, 0);
        dc->DrawText(count, &measured, DT_CALCRECT);
        // y is where the loop left off, so the countdown stands directly under the last line.
        measured.MoveToXY((w - measured.Width()) / 2, y);
        dc->SetTextColor(RGB(255, 0, 0));
        dc->DrawText(count, &measured, DT_SINGLELINE);
    }

    if (HasIcon()) {
        // The icon is centred on the text block but kept at least 14 below the title: three lines
        // take 51 pixels, which lowers it by (51 - 45) / 2 = 3, while one line leaves it at the
        // top.
        const int iconY =
            std::max<int>(corner.cy + 14, corner.cy + 14 + (lines * 17 - icon.cy) / 2);
        RenderMgr::DrawCBitmapToDC(dc, m_bitmaps[kIcon].get(), corner.cx + 14, iconY, 0, 0, 0, 0,
                                   SRCCOPY);
    }
}

// A warm tint over the frame, growing toward the right; white stays white.
void CMyMsgBox::DrawTint(CDC* dc, int w, int h) {
    CDC tinted; // the painting without its white, then tinted
    tinted.CreateCompatibleDC(dc);
    CBitmap tintedBits;
    tintedBits.CreateCompatibleBitmap(dc, w, h);
    CSelectGuard selectTinted(tinted, tintedBits);
    // Black goes in first because the transparent copy skips white pixels: where the painting is
    // white, this black remains.
    tinted.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    tinted.TransparentBlt(0, 0, w, h, dc, 0, 0, w, h, RGB(255, 255, 255));

    CDC white; // white exactly where the painting is white, black elsewhere
    white.CreateCompatibleDC(dc);
    CBitmap whiteBits;
    whiteBits.CreateCompatibleBitmap(dc, w, h);
    CSelectGuard selectWhite(white, whiteBits);
    white.BitBlt(0, 0, w, h, &tinted, 0, 0, SRCCOPY);
    // Combining the two by exclusive or makes equal pixels black. Where the painting was white the
    // copy is black, and black with white gives white.
    white.BitBlt(0, 0, w, h, dc, 0, 0, SRCINVERT);

    CDC strip;
    strip.CreateCompatibleDC(dc);
    CBitmap stripBits;
    stripBits.CreateCompatibleBitmap(dc, 1, h);
    CSelectGuard selectStrip(strip, stripBits);
    strip.FillSolidRect(0, 0, 1, h, RGB(228, 75, 39));
    // For w = 200 the step is 255 / 133: the tint starts from nothing at x = 66 and reaches full
    // strength in the last column.
    const float step = 255.0f / static_cast<float>((2 * w) / 3);
    float a = 0;
    for (int x = w / 3; x < w; ++x, a += step) {
        // The blend uses one opacity for the whole column; the strip's pixels have no alpha of
        // their own.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, Opacity(a), 0};
        tinted.AlphaBlend(x, 0, 1, h, &strip, 0, 0, 1, h, blend);
    }

    // The tint has also coloured the black places that stand for white. Laying the mask over them,
    // with its black left out, makes them white again before the result is copied back.
    tinted.TransparentBlt(0, 0, w, h, &white, 0, 0, w, h, RGB(0, 0, 0));
    dc->BitBlt(0, 0, w, h, &tinted, 0, 0, SRCCOPY);
}
