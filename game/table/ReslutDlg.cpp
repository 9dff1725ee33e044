/*
 * Shows the result of a finished game over the table and passes the player's choice back to it.
 * The table creates the dialog, hands it the seats through SetResult, then sizes and shows it;
 * painting draws nothing before the first seat is known. Pictures and button shapes come by slot
 * number from the shared image set. The two buttons only post a message, and the table's handler
 * for it continues or quits and destroys the dialog.
 */
#include "ReslutDlg.h"

#include "Bitmap.h"
#include "CxImage.h"
#include "Font.h"
#include "ImageRegion.h"
#include "ImageSet.h"
#include "PaintDC.h"
#include "PlayerSeat.h"
#include "SelectGuard.h"
#include "WinApp.h"

#include "GameContext.h"

#include <cstdio>

namespace {

// Image-table slots of the dialog.
const int kSlotBackground = 298;
const int kSlotSpring = 302;
const int kSlotAntiSpring = 303;
const int kSlotLandlordIcon = 190;
const int kSlotFarmerIcon = 191;
const int kSlotContinue = 320; // normal, hover, pressed, region
// Same order as the group above: 324 to 326 are pictures, 327 is the region.
const int kSlotLobby = 324;

// A COLORREF holds blue, green, red from the high byte down, so this is red F9, green 1A, blue 79,
// and the next is mostly blue.
const COLORREF kWinColour = 0x791AF9;
const COLORREF kLoseColour = 0xD03F09;

// Indexed like m_seats; the rows are 23 pixels apart.
const int kRowY[3] = {170, 193, 216};

CxImage* Slot(int slot) {
    CImageSet* set = GetContextImageSet();
    return set ? set->Image(slot) : nullptr;
}

HRGN RegionSlot(int slot) {
    CImageSet* set = GetContextImageSet();
    return set ? set->Region(slot) : nullptr;
}

// A missing image measures 0 by 0, which OnPaint takes as a reason to draw nothing.
CSize SizeOf(CxImage* image) {
    if (!image) return CSize(0, 0);
    return CSize(static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()));
}

// A single line measured first, its left edge at x and its top at y. Names
// are shown as they are: an "&" is a character, measured and drawn alike.
void TextAt(CDC& dc, const std::string& text, int x, int y) {
    // The rectangle starts empty; DT_CALCRECT widens it to fit the text without drawing.
    CRect r(x, y, x, y);
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r,
                DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    r.OffsetRect(x - r.left, y - r.top);
    dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CReslutDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(CReslutDlg::kContinueId, &CReslutDlg::OnContinue)
    ON_BN_CLICKED(CReslutDlg::kLobbyId, &CReslutDlg::OnBackToLobby)
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CReslutDlg::OnWindowPosChanged)
END_MESSAGE_MAP()
// clang-format on

CReslutDlg::CReslutDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

// The seats are kept as pointers and read at every paint, so they must stay alive while the dialog
// is shown.
void CReslutDlg::SetResult(CPlayerSeat* seat0, CPlayerSeat* seat1, CPlayerSeat* seat2,
                           int bombCount, int resultKind) {
    m_seats[0] = seat0;
    m_seats[1] = seat1;
    m_seats[2] = seat2;
    m_bombCount = bombCount;
    m_resultKind = resultKind;
    if (m_hWnd) Invalidate(TRUE);
}

std::string CReslutDlg::FormatAmount(double value) {
    const double nudge = 0.0000001;
    if (value > nudge)
        value += nudge;
    else if (value != 0 && value != nudge)
        value -= nudge;
    char text[64];
    std::snprintf(text, sizeof(text), "%0.2f", value);
    return text;
}

std::string CReslutDlg::FormatBombs(int count) {
    return count > 0 ? std::to_string(count) : std::string("0");
}

// Role 1 is the landlord; any other role wins exactly when the landlord loses. Role 1 with
// landlordWon false gives 输, any other role then gives 赢.
CReslutDlg::Verdict CReslutDlg::VerdictFor(int role, bool landlordWon) {
    const bool landlord = role == 1;
    const bool lost = landlord ? !landlordWon : landlordWon;
    return lost ? Verdict{"输", kLoseColour} : Verdict{"赢", kWinColour};
}

// The 0 returned for other kinds means no stamp, and DrawScene tests for it.
int CReslutDlg::StampSlot(int resultKind) {
    if (resultKind == 0) return kSlotSpring;
    if (resultKind == 1) return kSlotAntiSpring;
    return 0;
}

// CDialog::OnInitDialog runs this exchange, so both buttons are attached to their windows before
// OnInitDialog below moves them.
void CReslutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kLobbyId, m_lobby);
    DDX_Control(dx, kContinueId, m_continue);
}

BOOL CReslutDlg::PreTranslateMessage(MSG* msg) {
    // Neither key closes the dialog: the table decides when it goes.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CReslutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CxImage* background = Slot(kSlotBackground);
    // Magenta is the colour passed as the key for the window's shape. After SetWindowRgn the
    // system owns the region, so it must not be deleted here.
    if (HRGN region = CreateRegionFromImage(background, RGB(255, 0, 255)))
        ::SetWindowRgn(m_hWnd, region, TRUE);

    const CSize bg = SizeOf(background);
    const CSize button = SizeOf(Slot(kSlotContinue));
    // Both buttons are placed from the bottom right corner. On a 500 by 300 background with 90 by
    // 30 buttons, y is 255, the lobby button starts at 360 and the continue button at 265, which
    // leaves 5 pixels between them.
    const int y = bg.cy - button.cy - 15;
    m_lobby.MoveWindow(bg.cx - button.cx - 50, y, 0, 0, TRUE);
    m_continue.MoveWindow(bg.cx - 2 * button.cx - 55, y, 0, 0, TRUE);
    // The fourth slot of each group is its window region, not a picture:
    // the buttons take that shape and make their own grey copy.
    m_continue.SetImagesWithRegion(Slot(kSlotContinue), Slot(kSlotContinue + 1),
                                   Slot(kSlotContinue + 2), RegionSlot(kSlotContinue + 3), nullptr);
    m_lobby.SetImagesWithRegion(Slot(kSlotLobby), Slot(kSlotLobby + 1), Slot(kSlotLobby + 2),
                                RegionSlot(kSlotLobby + 3), nullptr);
    m_continue.ShowWindow(SW_SHOWNOACTIVATE);
    m_lobby.ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

// Claims the erasing is done, so no blank background flashes before OnPaint copies the finished
// picture.
BOOL CReslutDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CReslutDlg::OnPaint() {
    // Made before the early return, so the update region is validated even when nothing is drawn.
    CPaintDC dc(this);
    CxImage* background = Slot(kSlotBackground);
    const CSize size = SizeOf(background);
    // Nothing until the result has arrived (the seat of number 0 at least).
    if (!m_seats[0] || size.cx <= 0 || size.cy <= 0) return;

    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
    // Declared after the DC and the bitmap, so it is destroyed before them; keep this order.
    CSelectGuard selectBitmap(memory, bitmap);
    DrawScene(memory);
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
}

void CReslutDlg::DrawScene(CDC& dc) {
    // Used without a null test: OnPaint calls this only when the background has a size.
    Slot(kSlotBackground)->Draw(dc, 0, 0);
    CFont font;
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "黑体");
    CSelectGuard selectFont(dc, font);
    dc.SetBkMode(TRANSPARENT);

    dc.SetTextColor(kLoseColour);
    TextAt(dc, FormatBombs(m_bombCount), 120, 242);
    if (const int stamp = StampSlot(m_resultKind))
        if (CxImage* image = Slot(stamp)) image->Draw(dc, 150, 237);

    // The landlord may sit in any row, so the outcome is found before a verdict is drawn. If the
    // landlord is in row 2 with m_hadCardsAtEnd 0, rows 0 and 1 show 输 and row 2 shows 赢.
    bool landlordWon = false;
    for (CPlayerSeat* seat : m_seats)
        if (seat && seat->m_role == 1) landlordWon = seat->m_hadCardsAtEnd == 0;

    // A missing seat leaves its row blank; the others keep their places.
    for (int row = 0; row < 3; ++row) {
        const CPlayerSeat* seat = m_seats[row];
        if (!seat) continue;
        const int y = kRowY[row];
        const bool landlord = seat->m_role == 1;
        if (CxImage* icon = Slot(landlord ? kSlotLandlordIcon : kSlotFarmerIcon))
            icon->Draw(dc, 44, y - 7);
        const Verdict verdict = VerdictFor(seat->m_role, landlordWon);
        dc.SetTextColor(verdict.colour);
        TextAt(dc, seat->GetText(), 70, y);
        TextAt(dc, verdict.text, 174, y);
        TextAt(dc, FormatAmount(seat->m_resultScore), 239, y);
        TextAt(dc, FormatAmount(seat->m_tax), 307, y);
        // Only marks 2 and 4 have a word; with any other value the column stays empty.
        if (seat->m_doubleMark == 2) TextAt(dc, "加倍", 387, y);
        if (seat->m_doubleMark == 4) TextAt(dc, "跟倍", 387, y);
    }
}

// The press is passed on as one on a caption, so the system runs the move. It is posted, so this
// handler returns before the move begins.
void CReslutDlg::OnLButtonDown(UINT, CPoint point) {
    // The whole face drags the dialog.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

// Posted, not sent: the table answers by closing the result window, which deletes this object, and
// that must not happen while its own click handler is still running. 1 means continue, 0 back to
// the lobby. Without a main window the parent gets the message.
void CReslutDlg::PostChoice(WPARAM choice) {
    CWnd* table = AfxGetMainWnd();
    HWND target = table && table->GetSafeHwnd() ? table->GetSafeHwnd() : ::GetParent(m_hWnd);
    if (target) ::PostMessageA(target, kResultChoiceMessage, choice, 0);
}

void CReslutDlg::OnContinue() {
    PostChoice(1);
}

void CReslutDlg::OnBackToLobby() {
    PostChoice(0);
}

// The default handling comes first, since it sends the size and move messages; then the whole face
// is drawn again at its new place.
LRESULT CReslutDlg::OnWindowPosChanged(WPARAM, LPARAM) {
    const LRESULT result = Default();
    Invalidate(TRUE);
    return result;
}
