// The table window as the table logic's view: buttons, boxes, sounds, the
// lobby report, foreground and dragging, the layout values, and the input
// the window hands to the logic (timer and mouse).
#include "MarquinDlg.h"

#include "CxImage.h"
#include "GameContext.h"
#include "GameConvert.h"
#include "ImageSet.h"
#include "OwnedWindows.h"
#include "SoundFile.h"
#include "qtzWickbox.h"

// Counts milliseconds since the system started and wraps to 0 after about 49.7 days, so compare
// two readings by unsigned subtraction.
uint32_t CMarquinDlg::CWindowClock::TickCount() {
    return ::GetTickCount();
}

uint32_t CMarquinDlg::CWindowClock::Time() {
    return GameTimeNow();
}

// The scene is built on a reference to the logic, so the logic must be made first and outlive it.
// The scene opens the result window through the callback set last.
void CMarquinDlg::CreateTable() {
    m_logic.reset(new CTableLogic(this, &m_link, &m_clock));
    m_scene.reset(new CTableScene(*m_logic, *this, m_clock));
    m_scene->m_showResult = [this] { ShowResultWindow(); };
}

// An id without a button, or a button whose window isn't there yet, is passed over, so callers can
// loop over ids without testing them.
void CMarquinDlg::ShowButton(int id, bool show) {
    if (CXImgButton* button = Button(id))
        if (button->GetSafeHwnd()) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMarquinDlg::EnableButton(int id, bool enable) {
    if (CXImgButton* button = Button(id))
        if (button->GetSafeHwnd()) button->EnableButton(enable ? TRUE : FALSE);
}

// A missing button counts as disabled.
bool CMarquinDlg::IsButtonEnabled(int id) {
    CXImgButton* button = Button(id);
    return button && button->GetSafeHwnd() && button->IsWindowEnabled();
}

void CMarquinDlg::SetButtonCaption(int id, const std::string& caption) {
    if (CXImgButton* button = Button(id))
        if (button->GetSafeHwnd()) button->SetCaption(caption.c_str(), -1, -1, -1);
}

int CMarquinDlg::MessageBox(const std::string& text, const char* caption, int type, int countdown,
                            bool unparented) {
    return MyMessageBox(text.c_str(), caption, static_cast<UINT>(type), countdown,
                        unparented ? nullptr : this);
}

// Silent unless the switch is exactly 1. OnSoundOn sets the switch first and then calls
// PlaySoundFile directly, without this test.
void CMarquinDlg::PlaySound(const std::string& path) {
    if (m_logic->m_soundOn == 1) PlaySoundFile(path);
}

// The report is stored and flagged before the overload without arguments runs; a newer report
// replaces the one kept.
void CMarquinDlg::ReportToLobby(const TableStatusReport& report) {
    m_report = report;
    m_hasReport = true;
    ReportToLobby();
}

bool CMarquinDlg::IsForeground() {
    return ::GetForegroundWindow() == m_hWnd;
}

void CMarquinDlg::BringToForeground() {
    ::SetForegroundWindow(m_hWnd);
}

void CMarquinDlg::Flash() {
    ::FlashWindow(m_hWnd, TRUE);
}

// The capture is released first because the system's move loop takes the mouse for itself. A
// caption press then starts that loop, and SendMessage returns only when the drag is over.
void CMarquinDlg::BeginWindowDrag(const TablePoint& point) {
    ::ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

bool CMarquinDlg::IsLaidOut() {
    return m_tableLaidOut != 0;
}

int CMarquinDlg::ClientWidth() {
    return m_clientRect.Width();
}

int CMarquinDlg::ClientHeight() {
    return m_clientRect.Height();
}

// Gives 0 before the layout and for an empty slot, so callers that centre a picture must expect a
// zero size.
int CMarquinDlg::ImageWidth(int slot) {
    // The image set is read only after the loader's success report.
    CxImage* image = m_tableLaidOut ? GetContextImageSet()->Image(slot) : nullptr;
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int CMarquinDlg::ImageHeight(int slot) {
    CxImage* image = m_tableLaidOut ? GetContextImageSet()->Image(slot) : nullptr;
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

// Other timers are ignored. The logic is given its own timer id, not the window's, so the two can
// be numbered apart.
void CMarquinDlg::OnTimer(UINT_PTR id) {
    if (id != kTickTimer) return;
    m_logic->OnTimer(CTableLogic::kTimerId);
    // The panel and the boxes the table owns stay in front of it, whatever
    // raised the table meanwhile.
    if (++m_zOrderTicks % kZOrderCheckTicks == 0) ownedwindows::KeepInFront(m_hWnd);
}

void CMarquinDlg::OnLButtonDown(UINT, CPoint point) {
    m_logic->OnLButtonDown({point.x, point.y});
}

void CMarquinDlg::OnLButtonUp(UINT, CPoint) {
    m_logic->OnLButtonUp();
}

void CMarquinDlg::OnLButtonDblClk(UINT, CPoint) {
    m_logic->OnLButtonDblClk();
}

void CMarquinDlg::OnRButtonDown(UINT, CPoint) {
    m_logic->OnRButtonDown();
}

// The button state comes from the message's flags, not from a remembered press, so a release that
// happened outside the window is noticed on the next move.
void CMarquinDlg::OnMouseMove(UINT flags, CPoint point) {
    m_logic->OnMouseMove({point.x, point.y}, (flags & MK_LBUTTON) != 0);
}

// Windows sends WM_CAPTURECHANGED also when a window gives the capture up itself, so
// CaptureMouse(false) can bring the logic back here before it returns.
LRESULT CMarquinDlg::OnCaptureChanged(WPARAM, LPARAM) {
    m_logic->OnCaptureLost();
    return Default();
}

// Releases only what this window holds; a capture taken by another window, such as a button being
// pressed, is left alone.
void CMarquinDlg::CaptureMouse(bool capture) {
    if (capture)
        ::SetCapture(m_hWnd);
    else if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}
