/*
 * Gives CWnd its default message handlers and its methods over the window API. Each handler
 * ignores its arguments and calls Default(), which sends the thread's current message on to the
 * window's underlying procedure, so a handler does its work only while that message is being
 * dispatched. The other methods pass m_hWnd to the system call, using the ANSI variant where there
 * are two, and turn returned window handles into objects through FromHandle. CenterWindow,
 * ModifyStyle and GetWindowText add steps of their own.
 */
#include "Wnd.h"

// ---- CWnd: default handlers -------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) {
    // A result of -1 from the underlying procedure refuses the creation, so the value is handed
    // back.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
// DefWindowProcA answers WM_CLOSE by destroying the window; an override that does not call this
// keeps the window open.
void CWnd::OnClose() {
    Default();
}
// An override must either call this or validate the update region itself, for instance with
// BeginPaint, or WM_PAINT keeps coming.
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseLeave() {
    Default();
}
void CWnd::OnMouseHover(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}
// The underlying procedure writes the new client rectangle through the message's lParam, so there
// is no result to carry here.
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) {
    return static_cast<BOOL>(Default());
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) {
    Default();
}

// ---- CWnd: thin wrappers ----------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

// Returns before the message is handled, so anything its parameters point to must outlive this
// call.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    // The system call wants a size, not corners: a rectangle (10, 20, 110, 70) becomes position
    // 10, 20 and size 100 by 50.
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// A null insertAfter equals HWND_TOP, so a caller who wants the stacking order kept must pass
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}

// A RECT is laid out as two points, hence the count of 2. Given exactly two, MapWindowPoints also
// keeps left and right in order for mirrored windows.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// Centres a child in its parent's client area, and other windows over their owner or, failing
// that, in the monitor's work area. The two cases use different coordinates, client for a child
// and screen otherwise, as SetWindowPos expects.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect self;
    GetWindowRect(&self);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    HWND around = alternateOwner ? alternateOwner->m_hWnd
                                 : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    CRect area, limits;
    if (child) {
        ::GetClientRect(around, &area);
        limits = area;
        ::MapWindowPoints(nullptr, around, reinterpret_cast<LPPOINT>(&self), 2);
    } else {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        HMONITOR monitor = ::MonitorFromWindow(around ? around : m_hWnd, MONITOR_DEFAULTTOPRIMARY);
        ::GetMonitorInfoA(monitor, &mi);
        limits = mi.rcWork;
        // A hidden or minimised owner gives no useful place to centre on, so the work area is used
        // instead.
        if (around && ::IsWindowVisible(around) && !::IsIconic(around)) {
            ::GetWindowRect(around, &area);
        } else {
            area = limits;
        }
    }
    // In an area from 0 to 200, a window 50 wide goes to 0 + (200 - 50) / 2 = 75.
    int x = area.left + (area.Width() - self.Width()) / 2;
    int y = area.top + (area.Height() - self.Height()) / 2;
    if (x + self.Width() > limits.right) x = limits.right - self.Width();
    if (y + self.Height() > limits.bottom) y = limits.bottom - self.Height();
    // Left and top are limited last so that they win when the window is too big. With limits 0 to
    // 800 and a width of 1000, x starts at -100, becomes -200 by the right limit and ends at 0,
    // keeping the left edge in view.
    if (x < limits.left) x = limits.left;
    if (y < limits.top) y = limits.top;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// The result is the window that had the focus before, not this one.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
void CWnd::SetWindowText(const char* text) {
    ::SetWindowTextA(m_hWnd, text);
}

// The count given to the system includes the terminator: for "OK" the length is 2 and the count 3.
// The reported length can be larger than the text, so ReleaseBuffer comes after the copy to set
// the real one.
void CWnd::GetWindowText(CString& text) const {
    int length = ::GetWindowTextLengthA(m_hWnd);
    char* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
}

// FALSE means nothing had to change, not that the call failed. Bits are removed before others are
// added, so a bit in both ends up set: style 6, remove 2, add 3 gives (6 & ~2) | 3 = 7.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Changing the style bits alone does not refresh a cached frame; pass SWP_FRAMECHANGED to have
    // it recalculated. With 0 no SetWindowPos call is made.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
// Paints at once, by a WM_PAINT sent straight to the window, if part of it is invalid.
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
// After success the system owns the region, so the caller must neither use nor delete it.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
    return ::SetWindowRgn(m_hWnd, region, redraw);
}
int CWnd::GetWindowRgn(HRGN region) const {
    return ::GetWindowRgn(m_hWnd, region);
}

// With a null proc the timer arrives as WM_TIMER. Using an id already active on this window
// replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

// A WM_TIMER already in the queue is not removed and can still arrive afterwards.
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}
