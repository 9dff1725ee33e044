/*
 * A static control that acts as a link: it shows its caption in a link, visited or hover colour
 * and opens its address when clicked. PreSubclassWindow prepares fonts, size, cursor and tooltip
 * once a window is attached; setters called earlier mostly just store their value. The first mouse
 * move over the control turns hover on and starts a timer, which polls the pointer and turns hover
 * off again. Painting is split: OnEraseBkgnd fills the background, and OnChildNotify supplies the
 * text colour and receives clicks.
 */
#include "HyperLink.h"

#include "ClientDC.h"
#include "HyperLinkSupport.h"

#include <shellapi.h>

#include <cstring>
#include <string>

// clang-format off
BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

CHyperLink::CHyperLink()
    : m_crLinkColour(RGB(0, 0, 238)), m_crVisitedColour(RGB(85, 26, 139)),
      m_crHoverColour(RGB(255, 0, 0)), m_crBackground(::GetSysColor(COLOR_BTNFACE)) {}

CHyperLink::~CHyperLink() {
    if (m_hLinkCursor) ::DestroyCursor(m_hLinkCursor);
}

// Without a window only the address is stored, and PreSubclassWindow picks it up later. The
// caption is left alone, so PositionWindow still measures the old text. Tool id 1 is the one
// registered in PreSubclassWindow.
void CHyperLink::SetURL(const CString& url, BOOL tooltip) {
    m_strURL = url;
    if (!m_hWnd) return;
    PositionWindow();
    if (m_ToolTip.GetSafeHwnd()) {
        m_ToolTip.UpdateTipText(m_strURL, this, 1);
        if (!tooltip) m_ToolTip.Activate(FALSE);
    }
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover) {
    m_crLinkColour = link;
    m_crVisitedColour = visited;
    // A hover colour of -1 (0xFFFFFFFF) selects the system highlight colour.
    m_crHoverColour = hover == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : hover;
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetVisited(BOOL visited) {
    m_bVisited = visited;
    if (m_hWnd) Invalidate();
}

// Sends WM_SETFONT without a redraw, so callers that need one invalidate the control themselves. A
// font not yet created leaves the current one in place.
void CHyperLink::SelectFont(bool underlined) {
    CFont& font = underlined ? m_UnderlineFont : m_StdFont;
    if (font.GetSafeHandle())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
}

// Mode 1 keeps the text underlined, -1 underlines it only while the mouse is over it, and other
// values leave it plain.
void CHyperLink::SetUnderline(int mode) {
    if (mode != m_nUnderline && m_hWnd) {
        SelectFont(mode == 1);
        Invalidate();
    }
    m_nUnderline = mode;
}

void CHyperLink::SetBkColor(COLORREF colour) {
    m_crBackground = colour;
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetFont(HFONT font) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The order matters: both fonts must exist before SelectFont uses them and before PositionWindow
// measures with the underlined one. SS_NOTIFY makes the static control report clicks and receive
// mouse input.
void CHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, ::GetWindowLongPtrA(m_hWnd, GWL_STYLE) | SS_NOTIFY);
    CString text;
    GetWindowText(text);
    // Caption and address fill in for each other. With the caption "Home" and no address, "Home"
    // becomes the address; an empty caption shows the address instead.
    if (m_strURL.IsEmpty()) m_strURL = text;
    if (text.IsEmpty()) SetWindowText(m_strURL);

    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    LOGFONTA lf{};
    ::GetObjectA(font, sizeof(lf), &lf);
    m_StdFont.DeleteObject();
    m_StdFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_UnderlineFont.DeleteObject();
    m_UnderlineFont.CreateFontIndirect(&lf);
    SelectFont(false);

    PositionWindow();
    SetDefaultCursor();
    // From the plain font: -1 chooses fonts as the mouse comes and goes.
    m_nUnderline = 0;
    SetUnderline(-1);

    if (m_ToolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        m_ToolTip.AddTool(this, m_strURL, &client, 1);
    }
}

// Shrinks or grows the window to fit its caption, keeping the edge or centre that the alignment
// style implies. The rectangle is converted to the parent's client coordinates because
// SetWindowPos expects those for a child window.
void CHyperLink::PositionWindow() {
    if (!m_hWnd || !m_bAdjustToFit) return;
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
    CRect client;
    GetClientRect(&client);
    const int borderX = rect.Width() - client.Width();
    const int borderY = rect.Height() - client.Height();

    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    HGDIOBJ old =
        ::SelectObject(dc, m_UnderlineFont.GetSafeHandle() ? m_UnderlineFont.GetSafeHandle()
                                                           : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{0, 0};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    ::SelectObject(dc, old);
    extent.cx += borderX;
    extent.cy += borderY;

    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // Uses the old height, so it must precede the change of bottom. With a height of 40 and
        // text 16 high, top moves down by 12 and the text stays centred.
        const int dy = (rect.Height() - extent.cy) / 2;
        rect.top += dy;
    }
    rect.bottom = rect.top + extent.cy;
    const DWORD align = style & SS_TYPEMASK;
    if (align == SS_CENTER) {
        // With a width of 200 and text 80 wide, left moves by 60 and right is set 80 beyond it.
        const int dx = (rect.Width() - extent.cx) / 2;
        rect.left += dx;
        rect.right = rect.left + extent.cx;
    } else if (align == SS_RIGHT) {
        rect.left = rect.right - extent.cx;
    } else {
        rect.right = rect.left + extent.cx;
    }
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

void CHyperLink::SetDefaultCursor() {
    if (!m_hLinkCursor) m_hLinkCursor = hyperlink::LoadHandCursor();
}

// ShellExecute reports success with a value above 32; anything else leads to the registry
// fallback. If either registry lookup fails, the ShellExecute code is returned, so the caller can
// still describe that error. Otherwise the result is that of WinExec.
LONG_PTR CHyperLink::GotoURL(const char* url, int showCommand) {
    LONG_PTR result = reinterpret_cast<LONG_PTR>(
        ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, showCommand));
    if (result > 32) return result;
    // The browser registered for ".htm", started with the address.
    char type[260] = "";
    LONG size = sizeof(type);
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", type, &size) != ERROR_SUCCESS) return result;
    // The default value of ".htm" names a file class. For example, "htmlfile" gives the key
    // "htmlfile\shell\open\command", whose default value is the command line.
    const std::string key = std::string(type) + "\\shell\\open\\command";
    char command[260] = "";
    // The first query overwrote size with the length it returned, so it is reset to the full
    // buffer.
    size = sizeof(command);
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), command, &size) != ERROR_SUCCESS)
        return result;
    const CString line = hyperlink::CutBrowserCommand(command) + " " + url;
    return static_cast<LONG_PTR>(::WinExec(line, static_cast<UINT>(showCommand)));
}

CString CHyperLink::ErrorText(int code) {
    return hyperlink::ErrorText(code);
}

void CHyperLink::ReportError(int code) {
    const CString text = "Unable to open hyperlink:\n\n" + ErrorText(code);
    ::MessageBoxA(m_hWnd, text, nullptr, MB_ICONEXCLAMATION | MB_OK);
}

BOOL CHyperLink::DestroyWindow() {
    // The timer belongs to the window, so it is stopped while the handle still exists.
    KillTimer(kHoverTimer);
    return CStatic::DestroyWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg) {
    // The tooltip sees the mouse only through messages relayed to it here.
    if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

// Windows sends both of these messages to the parent, and they are handled here on the control's
// behalf. Hover takes precedence over visited. The hollow brush and transparent mode leave the
// background from OnEraseBkgnd visible behind the text.
BOOL CHyperLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        COLORREF colour = m_crLinkColour;
        if (m_bOverControl)
            colour = m_crHoverColour;
        else if (m_bVisited)
            colour = m_crVisitedColour;
        ::SetTextColor(dc, colour);
        ::SetBkMode(dc, TRANSPARENT);
        *result = reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        OnClicked();
        *result = 0;
        return TRUE;
    }
    return CStatic::OnChildNotify(message, wParam, lParam, result);
}

void CHyperLink::OnClicked() {
    // The hover timer keeps running. The next mouse move sets the flag again, and SetTimer with
    // the same id replaces that timer instead of adding another.
    m_bOverControl = FALSE;
    const LONG_PTR result = GotoURL(m_strURL, SW_SHOW);
    m_bVisited = result > 32;
    if (m_bVisited) {
        SetVisited(TRUE);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ReportError(static_cast<int>(result));
    }
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    if (!m_hLinkCursor) return FALSE;
    ::SetCursor(m_hLinkCursor);
    // TRUE stops further processing, which would otherwise put the default cursor back.
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT flags, CPoint point) {
    // Only the move that enters the control does this work; later moves find the flag set and do
    // not restart the timer.
    if (!m_bOverControl) {
        m_bOverControl = TRUE;
        if (m_nUnderline == -1) SelectFont(true);
        Invalidate();
        SetTimer(kHoverTimer, 100);
        ++m_timerStarts;
    }
    CStatic::OnMouseMove(flags, point);
}

// Checks every 100 ms whether the pointer has left, since mouse moves outside the control do not
// reach it. While the pointer is inside, nothing changes and the timer goes on.
void CHyperLink::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) return;
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(CPoint(p.x, p.y))) return;
    m_bOverControl = FALSE;
    KillTimer(kHoverTimer);
    if (m_nUnderline != 1) SelectFont(false);
    Invalidate();
}

// The text is drawn without a background of its own, so this fill is what removes the previous
// text and underline.
BOOL CHyperLink::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    HBRUSH brush = ::CreateSolidBrush(m_crBackground);
    ::FillRect(dc->GetSafeHdc(), &client, brush);
    ::DeleteObject(brush);
    return TRUE;
}
