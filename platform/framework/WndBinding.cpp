// CWnd: binding objects to windows (the creation hook, subclassing,
// temporaries) and creation.
#include "CreationScope.h"
#include "ThreadState.h"
#include "WinApp.h"
#include "Wnd.h"

#include <cstring>
#include <string>

namespace loom {

namespace {

const char kDialogClass[] = "#32770";

// Steps over a name-or-ordinal field of a dialog template; gives the name
// (empty for an ordinal or none) in name.
const WORD* NameOrOrdinal(const WORD* p, std::string* name) {
    // The first word tells the form of the field: 0x0000 means there is none and takes one word,
    // 0xFFFF is followed by an ordinal and takes two, and anything else starts a zero-terminated
    // wide string. In the first two cases name is left untouched.
    if (*p == 0x0000) return p + 1;
    if (*p == 0xFFFF) return p + 2;
    std::wstring wide;
    for (; *p; ++p)
        wide.push_back(static_cast<wchar_t>(*p));
    if (name) {
        char buffer[256] = {};
        ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, buffer, sizeof(buffer) - 1, nullptr,
                              nullptr);
        *name = buffer;
    }
    return p + 1;
}

// The window class a dialog template asks for: the dialog manager's own
// unless it names one; empty when it names a class by ordinal.
std::string DialogClassOf(LPCDLGTEMPLATEA dialogTemplate) {
    const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
    // In a plain template these two words are the low and high halves of the style, so only a
    // style of 0xFFFF0001 could be mistaken for the extended form.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    // DLGTEMPLATEEX: version, signature, help id, extended style, style,
    // item count, x, y, cx, cy (26 bytes); DLGTEMPLATE: style, extended
    // style, item count, x, y, cx, cy (18 bytes).
    const WORD* p = words + (extended ? 13 : 9);
    // The menu field has a variable length and sits before the class, so it must be stepped over
    // to find where the class begins.
    p = NameOrOrdinal(p, nullptr); // menu
    if (*p == 0x0000) return kDialogClass;
    // An empty class name makes Matches skip the class comparison, leaving the owner as the test.
    if (*p == 0xFFFF) return std::string();
    std::string name;
    NameOrOrdinal(p, &name);
    return name;
}

} // namespace

// Each thread has its own creation scope, hook, handler depth and temporaries, so none of them
// needs a lock.
ThreadState& State() {
    static thread_local ThreadState state;
    return state;
}

// Finds the module from the address of this very function, so the result is the module holding the
// framework code whichever module calls. The reference count is left unchanged, so there is
// nothing to release.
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

CreationScope::CreationScope(CWnd* wnd, const char* className, HWND parent, HMENU menu, void* param)
    : m_wnd(wnd), m_parent(parent), m_menu(menu), m_param(param) {
    // A class may be given as an atom in the pointer's low word: MAKEINTRESOURCE(0xC001) sets
    // m_atom to 0xC001 and leaves m_className empty. Such a value must not be read as a string.
    if (IS_INTRESOURCE(className)) {
        m_atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(className));
    } else if (className) {
        m_className = className;
    }
    Arm();
}

CreationScope::CreationScope(CWnd* wnd, LPCDLGTEMPLATEA dialogTemplate, HWND owner)
    : m_wnd(wnd), m_className(DialogClassOf(dialogTemplate)), m_parent(owner), m_dialog(true) {
    Arm();
}

// Scopes nest as a linked list through m_previous, with the innermost in ts.creating. The thread
// shares one hook: if a handler creates a window during an outer creation, the inner scope finds
// the hook present, leaves m_installed false and so does not remove it on exit.
void CreationScope::Arm() {
    ThreadState& ts = State();
    m_previous = ts.creating;
    ts.creating = this;
    if (!ts.creationHook) {
        ts.creationHook =
            ::SetWindowsHookExA(WH_CBT, CreationHookProc, nullptr, ::GetCurrentThreadId());
        m_installed = ts.creationHook != nullptr;
    }
}

CreationScope::~CreationScope() {
    ThreadState& ts = State();
    ts.creating = m_previous;
    if (m_installed) {
        ::UnhookWindowsHookEx(ts.creationHook);
        ts.creationHook = nullptr;
    }
}

bool CreationScope::Matches(HWND hwnd, const CREATESTRUCTA& cs) const {
    // m_wnd is null once Take has run, so a scope matches at most one window.
    if (!m_wnd || cs.hwndParent != m_parent) return false;
    // For a dialog the menu and creation parameter are not compared, because the dialog
    // constructor receives neither.
    if (!m_dialog && (cs.hMenu != m_menu || cs.lpCreateParams != m_param)) return false;
    if (m_atom) return static_cast<ATOM>(::GetClassLongPtrA(hwnd, GCW_ATOM)) == m_atom;
    if (m_className.empty()) return true;
    char name[256] = {};
    ::GetClassNameA(hwnd, name, sizeof(name));
    // Window class names are case-insensitive, so the comparison is too.
    return ::lstrcmpiA(name, m_className.c_str()) == 0;
}

CWnd* CreationScope::Take() {
    CWnd* wnd = m_wnd;
    m_wnd = nullptr;
    return wnd;
}

// Binds the object of the innermost creation call to the window that call
// makes, before the window's first message. Windows made meanwhile by
// someone else pass by.
LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    ThreadState& ts = State();
    if (code == HCBT_CREATEWND && ts.creating) {
        const auto* cbt = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        auto hwnd = reinterpret_cast<HWND>(wParam);
        if (cbt && cbt->lpcs && ts.creating->Matches(hwnd, *cbt->lpcs)) {
            try {
                // Take runs before the binding, so a window that PreSubclassWindow creates cannot
                // match this scope again. The object owns the window from here on.
                ts.creating->Take()->PrepareAndBind(hwnd, true);
            } catch (...) {
                ReportEscapedException();
            }
        }
    }
    return ::CallNextHookEx(ts.creationHook, code, wParam, lParam);
}

void OnThreadIdle() {
    ThreadState& ts = State();
    // A message loop may run inside a handler that still holds a pointer from FromHandle, so
    // temporaries stay until no handler is active.
    if (ts.handlerDepth != 0) return;
    for (auto& entry : ts.temporaries)
        entry.second->m_hWnd = nullptr;
    ts.temporaries.clear();
}

const char* ObjectProp() {
    // Window properties are visible to other processes, where the stored pointer would mean
    // nothing. The process id keeps the names apart, as in "Loomframe.Object.1234".
    static const std::string name = "Loomframe.Object." + std::to_string(::GetCurrentProcessId());
    return name.c_str();
}

const char* FrameWindowClass() {
    static const char kName[] = "LoomframeWnd";
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        // Without CS_DBLCLKS the window would get no double-click messages, and OnLButtonDblClk
        // would not be reached.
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

CWnd::~CWnd() {
    if (!m_hWnd) return;
    HWND hwnd = m_hWnd;
    // Both values are copied because UnbindWindow clears the members, and they are still needed to
    // destroy the window.
    const bool owns = m_ownsWindow;
    if (FromHandlePermanent(hwnd) == this) {
        UnbindWindow(); // first, so no message reaches the object while it goes
    } else {
        m_hWnd = nullptr;
    }
    if (owns && ::IsWindow(hwnd)) ::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? static_cast<CWnd*>(::GetPropA(hwnd, loom::ObjectProp())) : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
    // Repeated calls for one handle return the same temporary until OnThreadIdle clears the map.
    auto& slot = State().temporaries[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd; // borrowed and not bound
    }
    return slot.get();
}

void CWnd::BindWindow(HWND hwnd, bool owns, bool route) {
    m_hWnd = hwnd;
    m_ownsWindow = owns;
    m_routed = route;
    m_module = State().module;
    ::SetPropA(hwnd, loom::ObjectProp(), this);
    if (!route) return;
    auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    // If FrameWindowProc is already installed, saving it as the previous procedure would make it
    // call itself without end. The real one is read from the window's property instead, and is
    // null when none was stored, as for a new window of the framework's own class.
    if (current != loom::FrameWindowProc) {
        m_superProc = current;
        ::SetPropA(hwnd, loom::kSuperProp, reinterpret_cast<HANDLE>(current));
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(loom::FrameWindowProc));
    } else {
        m_superProc = reinterpret_cast<WNDPROC>(::GetPropA(hwnd, loom::kSuperProp));
    }
}

void CWnd::PrepareAndBind(HWND hwnd, bool owns) {
    // The handle is set early so PreSubclassWindow can use it, though FromHandlePermanent does not
    // find the object until BindWindow runs.
    m_hWnd = hwnd;
    PreSubclassWindow();
    BindWindow(hwnd, owns, true);
}

void CWnd::UnbindWindow() {
    HWND hwnd = m_hWnd;
    if (!hwnd) return;
    if (::GetPropA(hwnd, loom::ObjectProp()) == this) ::RemovePropA(hwnd, loom::ObjectProp());
    // If someone subclassed later, restoring our saved procedure would cut theirs out of the
    // chain, so both the procedure and its property stay.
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
        // The class is registered under the framework's module, so the window must be created with
        // that same instance for the class to be found.
        instance = loom::FrameworkInstance();
    }
    // For a child window this parameter carries the control id, so id 1001 travels as the menu
    // value 1001. For other windows id is ignored.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    HWND parentWindow = parent ? parent->m_hWnd : nullptr;
    HWND hwnd;
    {
        loom::CreationScope creation(this, className, parentWindow, menu, param);
        hwnd = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, parentWindow, menu,
                                 instance, param);
    }
    if (!hwnd) {
        // The hook may have bound the object before creation failed, for instance when WM_CREATE
        // was answered with -1. Unbinding lets the object be used for another attempt.
        if (m_hWnd) UnbindWindow();
        return FALSE;
    }
    return m_hWnd == hwnd;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // Handlers run during this call and a self-deleting object may be gone when it returns, so no
    // member is touched afterwards.
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // An object holds one window and a window one object, so either being taken already is
    // refused. A null handle, as from a missing dialog item, also ends here.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    PrepareAndBind(hwnd, false);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd) return FALSE;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    HWND hwnd = m_hWnd;
    // This also clears ownership, so a window the object created is no longer destroyed with it,
    // and the caller takes over the returned handle.
    UnbindWindow();
    return hwnd;
}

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
