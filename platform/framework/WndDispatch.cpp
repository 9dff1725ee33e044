// CWnd: the one window procedure, message maps, reflection, Default, and the
// thread's current message.
#include "ThreadState.h"
#include "WinApp.h"
#include "Wnd.h"

namespace loom {

// Finish holds the end of a bound window's life. The binding is looked up again because a handler
// may already have undone it, so UnbindWindow runs just while the handle still leads to this
// object, whereas PostNcDestroy runs either way.
struct WndAccess {
    static CWinApp* Module(const CWnd* wnd) { return wnd->m_module; }
    static bool Routed(const CWnd* wnd) { return wnd->m_routed; }
    static void Finish(CWnd* wnd, HWND hwnd) {
        if (CWnd::FromHandlePermanent(hwnd) == wnd) wnd->UnbindWindow();
        wnd->PostNcDestroy();
    }
};

namespace {

// For these four messages a map entry must also match the notification code and the id range.
// Entries for other messages match by number alone, which is why OnWndMsg can pass 0 for both.
bool KeyedEntry(UINT message) {
    return message == WM_COMMAND || message == WM_NOTIFY || message == kReflectBase + WM_COMMAND ||
           message == kReflectBase + WM_NOTIFY;
}

LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Without a routed object the message still has to reach the procedure kept in the window's
    // kSuperProp property, or the system default if there is none.
    if (!wnd || !WndAccess::Routed(wnd)) {
        auto super = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, kSuperProp));
        return super ? ::CallWindowProcA(super, hwnd, message, wParam, lParam)
                     : ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ThreadState& ts = State();
    CModuleScope scope(WndAccess::Module(wnd));
    LRESULT result;
    {
        // The inner block ends before Finish, so PostNcDestroy runs with the previous current
        // message restored and the handler depth counted back down.
        CurrentMessageScope current(hwnd, message, wParam, lParam);
        ++ts.handlerDepth;
        result = wnd->WindowProc(message, wParam, lParam);
        --ts.handlerDepth;
    }
    if (message == WM_NCDESTROY) {
        // The window's last message: unbind, then let the object go if it
        // wants to. Nothing touches the object after PostNcDestroy.
        WndAccess::Finish(wnd, hwnd);
    }
    return result;
}

} // namespace

void ReportEscapedException() noexcept {
    // A catch (...) block gets no exception record from the system, so one is made up here. The
    // captured context is that of this function, not of the place that threw.
    EXCEPTION_RECORD record{};
    record.ExceptionCode = kEscapedException;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = __builtin_return_address(0);
    CONTEXT context{};
    ::RtlCaptureContext(&context);
    EXCEPTION_POINTERS pointers{&record, &context};
    // The filter in place now (a crash dump writer's), asked as the system
    // asks it about an exception nobody handled.
    LPTOP_LEVEL_EXCEPTION_FILTER filter = ::SetUnhandledExceptionFilter(nullptr);
    ::SetUnhandledExceptionFilter(filter);
    // The filter's return value is ignored: the process ends with kEscapedException whatever it
    // answers.
    if (filter) filter(&pointers);
    ::TerminateProcess(::GetCurrentProcess(), kEscapedException);
    ::ExitProcess(kEscapedException);
}

// The one window procedure of every window bound to a CWnd.
LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // A C++ exception must not unwind through the system frames that called this procedure, so it
    // is stopped here and ends the process.
    try {
        return Dispatch(hwnd, message, wParam, lParam);
    } catch (...) {
        ReportEscapedException();
    }
}

// Null means the thread is handling no message. The pointer leads into the thread state, so a
// nested dispatch changes what it shows; copy the MSG to keep it.
const MSG* GetCurrentMessage() {
    const MSG& current = State().current;
    return current.hwnd ? &current : nullptr;
}

MSG SetCurrentMessage(const MSG& msg) {
    MSG previous = State().current;
    State().current = msg;
    return previous;
}

// Scopes nest: if a handler for message A sends B, B is current until its scope ends, then A is
// put back and Default() in A's handler works again. The time and point of the stored MSG are
// zero.
CurrentMessageScope::CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    : m_previous(SetCurrentMessage(MSG{hwnd, message, wParam, lParam, 0, {0, 0}})) {}

CurrentMessageScope::~CurrentMessageScope() {
    SetCurrentMessage(m_previous);
}

CWnd* TempWnd(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

// Offers the message to the target first and then to each parent, skipping windows without a bound
// object. A thread message with a null hwnd skips the loop and returns FALSE.
BOOL PreTranslateChain(MSG* msg) {
    // IsWindow is asked on every round because a PreTranslateMessage override may have destroyed
    // the window.
    for (HWND h = msg->hwnd; h && ::IsWindow(h);) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h)) {
            CModuleScope scope(WndAccess::Module(wnd));
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        }
        // For a popup GetParent would return the owner, so the walk ends at the first window that
        // is not a child.
        if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD)) break;
        h = ::GetParent(h);
    }
    return FALSE;
}

// False means the queue was empty. WM_QUIT returns true without being dispatched, so the caller
// has to look at msg.message to end its loop.
bool PumpOneMessage(MSG& msg) {
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) return true;
    if (!PreTranslateChain(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

} // namespace loom

using loom::State;

// clang-format off
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
// clang-format on

// ---- CCmdTarget -------------------------------------------------------------

const loom::MessageMap* CCmdTarget::GetThisMessageMap() {
    // An entry with message 0 ends the table, so WM_NULL cannot be mapped.
    static const loom::MessageEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const loom::MessageMap map = {nullptr, entries};
    return &map;
}

const loom::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Searches the most derived map first, then its bases until a map has none. A thunk that returns
// false has declined the message, and the search goes on with later entries and base maps.
bool CCmdTarget::DispatchToMap(loom::MsgContext& m, UINT code, UINT id) {
    for (const loom::MessageMap* map = GetMessageMap(); map;
         map = map->base ? map->base() : nullptr) {
        for (const loom::MessageEntry* e = map->entries; e->message; ++e) {
            if (e->message != m.message) continue;
            if (loom::KeyedEntry(e->message) &&
                (e->code != code || id < e->idFirst || id > e->idLast))
                continue;
            if (e->thunk(this, m)) return true;
        }
    }
    return false;
}

// ---- CWnd: dispatch ---------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_superProc) return ::CallWindowProcA(m_superProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Passes on the current message with its original parameters, so changes a handler made to its own
// arguments have no effect. It returns 0 when the current message belongs to another window, as
// when called outside a handler.
LRESULT CWnd::Default() {
    const MSG& current = State().current;
    if (!m_hWnd || current.hwnd != m_hWnd) return 0;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// False means nobody took the message, and the parent then tries its own map. That covers a child
// without a bound object, a handle that is this window itself, and a control that has no handler.
bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* control = FromHandlePermanent(child);
    if (!control || control == this) return false;
    CModuleScope scope(control->m_module);
    // Default() in the control's handler acts on the reflected message.
    loom::CurrentMessageScope reflected(child, loom::kReflectBase + message, wParam, lParam);
    return control->OnChildNotify(message, wParam, lParam, result) != FALSE;
}

// A control gets the first chance at its own notifications, then this window's map is searched. On
// false, WindowProc goes on to DefWindowProc.
bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam)) return false;
        *result = 0;
        return true;
    case WM_NOTIFY: {
        LRESULT r = 0;
        if (!OnNotify(wParam, lParam, &r)) return false;
        *result = r;
        return true;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // For a menu item hwndItem holds a menu handle, not a window, so it must not be looked up
        // as a control.
        if (item && item->CtlType != ODT_MENU &&
            ReflectToChild(item->hwndItem, message, wParam, lParam, result))
            return true;
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // This structure carries no window handle, so the control is found by its id among this
        // window's children.
        if (item && item->CtlType != ODT_MENU &&
            ReflectToChild(::GetDlgItem(m_hWnd, static_cast<int>(item->CtlID)), message, wParam,
                           lParam, result))
            return true;
        break;
    }
    case WM_DELETEITEM: {
        auto* item = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        if (item && ReflectToChild(item->hwndItem, message, wParam, lParam, result)) return true;
        break;
    }
    case WM_COMPAREITEM: {
        auto* item = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
        if (item && ReflectToChild(item->hwndItem, message, wParam, lParam, result)) return true;
        break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll messages from the window's own scroll bars have a null lParam and go straight to
        // the map.
        if (lParam &&
            ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result))
            return true;
        break;
    default:
        break;
    }
    loom::MsgContext m{message, wParam, lParam, 0};
    if (!DispatchToMap(m, 0, 0)) return false;
    *result = m.result;
    return true;
}

// The low word of wParam is the id, the high word the code. An accelerator for command 100 arrives
// with high word 1 and null lParam; code becomes 0, so the entry that serves the menu item with id
// 100 serves it too.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    if (lParam) {
        LRESULT ignored = 0;
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        code = 0; // menus and accelerators are plain commands
    }
    loom::MsgContext m{WM_COMMAND, wParam, lParam, 0};
    return DispatchToMap(m, code, id);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    if (ReflectToChild(header->hwndFrom, WM_NOTIFY, wParam, lParam, result)) return TRUE;
    loom::MsgContext m{WM_NOTIFY, wParam, lParam, 0};
    if (!DispatchToMap(m, header->code, static_cast<UINT>(header->idFrom))) return FALSE;
    *result = m.result;
    return TRUE;
}

// Runs on the control, with the parent's original message number; kReflectBase is added here to
// find the reflected entries. The id passed is 0, so a reflected WM_COMMAND or WM_NOTIFY entry
// needs a range that includes 0.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0;
    if (message == WM_COMMAND) code = HIWORD(wParam);
    if (message == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
    loom::MsgContext m{loom::kReflectBase + message, wParam, lParam, 0};
    if (!DispatchToMap(m, code, 0)) return FALSE;
    *result = m.result;
    return TRUE;
}

// FALSE lets PreTranslateChain go on to the parent and, if no one takes the message, lets it be
// dispatched.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}
