/*
 * Routes a window's messages through a chain of hook objects. The map holds each window's newest
 * hook, and every hook links to the next older one. HookWndProc looks up the head of the chain,
 * and WindowProc walks down from there to the procedure saved when the first hook went in. All
 * hooks of a window carry that same saved procedure, so they can be removed in any order.
 */
#include "SubclassWnd.h"

#include "CurrentMessage.h"
#include "SubclassWndMap.h"
#include "Wnd.h"

CSubclassWnd::~CSubclassWnd() {
    if (m_hWnd) HookWindow(static_cast<HWND>(nullptr));
}

BOOL CSubclassWnd::HookWindow(CWnd* wnd) {
    return HookWindow(wnd ? wnd->GetSafeHwnd() : static_cast<HWND>(nullptr));
}

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
    if (m_hWnd) {
        // Remove finds the chain through this hook's m_hWnd, so the handle may be cleared only
        // afterwards. Hooking the same window again moves the hook to the front.
        CSubclassWndMap::GetHookMap().Remove(this);
        m_previousProc = nullptr;
        m_hWnd = nullptr;
    }
    if (hwnd) {
        m_hWnd = hwnd;
        CSubclassWndMap::GetHookMap().Add(hwnd, this);
    }
    return TRUE;
}

BOOL CSubclassWnd::IsHooked() {
    return m_hWnd != nullptr;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The link is tried first because m_previousProc is set in every hook of the chain; the other
    // order would skip the older hooks.
    if (m_next) return m_next->WindowProc(message, wParam, lParam);
    if (m_previousProc) return ::CallWindowProcA(m_previousProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CSubclassWnd::Default() {
    const MSG* current = loom::GetCurrentMessage();
    if (!current) return 0;
    // The qualified call bypasses a derived override, which would otherwise re-enter itself when
    // it calls Default.
    return CSubclassWnd::WindowProc(current->message, current->wParam, current->lParam);
}

// ---- the map --------------------------------------------------------------------

CSubclassWndMap& CSubclassWndMap::GetHookMap() {
    static CSubclassWndMap map;
    return map;
}

void CSubclassWndMap::Add(HWND hwnd, CSubclassWnd* hook) {
    CSubclassWnd* next = Lookup(hwnd);
    hook->m_next = next;
    m_hooks[hwnd] = hook;
    // With a hook present the window's current procedure is already HookWndProc; saving that would
    // make the chain call itself without end.
    if (next) {
        hook->m_previousProc = next->m_previousProc;
    } else {
        hook->m_previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
    }
}

void CSubclassWndMap::Remove(CSubclassWnd* hook) {
    auto found = m_hooks.find(hook->m_hWnd);
    if (found == m_hooks.end()) return;
    if (found->second == hook) {
        if (hook->m_next) {
            found->second = hook->m_next;
        } else {
            m_hooks.erase(found);
            if (::IsWindow(hook->m_hWnd)) {
                ::SetWindowLongPtrA(hook->m_hWnd, GWLP_WNDPROC,
                                    reinterpret_cast<LONG_PTR>(hook->m_previousProc));
            }
        }
    } else {
        CSubclassWnd* before = found->second;
        while (before && before->m_next != hook)
            before = before->m_next;
        if (before) before->m_next = hook->m_next;
    }
    hook->m_next = nullptr;
}

void CSubclassWndMap::RemoveAll(HWND hwnd) {
    while (CSubclassWnd* hook = Lookup(hwnd))
        hook->HookWindow(static_cast<HWND>(nullptr));
}

CSubclassWnd* CSubclassWndMap::Lookup(HWND hwnd) const {
    auto found = m_hooks.find(hwnd);
    return found == m_hooks.end() ? nullptr : found->second;
}

// ---- the hooked windows' procedure ------------------------------------------------

LRESULT CALLBACK HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    loom::CurrentMessageScope current(hwnd, message, wParam, lParam);
    CSubclassWndMap& map = CSubclassWndMap::GetHookMap();
    CSubclassWnd* hook = map.Lookup(hwnd);
    if (message == WM_NCDESTROY) {
        // Read before RemoveAll, because unhooking clears m_previousProc in each hook.
        WNDPROC previous = hook ? hook->m_previousProc : nullptr;
        map.RemoveAll(hwnd);
        return previous ? ::CallWindowProcA(previous, hwnd, message, wParam, lParam)
                        : ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (!hook) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return hook->WindowProc(message, wParam, lParam);
}
