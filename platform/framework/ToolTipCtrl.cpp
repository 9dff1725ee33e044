/*
 * Wraps a common-controls tooltip window in a CWnd and drives it by sending TTM_xxx messages. The
 * control finds a tool again by its pair of window and id, so AddTool and UpdateTipText build that
 * pair with the same helper. Create must succeed before the other calls have a window to talk to.
 */
#include "ToolTipCtrl.h"

namespace {

// The common size of TOOLINFO that every version of the common controls
// understands.
const UINT kToolInfoSize = TTTOOLINFOA_V2_SIZE;

TOOLINFOA MakeToolInfo(CWnd* wnd, UINT_PTR id, bool wholeWindow) {
    TOOLINFOA ti{};
    ti.cbSize = kToolInfoSize;
    ti.hwnd = wnd->m_hWnd;
    // A whole-window tool has the window handle as its id, and TTF_SUBCLASS lets the control watch
    // the mouse by itself; a rectangle tool gets no such flag and needs RelayEvent.
    if (wholeWindow) {
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    } else {
        ti.uId = id;
    }
    return ti;
}

} // namespace

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)initialised;
    const RECT none = {0, 0, 0, 0}; // a tooltip sizes itself
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, none, parent,
                          0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, LPCRECT rect, UINT_PTR id) {
    if (!wnd || !wnd->m_hWnd) return FALSE;
    TOOLINFOA ti = MakeToolInfo(wnd, id, rect == nullptr);
    if (rect) ti.rect = *rect;
    ti.lpszText = const_cast<char*>(text ? text : "");
    return static_cast<BOOL>(
        ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id) {
    if (!wnd || !wnd->m_hWnd) return;
    // Id 0 means the whole-window tool here, the one added without a rectangle.
    TOOLINFOA ti = MakeToolInfo(wnd, id, id == 0);
    ti.lpszText = const_cast<char*>(text ? text : "");
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::Activate(BOOL activate) {
    ::SendMessageA(m_hWnd, TTM_ACTIVATE, activate, 0);
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
    ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

int CToolTipCtrl::GetToolCount() const {
    return static_cast<int>(::SendMessageA(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}
