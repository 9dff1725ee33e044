/*
 * Ties window handles to CWnd objects and carries messages between them. A window is bound at
 * creation, through a CBT hook, or by subclassing; a property on the window then leads
 * FrameWindowProc to its object, which passes the message through WindowProc, OnWndMsg and the
 * message maps and, if nobody takes it, to the procedure that was there before. Parents offer
 * control messages to the control's own object first. State is kept per thread: the object waiting
 * for its window, the message being handled, the module and the borrowed objects, which
 * OnThreadIdle frees. WM_NCDESTROY ends a routed binding.
 */
#include "Wnd.h"

#include "ThreadState.h"
#include "WinApp.h"

namespace loom {

namespace {

// Window properties: the bound object, and the procedure that was in place
// before the framework's (kept on the window so that a chain of subclassing
// stays intact even after the object has gone).
const char kObjectProp[] = "Loomframe.Object";
const char kSuperProp[] = "Loomframe.Super";

bool KeyedEntry(UINT message) {
    return message == WM_COMMAND || message == WM_NOTIFY || message == kReflectBase + WM_COMMAND ||
           message == kReflectBase + WM_NOTIFY;
}

} // namespace

// Each thread gets its own state, built on first use, so no lock is needed; an object waiting on
// one thread is invisible to the others.
ThreadState& State() {
    static thread_local ThreadState state;
    return state;
}

HINSTANCE FrameworkInstance() {
    static HINSTANCE instance = [] {
        HMODULE module = nullptr;
        ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCSTR>(&FrameworkInstance), &module);
        return module;
    }();
    return instance;
}

CreationScope::CreationScope(CWnd* wnd) : previous_(State().creating) {
    ThreadState& ts = State();
    ts.creating = wnd;
    // Only the outermost scope installs the hook, for this thread alone; nested creations share
    // it, and installed_ tells the destructor who must remove it.
    if (!ts.creationHook) {
        ts.creationHook =
            ::SetWindowsHookExA(WH_CBT, CreationHookProc, nullptr, ::GetCurrentThreadId());
        installed_ = ts.creationHook != nullptr;
    }
}

CreationScope::~CreationScope() {
    ThreadState& ts = State();
    ts.creating = previous_;
    if (installed_) {
        ::UnhookWindowsHookEx(ts.creationHook);
        ts.creationHook = nullptr;
    }
}

// Binds the object waiting for creation to the first window created while it
// waits, before that window's first message.
LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    ThreadState& ts = State();
    if (code == HCBT_CREATEWND && ts.creating) {
        CWnd* wnd = ts.creating;
        // Cleared before binding, so that further windows made during this creation, such as a
        // control's inner edit box or children from WM_CREATE, are not bound to the same object.
        ts.creating = nullptr;
        wnd->BindWindow(reinterpret_cast<HWND>(wParam), true, true);
    }
    return ::CallNextHookEx(ts.creationHook, code, wParam, lParam);
}

// The one window procedure of every window bound to a CWnd.
LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Reached, for one, when the object has gone but a later subclasser still calls here: the
    // saved procedure keeps the chain whole. A window with none saved gets DefWindowProcA.
    if (!wnd || !wnd->m_routed) {
        auto super = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, kSuperProp));
        return super ? ::CallWindowProcA(super, hwnd, message, wParam, lParam)
                     : ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    ThreadState& ts = State();
    CModuleScope scope(wnd->m_module);
    // Handlers can send messages and so re-enter this procedure; without the saved copy, Default
    // would afterwards replay the inner message.
    const MSG saved = ts.current;
    ts.current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    ++ts.handlerDepth;
    LRESULT result = wnd->WindowProc(message, wParam, lParam);
    --ts.handlerDepth;
    ts.current = saved;
    // For other messages wnd is not read again, because a handler may have destroyed the window
    // and with it the object.
    if (message == WM_NCDESTROY) {
        // The window's last message: unbind, then let the object go if it
        // wants to. Nothing touches the object after PostNcDestroy.
        if (CWnd::FromHandlePermanent(hwnd) == wnd) wnd->UnbindWindow();
        wnd->PostNcDestroy();
    }
    return result;
}

CWnd* TempWnd(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

struct WndAccess {
    static CWinApp* Module(const CWnd* wnd) { return wnd->m_module; }
};

// Offers the message to each bound window from the target upwards and stops after the first window
// without WS_CHILD, since GetParent of a popup would lead on to its owner. A message with no
// window skips the loop.
BOOL PreTranslateChain(MSG* msg) {
    for (HWND h = msg->hwnd; h && ::IsWindow(h);) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(h)) {
            CModuleScope scope(WndAccess::Module(wnd));
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        }
        if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD)) break;
        h = ::GetParent(h);
    }
    return FALSE;
}

// False means that the queue was empty. WM_QUIT counts as a message and is left to the caller, who
// must test for it.
bool PumpOneMessage(MSG& msg) {
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) return true;
    if (!PreTranslateChain(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

void OnThreadIdle() {
    ThreadState& ts = State();
    // Inside a handler, for example in a modal loop it runs, callers further up the stack may
    // still hold pointers from FromHandle, so nothing is freed until the depth is 0.
    if (ts.handlerDepth != 0) return;
    for (auto& entry : ts.temporaries)
        entry.second->m_hWnd = nullptr;
    ts.temporaries.clear();
}

const char* FrameWindowClass() {
    static const char kName[] = "LoomframeWnd";
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        // Without CS_DBLCLKS the windows would get no double-click messages.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = FrameWindowProc;
        wc.hInstance = FrameworkInstance();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kName;
        return ::RegisterClassExA(&wc) != 0;
    }();
    (void)registered;
    return kName;
}

} // namespace loom

using loom::State;

// ---- CCmdTarget -------------------------------------------------------------

const loom::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const loom::MessageEntry entries[] = {{0, 0, 0, 0, nullptr}};
    static const loom::MessageMap map = {nullptr, entries};
    return &map;
}

const loom::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Walks from the most derived map to its bases, entries in order. A thunk that returns false lets
// the search go on, so a later entry or a base class can still take the message. For WM_COMMAND
// with code 0 and id 1005, an entry for code 0 and ids 1000 to 1010 matches; id 1011 would not.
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

// ---- CWnd: binding ----------------------------------------------------------

// clang-format off
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
// clang-format on

CWnd::~CWnd() {
    if (!m_hWnd) return;
    HWND hwnd = m_hWnd;
    const bool owns = m_ownsWindow;
    if (FromHandlePermanent(hwnd) == this) {
        UnbindWindow(); // first, so no message reaches the object while it goes
    } else {
        m_hWnd = nullptr;
    }
    // The window is destroyed without its object, so handlers and PostNcDestroy do not run on this
    // path; a class that needs them must call DestroyWindow earlier.
    if (owns && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(::GetPropA(hwnd, loom::kObjectProp)) : nullptr;
}

// A window without an object gets a borrowed one, the same on each call by this thread until
// OnThreadIdle drops it; keep the HWND and not the pointer. Borrowed objects are not found by
// FromHandlePermanent and see no messages.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    auto& slot = State().temporaries[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd; // borrowed and not bound
    }
    return slot.get();
}

// owns decides whether the destructor destroys the window, route whether its messages go to the
// object. The module current now is remembered, and later messages run in it whichever module
// dispatches them.
void CWnd::BindWindow(HWND hwnd, bool owns, bool route) {
    m_hWnd = hwnd;
    m_ownsWindow = owns;
    m_routed = route;
    m_module = State().module;
    ::SetPropA(hwnd, loom::kObjectProp, this);
    if (!route) return;
    auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    // A foreign class such as a common control has its own procedure, which is saved as the
    // default handling before ours takes its place. A new window of the framework's class already
    // runs FrameWindowProc and has nothing saved, so its default is DefWindowProcA.
    if (current != loom::FrameWindowProc) {
        m_superProc = current;
        ::SetPropA(hwnd, loom::kSuperProp, reinterpret_cast<HANDLE>(current));
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(loom::FrameWindowProc));
    } else {
        m_superProc = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, loom::kSuperProp));
    }
}

void CWnd::UnbindWindow() {
    HWND hwnd = m_hWnd;
    if (!hwnd) return;
    if (::GetPropA(hwnd, loom::kObjectProp) == this) ::RemovePropA(hwnd, loom::kObjectProp);
    // If another subclasser sits on top, the window keeps its procedure and the saved one, because
    // the other's chain still leads through FrameWindowProc.
    if (m_routed && m_superProc &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) ==
            loom::FrameWindowProc) {
        // Nobody subclassed after us: put the previous procedure back.
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        ::RemovePropA(hwnd, loom::kSuperProp);
    }
    m_hWnd = nullptr;
    m_superProc = nullptr;
    m_routed = false;
    m_ownsWindow = false;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
    if (m_hWnd) return FALSE;
    HINSTANCE instance = AfxGetInstanceHandle();
    if (!className) {
        className = loom::FrameWindowClass();
        // Class names are registered per module, so the framework's class is only found with the
        // framework's instance.
        instance = loom::FrameworkInstance();
    }
    // CreateWindowEx takes the control id in the menu argument for a child window; for other
    // styles id is dropped and no menu is set.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    HWND hwnd;
    {
        loom::CreationScope creation(this);
        hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top,
                                 parent ? parent->m_hWnd : nullptr, menu, instance, param);
    }
    if (!hwnd) {
        if (m_hWnd) UnbindWindow();
        return FALSE;
    }
    return m_hWnd == hwnd;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

// After success a routed window's object has lost its handle, and one that deletes itself in
// PostNcDestroy is gone, so do not touch such an object afterwards.
BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    // Set early so that an override of PreSubclassWindow can use the window before messages are
    // routed. The creation hook binds without this call.
    m_hWnd = hwnd;
    PreSubclassWindow();
    BindWindow(hwnd, false, true);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    HWND hwnd = m_hWnd;
    UnbindWindow();
    return hwnd;
}

// Binds without routing: FromHandle finds this object, but the window's procedure stays and
// messages sent to the window do not reach it. Those reflected by a parent still do.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    BindWindow(hwnd, false, false);
    return TRUE;
}

HWND CWnd::Detach() {
    return UnsubclassWindow();
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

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

// Replays the message of the innermost FrameWindowProc with its original parameters, so arguments
// changed by a handler have no effect here. Gives 0 if the window has gone or the innermost
// message belongs to another window.
LRESULT CWnd::Default() {
    const MSG& current = State().current;
    if (!m_hWnd || current.hwnd != m_hWnd) return 0;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// Returns false for a child without an object, or one whose map does not take the message, and the
// parent then handles it. The control runs in its own module state, as it may come from another
// module than its parent.
bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CWnd* control = FromHandlePermanent(child);
    if (!control || control == this) return false;
    CModuleScope scope(control->m_module);
    return control->OnChildNotify(message, wParam, lParam, result) != FALSE;
}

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
        // For a menu hwndItem holds a menu handle, not a window, so there is no child to ask.
        if (item && item->CtlType != ODT_MENU &&
            ReflectToChild(item->hwndItem, message, wParam, lParam, result))
            return true;
        break;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // MEASUREITEMSTRUCT carries no window handle; the control is looked up by its id.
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
        // lParam is null for the window's own scroll bars, which go straight to its map.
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

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    if (lParam) {
        LRESULT ignored = 0;
        if (ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        // An accelerator puts 1 in the high word: wParam 0x000103E9 is code 1, id 1001, and
        // becomes code 0, so one map entry serves menu and accelerator alike.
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

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0;
    if (message == WM_COMMAND) code = HIWORD(wParam);
    if (message == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
    // The offset keeps reflected messages apart from those sent to the control itself. The id is
    // passed as 0, so reflected WM_COMMAND and WM_NOTIFY entries match only if their id range
    // includes 0.
    loom::MsgContext m{loom::kReflectBase + message, wParam, lParam, 0};
    if (!DispatchToMap(m, code, 0)) return FALSE;
    *result = m.result;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// ---- CWnd: default handlers -------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) {
    // These default handlers ignore their arguments and let Default replay the message being
    // handled, so an override should call its base version only from within that same message.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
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
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect self;
    GetWindowRect(&self);
    const bool child = (GetStyle() & WS_CHILD) != 0;
    HWND around = alternateOwner ? alternateOwner->m_hWnd
                                 : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    CRect area, limits;
    // A child is centred and kept within its parent's client area, so its screen rectangle is
    // first mapped into the parent's coordinates.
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
        if (around && ::IsWindowVisible(around) && !::IsIconic(around)) {
            ::GetWindowRect(around, &area);
        } else {
            area = limits;
        }
    }
    int x = area.left + (area.Width() - self.Width()) / 2;
    int y = area.top + (area.Height() - self.Height()) / 2;
    // Right and bottom are corrected first, left and top last, so a window larger than the area
    // still shows its top-left corner. With an owner from 1700 to 1900, a width of 600 and a right
    // limit of 1920, x is 1700 + (200 - 600) / 2 = 1500 and then 1320.
    if (x + self.Width() > limits.right) x = limits.right - self.Width();
    if (y + self.Height() > limits.bottom) y = limits.bottom - self.Height();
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

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Some style changes, frame bits among them, show only after SetWindowPos with
    // SWP_FRAMECHANGED; the fixed flags keep size, place and order.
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
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
// After success the system owns the region; the caller must neither change nor delete it.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
    return ::SetWindowRgn(m_hWnd, region, redraw);
}
int CWnd::GetWindowRgn(HRGN region) const {
    return ::GetWindowRgn(m_hWnd, region);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}
