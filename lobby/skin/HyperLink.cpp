/*
 * Makes a static control act as a web link. PreSubclassWindow prepares the text, both fonts, the
 * cursor and the tooltip when the control is bound. After that the first mouse move starts the
 * hover state, and a timer ends it by polling the cursor position. CtlColor picks the text colour
 * from m_hover and m_visited, while underlining is done by switching fonts. A click either
 * notifies the parent or opens the address and records the outcome.
 */
#include "HyperLink.h"

#include "HyperLinkSupport.h"
#include "SelectGuard.h"

#include <shellapi.h>

// clang-format off
BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, &CHyperLink::OnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

namespace {

// A registry key's default value, read into a 260-byte buffer.
CString DefaultValue(HKEY root, const char* subKey) {
    char value[MAX_PATH] = {};
    LONG size = MAX_PATH;
    if (::RegQueryValueA(root, subKey, value, &size) != ERROR_SUCCESS) return CString();
    // A registry string may be stored without its terminator, so the last byte is forced to zero.
    value[MAX_PATH - 1] = 0;
    return value;
}

} // namespace

CHyperLink::CHyperLink() = default;

CHyperLink::~CHyperLink() {
    if (m_cursor) ::DestroyCursor(m_cursor);
}

// Null counts as an empty address. Before the control is bound the address is only stored, and
// PreSubclassWindow uses it later; afterwards the tooltip is updated too, under the tool id 1 it
// was added with.
void CHyperLink::SetURL(const char* address) {
    m_url = address ? address : "";
    if (!m_hWnd) return;
    PositionWindow();
    if (m_toolTip.GetSafeHwnd()) m_toolTip.UpdateTipText(m_url, this, 1);
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
    m_linkColor = link;
    m_visitedColor = visited;
    m_hoverColor = hover;
    if (m_hWnd) Invalidate();
}

COLORREF CHyperLink::HoverColour() const {
    return m_hoverColor == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT)
                                                     : m_hoverColor;
}

void CHyperLink::SetVisited(int visited) {
    m_visited = visited;
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetUnderline(int mode) {
    if (mode != m_underline && m_hWnd) {
        // Modes 0 and -1 both start with the plain font; for -1, OnMouseMove puts in the
        // underlined one.
        SetFont(mode == 1 ? &m_underlineFont : &m_plainFont);
        Invalidate();
    }
    m_underline = mode;
}

void CHyperLink::SetFont(CFont* font) {
    if (m_hWnd && font)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void CHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // A static control sends STN_CLICKED only with SS_NOTIFY; without it OnClicked would not run.
    ModifyStyle(0, SS_NOTIFY);
    CString text;
    GetWindowText(text);
    // Address and caption stand in for each other: an unset address takes the control's text, and
    // an empty control shows the address.
    if (m_url.IsEmpty()) m_url = text;
    if (text.IsEmpty()) SetWindowText(m_url);

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    if (!font) font = ::GetStockObject(DEFAULT_GUI_FONT);
    if (!font) font = ::GetStockObject(ANSI_VAR_FONT);
    LOGFONTA logFont{};
    ::GetObjectA(font, sizeof(logFont), &logFont);
    m_plainFont.DeleteObject();
    m_underlineFont.DeleteObject();
    m_plainFont.CreateFontIndirect(&logFont);
    logFont.lfUnderline = TRUE;
    m_underlineFont.CreateFontIndirect(&logFont);

    // Has to follow the font creation, since it measures the text with m_underlineFont.
    PositionWindow();
    SetDefaultCursor();
    m_underline = 0; // so that the first mode below selects its font
    SetUnderline(-1);
    if (!m_toolTip.GetSafeHwnd() && m_toolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_url, &client, 1);
    }
}

// Shrinks or grows the window to fit its text, keeping the edge or centre that the static style
// aligns to. Does nothing without a window or with auto-size off.
void CHyperLink::PositionWindow() {
    if (!m_hWnd || !m_autoSize) return;
    CRect window;
    GetWindowRect(&window);
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
    // coordinates.
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&window);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    SIZE extent{};
    HDC dc = ::GetDC(m_hWnd);
    {
        CDC borrowed(dc);
        CSelectGuard selection(borrowed, m_underlineFont);
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
    }
    ::ReleaseDC(m_hWnd, dc);
    // Window minus client size is the border, which is added to the text. Text 80 wide in a window
    // of 104 with a client width of 100 gives 84; SS_CENTER then moves the left edge by (104 - 84)
    // / 2 = 10.
    const int width = extent.cx + window.Width() - client.Width();
    const int height = extent.cy + window.Height() - client.Height();
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) window.top += (window.Height() - height) / 2;
    window.bottom = window.top + height;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        window.left += (window.Width() - width) / 2;
        window.right = window.left + width;
        break;
    case SS_RIGHT:
        window.left = window.right - width;
        break;
    default:
        window.right = window.left + width;
        break;
    }
    SetWindowPos(nullptr, window.left, window.top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperLink::SetDefaultCursor() {
    if (!m_cursor) m_cursor = hyperlink::LoadHandCursor();
}

// Tries the shell first, then the open command registered for the .htm file type. If either
// registry value is empty, the shell's error code is returned; otherwise the result of WinExec
// replaces it.
HINSTANCE CHyperLink::GotoURL(const char* address, int showCommand) {
    HINSTANCE result = ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, showCommand);
    if (reinterpret_cast<INT_PTR>(result) > 32) return result;
    const CString type = DefaultValue(HKEY_CLASSES_ROOT, ".htm");
    if (type.IsEmpty()) return result;
    CString command = DefaultValue(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command");
    if (command.IsEmpty()) return result;
    command = hyperlink::CutBrowserCommand(command) + " " + address;
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(::WinExec(command, showCommand)));
}

void CHyperLink::ReportError(int code) {
    const CString text = CString("Unable to open hyperlink:\n\n") + hyperlink::ErrorText(code);
    ::MessageBoxA(m_hWnd, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

BOOL CHyperLink::DestroyWindow() {
    if (m_hWnd) KillTimer(kHoverTimer);
    return CStatic::DestroyWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg) {
    // The tooltip sees the control's mouse messages only through this relay.
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT) {
    // Hover wins over visited, and visited over the plain link colour. The hollow brush and
    // transparent mode leave the background painted by OnEraseBkgnd in place.
    dc->SetTextColor(m_hover ? HoverColour() : m_visited ? m_visitedColor : m_linkColor);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    if (!m_cursor) return FALSE;
    ::SetCursor(m_cursor);
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT flags, CPoint point) {
    // Only the first move of a hover switches font and starts the timer; later moves change
    // nothing.
    if (!m_hover) {
        m_hover = 1;
        if (m_underline == -1) SetFont(&m_underlineFont);
        Invalidate();
        SetTimer(kHoverTimer, 100);
    }
    CStatic::OnMouseMove(flags, point);
}

void CHyperLink::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) {
        CStatic::OnTimer(id);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    // While the cursor is inside, the timer keeps running and looks again 100 ms later.
    if (client.PtInRect(cursor)) return;
    m_hover = 0;
    KillTimer(kHoverTimer);
    if (m_underline != 1) SetFont(&m_plainFont);
    Invalidate();
}

void CHyperLink::OnClicked() {
    m_hover = 0;
    if (m_mode == 1) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(kClickMessage, 0, static_cast<LPARAM>(GetDlgCtrlID()));
        return;
    }
    const INT_PTR result = reinterpret_cast<INT_PTR>(GotoURL(m_url, SW_SHOW));
    // ShellExecute and this function report success as a value above 32. A failed attempt also
    // clears an earlier visited mark.
    m_visited = result > 32;
    if (m_visited) {
        SetVisited(1);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ReportError(static_cast<int>(result));
    }
}

BOOL CHyperLink::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_bkColor);
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}
