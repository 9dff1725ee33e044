/*
 * Runs the side panel of a game table: it paints rank, results and a match countdown over a skin
 * image, and hosts a ranking list, a chat and an advertisement pane. Images must be set first,
 * because OnInitDialog sizes the panel from the background and SetupControls hands the slot images
 * to the controls. The setters store values and invalidate; OnPaint then draws the panel from them
 * off screen. One timer first creates the advertisement pane, then steps the countdown. OnSend
 * escapes typed chat and sends it through the game context, while AppendChat unescapes text before
 * showing it.
 */
#include "DlgRight.h"

#include "CxImage.h"
#include "GameContext.h"
#include "GameProtocol.h"
#include "ImageRegion.h"
#include "PaintDC.h"
#include "SkinPieces.h"
#include "qtzWickbox.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

// Doubles as a marker: sending, focus changes and colouring compare the input's text with this
// string to decide that nothing has been typed.
const char CDlgRight::kPlaceholder[] = "(200字以内)";

namespace {

// COLORREF values read 0xBBGGRR, so 0xFFDB79 is red 0x79, green 0xDB, blue 0xFF, a light blue.
const COLORREF kLabelColour = 0xFFDB79;
const COLORREF kValueColour = 0xFFF7BD;
const COLORREF kListBack = 0x9C6110;
const COLORREF kChatBack = 0x683903;
const COLORREF kInputBack = 0xFFFAEB;
const COLORREF kChatColour = 0xFFDB79;
const COLORREF kSlashColour = 0x0065FF;
const int kInputLimit = 200;

// The escapes in the order they are applied; undone in the same order.
const char* const kEscapes[][2] = {{"\\", "@_1"}, {"=", "@_2"}, {"<", "@_3"},
                                   {">", "@_4"},  {"/", "@_5"}, {"&", "@_6"}};

// The search resumes after the inserted text, so a replacement that contains the searched string
// is not replaced again. An empty search string would match at every position and never end, so
// callers must pass a non-empty one.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The negated height asks GDI for a character height rather than a cell height. The caller owns
// the font and must delete it once it is no longer selected into a DC.
HFONT MakeFont(int height, int weight, BOOL underline, const char* face) {
    return ::CreateFontA(-height, 0, 0, 0, weight, FALSE, underline, FALSE, 134, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, face);
}

// Measures text in the selected font, draws it at (x, y) on one line and
// returns its size.
SIZE DrawAt(HDC dc, int x, int y, const char* text, COLORREF colour) {
    // The rectangle starts empty at (x, y); DT_CALCRECT draws nothing and only stretches its right
    // and bottom edges to fit the text.
    RECT r = {x, y, x, y};
    ::DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    ::SetTextColor(dc, colour);
    ::DrawTextA(dc, text, -1, &r, DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDlgRight, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(1078, &CDlgRight::OnSend)
    ON_BN_CLICKED(1083, &CDlgRight::OnPhrases)
    ON_BN_CLICKED(1086, &CDlgRight::OnMoreRankings)
    ON_CONTROL(EN_SETFOCUS, 1096, &CDlgRight::OnInputFocus)
    ON_CONTROL(EN_KILLFOCUS, 1096, &CDlgRight::OnInputBlur)
    ON_CONTROL(CBN_CLOSEUP, 1095, &CDlgRight::OnPhraseChosen)
    ON_NOTIFY(LVN_KEYDOWN, 1091, &CDlgRight::OnIgnored)
    ON_NOTIFY(NM_RETURN, 1088, &CDlgRight::OnIgnored)
END_MESSAGE_MAP()
// clang-format on

CDlgRight::CDlgRight(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgRight::~CDlgRight() = default;

// Only the pointers are kept and the destructor frees nothing, so the images must outlive the
// panel. Nothing is resized or repainted here, which is why the background has to be set before
// Create.
void CDlgRight::SetImages(CxImage* background, CxImage* peopleCount, CxImage* peopleCount2) {
    m_pBackground = background;
    m_pPeopleCount = peopleCount;
    m_pPeopleCount2 = peopleCount2;
}

// Numbers outside kFirstSlot to kLastSlot are ignored here, and Slot answers them with null, so
// neither can index past the array.
void CDlgRight::SetSlotImage(int slot, CxImage* image) {
    if (slot >= kFirstSlot && slot <= kLastSlot)
        m_slots[static_cast<size_t>(slot - kFirstSlot)] = image;
}

CxImage* CDlgRight::Slot(int slot) const {
    if (slot < kFirstSlot || slot > kLastSlot) return nullptr;
    return m_slots[static_cast<size_t>(slot - kFirstSlot)];
}

// The rich edit library registers its window class when it loads. That has to come first, since a
// dialog whose template names an unregistered class cannot be created. A template id of 0 selects
// the panel's own template.
BOOL CDlgRight::Create(UINT templateId, CWnd* parent) {
    loom::LoadRichEdit2(); // the chat history is a rich edit 2.0 control
    return CDialog::Create(templateId ? templateId : kTemplateId, parent);
}

void CDlgRight::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1081, m_combo);
    DDX_Control(dx, 1088, m_rankList);
    DDX_Control(dx, 1091, m_list2);
    DDX_Control(dx, 1086, m_moreButton);
    DDX_Control(dx, 1092, m_link);
    DDX_Control(dx, 1078, m_sendButton);
    DDX_Control(dx, 1083, m_phraseButton);
    DDX_Control(dx, 1096, m_input);
    DDX_Control(dx, 1097, m_chat);
}

// A missing file or key gives an empty string, and values longer than 511 bytes are cut. The full
// path matters because the profile functions look for a bare file name in the Windows directory.
std::string CDlgRight::ConfigValue(const char* key) const {
    char value[512] = "";
    const std::string path = GetGameContext()->m_currentDirectory + "\\qtz\\config.ini";
    ::GetPrivateProfileStringA("SYSTEM", key, "", value, sizeof(value), path.c_str());
    return value;
}

BOOL CDlgRight::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the control members to their windows; no
    // control may be used before it.
    CDialog::OnInitDialog();
    const int width = m_pBackground ? static_cast<int>(m_pBackground->GetWidth()) : 0;
    const int height = m_pBackground ? static_cast<int>(m_pBackground->GetHeight()) : 0;
    MoveWindow(0, 0, width, height, TRUE);
    m_rankList.MoveWindow(2, 287, width - 16, 221);
    m_rankList.InitFlatScrollBars();
    // The list stays hidden until SetupControls has given it images and columns.
    m_rankList.ShowWindow(SW_HIDE);
    // After SetWindowRgn succeeds the system owns the region, so it must not be deleted or reused
    // here.
    if (HRGN region = CreateRegionFromImage(m_pBackground)) SetWindowRgn(region, TRUE);

    m_link.SetURL(ConfigValue("url1").c_str(), FALSE);
    m_link.SetUnderline(1);
    m_link.SetBkColor(kListBack);
    m_link.SetColours(kLabelColour, kLabelColour, 0x0000FF);
    m_link.SetWindowPos(nullptr, 8, 265, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_link.ShowWindow(SW_SHOW);
    // The short first interval brings on the tick that creates the advertisement pane.
    // ScheduleTimer leaves this timer alone until that has happened.
    SetTimer(kTimerId, 10);
    return TRUE;
}

// Needs the control windows from Create and the slot images already set. It places the bottom row
// by measuring up from the background's lower edge and fills the phrase list from config.ini.
void CDlgRight::SetupControls() {
    const int width = m_pBackground ? static_cast<int>(m_pBackground->GetWidth()) : 0;
    const int height = m_pBackground ? static_cast<int>(m_pBackground->GetHeight()) : 0;

    m_rankList.Init(Slot(355), Slot(356), Slot(357), Slot(358), Slot(359), Slot(360), Slot(361),
                    Slot(362), Slot(363), Slot(364), Slot(365), Slot(366), Slot(367));
    m_rankList.SetBkColor(kListBack);
    m_rankList.SetTextBkColor(kListBack);
    m_rankList.SetTextColor(kValueColour);
    m_rankList.SetSelectionColours(kValueColour, 0xC68E18);
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"排名", 28}, {"昵称", 84}, {"输赢", 50}, {"局数", 30}};
    for (int i = 0; i < 4; ++i)
        m_rankList.InsertColumn(i, columns[i].caption, LVCFMT_LEFT, columns[i].width);
    m_rankList.ShowWindow(SW_SHOW);

    m_moreButton.MoveWindow(134, 172, 0, 0, TRUE);
    m_moreButton.SetImages(Slot(368), Slot(369), Slot(368), nullptr);
    m_moreButton.ShowWindow(SW_SHOW);

    m_combo.ShowWindow(SW_HIDE);
    m_combo.EnableWindow(FALSE);

    m_chat.MoveWindow(2, 522, width - 16, 133);
    m_chat.Init(Slot(358), Slot(359), Slot(360), Slot(361), Slot(362), Slot(363), Slot(364),
                Slot(365), Slot(366), Slot(367));
    m_chat.SetBackgroundColor(FALSE, kChatBack);
    m_chat.ShowWindow(SW_SHOWNOACTIVATE);

    // The height of slot 370, a send button image, fixes the top of the bottom row.
    const int y = height - skin::Height(Slot(370));
    CComboBox phrases;
    if (phrases.SubclassDlgItem(1095, this)) {
        // The combo box shares its position and width with the input, so the list opened by
        // OnPhrases drops down at the input. The height of 100 includes that list.
        phrases.MoveWindow(14, y, 100, 100);
        const int count = static_cast<int>(::GetPrivateProfileIntA(
            "SYSTEM", "customcount", 0,
            (GetGameContext()->m_currentDirectory + "\\qtz\\config.ini").c_str()));
        // Keys count from 1: a customcount of 2 reads custom1 and custom2. With no count the list
        // stays empty.
        for (int i = 1; i <= count; ++i) {
            const std::string key = "custom" + std::to_string(i);
            phrases.AddString(ConfigValue(key.c_str()).c_str());
        }
        // Detaches the local object from the window. Otherwise its destructor would destroy the
        // combo box at the end of this block.
        phrases.UnsubclassWindow();
    }

    m_input.MoveWindow(14, y, 100, 22);
    m_input.SetWindowText(kPlaceholder);
    m_input.SetLimitText(kInputLimit);
    m_input.ShowWindow(SW_SHOWNOACTIVATE);

    m_phraseButton.MoveWindow(119, y - 4, 0, 0, TRUE);
    m_phraseButton.SetImages(Slot(373), Slot(374), Slot(375), nullptr);
    m_phraseButton.ShowWindow(SW_SHOW);

    // The phrase button starts at 119, so its image width plus 120 leaves a one-pixel gap between
    // the buttons.
    m_sendButton.MoveWindow(skin::Width(Slot(373)) + 120, y - 5, 0, 0, TRUE);
    m_sendButton.SetImages(Slot(370), Slot(371), Slot(372), nullptr);
    m_sendButton.ShowWindow(SW_SHOW);
}

// ---- setters ------------------------------------------------------------------

// The setters repaint only when a value the panel shows changes.

void CDlgRight::SetRank(int rank, int total) {
    // Negatives become 0 before the comparison, so a repeated -1 matches the stored 0 and causes
    // no repaint.
    rank = rank < 0 ? 0 : rank;
    total = total < 0 ? 0 : total;
    if (rank == m_rank && total == m_total) return;
    m_rank = rank;
    m_total = total;
    Invalidate(FALSE);
}

void CDlgRight::SetNetResultText(std::string text) {
    if (text == m_netResult) return;
    m_netResult = std::move(text);
    Invalidate(FALSE);
}

void CDlgRight::SetGameCount(int count) {
    if (count == m_gameCount) return;
    m_gameCount = count;
    Invalidate(FALSE);
}

void CDlgRight::SetRemainTime(unsigned seconds) {
    // Zero, and values that turn negative as an int, are ignored; a countdown already running
    // carries on.
    if (static_cast<int>(seconds) <= 0) return;
    // The current second restarts even when the value is unchanged; only the repaint is skipped in
    // that case.
    m_countdownStart = ::timeGetTime();
    ScheduleTimer();
    if (static_cast<int>(seconds) == m_remainSeconds) return;
    m_remainSeconds = static_cast<int>(seconds);
    Invalidate(FALSE);
}

void CDlgRight::NavigateAd(std::string address) {
    // Stored even when the pane does not exist yet, so that CreateAdPane can pick it up on the
    // first tick.
    m_adAddress = std::move(address);
    if (m_explorer.GetSafeHwnd()) m_explorer.Navigate(m_adAddress.c_str());
}

// ---- chat ---------------------------------------------------------------------

std::string CDlgRight::EscapeChat(std::string text) {
    // For example "a=b/c" becomes "a@_2b@_5c". No escape contains a character that a later entry
    // replaces, so nothing is escaped twice.
    for (const auto& e : kEscapes)
        ReplaceAll(text, e[0], e[1]);
    return text;
}

std::string CDlgRight::UnescapeChat(std::string text) {
    for (const auto& e : kEscapes)
        ReplaceAll(text, e[1], e[0]);
    // Runs after "@_6" has become "&" again, so line breaks whose ampersands were escaped are
    // recognised too.
    ReplaceAll(text, "&#xD;&#xA;", "\r\n");
    return text;
}

void CDlgRight::AppendChat(std::string text, COLORREF colour) {
    // Text that arrives before the chat control exists is dropped, not queued.
    if (text.empty() || !m_chat.GetSafeHwnd()) return;
    text = UnescapeChat(std::move(text));
    // An empty selection at the end makes the format apply to the new text alone and leaves
    // earlier lines and their colours as they are.
    m_chat.SetSel(-1, -1);
    CHARFORMAT2A format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC;
    std::strcpy(format.szFaceName, "宋体");
    // Rich edit heights are in twips, twentieths of a point, so 182 is 9.1 points.
    format.yHeight = 182;
    format.bCharSet = 134;
    format.bPitchAndFamily = FF_SWISS;
    format.crTextColor = colour;
    // Bold and italic are in the mask but not set here, which turns them off explicitly. Leaving
    // automatic colour unset lets crTextColor take effect.
    format.dwEffects = 0;
    m_chat.SetSelectionCharFormat(format);
    m_chat.ReplaceSel(text.c_str(), FALSE);
    m_chat.LineScroll(m_chat.GetLastPageLine() - m_chat.GetFirstVisibleLine());
}

void CDlgRight::OnSend() {
    CString typed;
    m_input.GetWindowText(typed);
    const std::string text = typed.GetString();
    // The placeholder fills the input whenever it is empty and unfocused, so here it counts as no
    // text and must not be sent.
    if (text == kPlaceholder) {
        m_input.SetWindowText("");
        m_input.SetFocus();
        return;
    }
    if (text.empty()) return;
    const std::string escaped = EscapeChat(text);
    CGameContext* context = GetGameContext();
    // With a nickname of one space no request is built, but the input is still cleared below.
    if (context->m_chatNickName != " ") {
        unsigned length = 0;
        unsigned char* request = GetContextProtocol()->BuildChat(
            kChatColour, context->m_chatNickName, " ", escaped, &length);
        if (request) {
            context->Send(request, length);
            // BuildChat hands over a new[] array that this method owns, so it is freed once Send
            // has returned.
            delete[] request;
        }
    }
    m_input.SetWindowText("");
    m_input.SetFocus();
}

// Sees keys before the dialog does. Return and Escape stop here because the dialog's default
// handling would turn them into OK and Cancel and close the panel. Return sends only from the
// input and while the send button is enabled.
BOOL CDlgRight::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN) {
            if (msg->hwnd == m_input.GetSafeHwnd() && m_sendButton.IsWindowEnabled()) OnSend();
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) return TRUE;
        if (m_input.GetSafeHwnd() && m_input.GetWindowTextLength() >= kInputLimit &&
            msg->wParam != VK_BACK) {
            MyMessageBox("输入200字以内", nullptr, 0, 0, nullptr);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

void CDlgRight::OnInputFocus() {
    m_inputHasFocus = 1;
    CString text;
    m_input.GetWindowText(text);
    if (std::strcmp(text, kPlaceholder) == 0) m_input.SetWindowText("");
}

void CDlgRight::OnInputBlur() {
    // Cleared before the placeholder goes back in, so that OnCtlColor already sees an unfocused
    // input and paints the text grey.
    m_inputHasFocus = 0;
    CString text;
    m_input.GetWindowText(text);
    if (text.IsEmpty()) m_input.SetWindowText(kPlaceholder);
}

HBRUSH CDlgRight::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    if (!wnd || wnd->m_hWnd != m_input.GetSafeHwnd()) return CDialog::OnCtlColor(dc, wnd, ctlType);
    // The system paints with the brush after this handler returns, so it cannot be a local that is
    // deleted here; one static brush also avoids creating a new one per message.
    static HBRUSH brush = ::CreateSolidBrush(kInputBack); // kept for the process
    CString text;
    m_input.GetWindowText(text);
    const bool placeholder = std::strcmp(text, kPlaceholder) == 0 && !m_inputHasFocus;
    ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
    ::SetBkColor(dc->GetSafeHdc(), kInputBack);
    ::SetTextColor(dc->GetSafeHdc(), placeholder ? 0xC0C0C0 : 0);
    return brush;
}

void CDlgRight::OnPhrases() {
    ::SendDlgItemMessageA(m_hWnd, 1095, CB_SHOWDROPDOWN, TRUE, 0);
}

void CDlgRight::OnPhraseChosen() {
    const LRESULT selection = ::SendDlgItemMessageA(m_hWnd, 1095, CB_GETCURSEL, 0, 0);
    if (selection != CB_ERR) {
        char text[512] = "";
        const LRESULT length =
            ::SendDlgItemMessageA(m_hWnd, 1095, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0);
        // The reported length leaves out the terminating null, so the strict comparison keeps a
        // byte for it: 511 fits and 512 is skipped.
        if (length > 0 && length < static_cast<LRESULT>(sizeof(text))) {
            ::SendDlgItemMessageA(m_hWnd, 1095, CB_GETLBTEXT, static_cast<WPARAM>(selection),
                                  reinterpret_cast<LPARAM>(text));
            m_input.SetWindowText(text);
        }
    }
    // Focus moves after the text is set, so OnInputFocus finds the phrase rather than the
    // placeholder and keeps it.
    m_input.SetFocus();
}

void CDlgRight::OnMoreRankings() {
    const std::string address = ConfigValue("moresocre");
    if (!address.empty())
        ::ShellExecuteA(m_hWnd, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CDlgRight::OnIgnored(NMHDR*, LRESULT* result) {
    *result = 0;
}

// ---- timer and painting -------------------------------------------------------

void CDlgRight::CreateAdPane() {
    // Set before the attempt, so a failed creation is not repeated on later ticks and
    // ScheduleTimer can move on to the countdown.
    m_adPaneTried = true;
    // Without the browser the panel goes on without its advertisement pane.
    if (!m_explorer.Create(CExplorer::IDD, this)) return;
    const int width = m_pBackground ? static_cast<int>(m_pBackground->GetWidth()) : 0;
    m_explorer.MoveWindow(2, 0, width * 2, 168);
    // An address the table gave before the pane existed wins over the
    // configured one.
    m_explorer.Navigate(m_adAddress.empty() ? ConfigValue("advulr").c_str() : m_adAddress.c_str());
    m_explorer.ShowWindow(SW_SHOWNOACTIVATE);
}

void CDlgRight::OnTimer(UINT_PTR id) {
    ++m_timerTicks;
    if (!m_adPaneTried) CreateAdPane();
    // The countdown's step, once a second, is the only thing on the timer
    // that changes what the panel shows: it alone repaints.
    if (m_countdownStart != 0 && ::timeGetTime() - m_countdownStart >= 1000) {
        m_countdownStart = ::timeGetTime();
        // The tick that reaches 0 also clears the start time, which marks the countdown as stopped
        // and lets ScheduleTimer kill the timer.
        if (--m_remainSeconds <= 0) {
            m_remainSeconds = 0;
            m_countdownStart = 0;
        }
        Invalidate(FALSE);
    }
    ScheduleTimer();
    CDialog::OnTimer(id);
}

void CDlgRight::ScheduleTimer() {
    if (!GetSafeHwnd()) return;
    // The first tick makes the advertisement pane; after it the timer has
    // work only while the countdown runs, and then only at its next step.
    if (!m_adPaneTried) return;
    // A start time of 0 means that no countdown is running.
    if (m_countdownStart == 0) {
        KillTimer(kTimerId);
        return;
    }
    // Unsigned subtraction stays right when timeGetTime wraps: from 0xFFFFFF00 to 0x00000100 gives
    // 512.
    const uint32_t elapsed = ::timeGetTime() - m_countdownStart;
    // Setting the same id replaces the pending timer. With 400 ms elapsed it waits 600; an overdue
    // step gets 10 ms, which also keeps the subtraction from going below zero.
    SetTimer(kTimerId, elapsed >= 1000 ? 10 : 1000 - elapsed);
}

BOOL CDlgRight::OnEraseBkgnd(CDC*) {
    // Reporting the background as erased avoids flicker, since OnPaint copies a complete picture
    // over it.
    return TRUE;
}

// Splits seconds into hours, minutes and seconds, padded to two digits: 3725 gives "01", "02",
// "05". Hours do not roll over into days, so 360000 gives "100" for the first field.
std::array<std::string, 3> CDlgRight::CountdownFields(int seconds) {
    if (seconds < 0) seconds = 0;
    const int values[3] = {seconds / 3600, (seconds % 3600) / 60, seconds % 60};
    std::array<std::string, 3> parts;
    for (int i = 0; i < 3; ++i) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", values[i]);
        parts[static_cast<size_t>(i)] = std::strlen(text) == 1 ? std::string("0") + text : text;
    }
    return parts;
}

// The strip holds the digits 0 to 9 side by side in equal cells. Other characters are skipped, and
// the return value is the x just after the last digit, or x unchanged when the strip is missing.
int CDlgRight::DrawDigits(HDC dc, CxImage* strip, int x, int y, const char* digits) {
    if (!strip || !strip->IsValid()) return x;
    const unsigned W = strip->GetWidth(), H = strip->GetHeight();
    for (const char* p = digits; *p; ++p) {
        if (*p < '0' || *p > '9') continue;
        const unsigned d = static_cast<unsigned>(*p - '0');
        // Shifts the whole strip left so that the wanted digit lands on x, then clips away the
        // rest. With a width of 100, digit 3 and x 50, the strip starts at 20 and the clip runs
        // from 50 to 60.
        const int left = x - static_cast<int>(W * d / 10);
        RECT clip = {static_cast<int>(W / 10 * d) + left, y,
                     static_cast<int>(W * (d + 1) / 10) + left, y + static_cast<int>(H)};
        strip->Draw(dc, left, y, static_cast<long>(W), static_cast<long>(H), &clip);
        x += static_cast<int>(W / 10);
    }
    return x;
}

void CDlgRight::PaintPanel(HDC dc) {
    if (m_pBackground) m_pBackground->Draw(dc, 0, 0);
    ::SetBkMode(dc, TRANSPARENT);
    HFONT base = MakeFont(12, 0, FALSE, "宋体");
    HGDIOBJ oldFont = ::SelectObject(dc, base);

    // Rank line: "我的排名", my rank, a slash, the number of ranked players.
    const SIZE label = DrawAt(dc, 9, 204, "我的排名", kLabelColour);
    char number[32];
    std::snprintf(number, sizeof(number), "%d", m_rank);
    // The label starts at 9, so its width plus 14 puts the number 5 pixels after it.
    int x = DrawDigits(dc, m_pPeopleCount2, label.cx + 14, 200, number);
    HFONT slashFont = MakeFont(24, 900, FALSE, "黑体");
    ::SelectObject(dc, slashFont);
    ::SetTextColor(dc, kSlashColour);
    RECT slash = {x, 205, x + label.cx, 205 + label.cy};
    ::DrawTextA(dc, "/", -1, &slash, DT_SINGLELINE);
    RECT shadow = {slash.left - 3, slash.top + 5, slash.right, slash.bottom + 5};
    ::DrawTextA(dc, "/", -1, &shadow, DT_SINGLELINE);
    ::SelectObject(dc, base);
    std::snprintf(number, sizeof(number), "%d", m_total);
    const int glyph = m_pPeopleCount ? static_cast<int>(m_pPeopleCount->GetWidth() / 10) : 0;
    // Starting one digit width further right leaves room for the slash drawn at x.
    DrawDigits(dc, m_pPeopleCount, x + glyph, 207, number);

    // Net result and games.
    const SIZE net = DrawAt(dc, 9, 228, "净输赢:", kLabelColour);
    x = net.cx + 14;
    // Each DrawAt returns the width it used, so later items move along with the length of the text
    // before them.
    x += DrawAt(dc, x, 228, m_netResult.c_str(), kValueColour).cx + 10;
    x += DrawAt(dc, x, 228, "局数:", kLabelColour).cx + 5;
    std::snprintf(number, sizeof(number), "%d", m_gameCount);
    DrawAt(dc, x, 228, number, kValueColour);

    // Remaining match time.
    x = 9 + DrawAt(dc, 9, 246, "比赛剩余时间:", kLabelColour).cx;
    HFONT digitsFont = MakeFont(12, 0, TRUE, "黑体");
    const std::array<std::string, 3> parts = CountdownFields(m_remainSeconds);
    const char* const words[3] = {"小时", "分钟", "秒"};
    for (int i = 0; i < 3; ++i) {
        ::SelectObject(dc, digitsFont);
        x += DrawAt(dc, x, 246, parts[static_cast<size_t>(i)].c_str(), kValueColour).cx;
        ::SelectObject(dc, base);
        x += DrawAt(dc, x, 246, words[i], kLabelColour).cx;
    }

    ::SelectObject(dc, oldFont);
    ::DeleteObject(digitsFont);
    ::DeleteObject(slashFont);
    ::DeleteObject(base);
}

void CDlgRight::OnPaint() {
    // Constructed before the early return because it validates the update region; without it
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    ++m_paints;
    if (!m_pBackground || !m_pBackground->IsValid()) return;
    const int width = static_cast<int>(m_pBackground->GetWidth());
    const int height = static_cast<int>(m_pBackground->GetHeight());
    HDC mem = ::CreateCompatibleDC(dc);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    PaintPanel(mem);
    ::BitBlt(dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
}
