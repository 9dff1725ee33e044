// CreationScope (internal to Loomframe.dll): while a creation call runs,
// the creation hook waits for the one window that call makes and binds it to
// the object. Other windows made meanwhile (the input method's windows, a
// helper made by someone's hook or by another window's handler) pass by
// unbound: the scope knows what the call was given (class, parent or owner,
// menu or id, creation parameter) and the hook compares each new window with
// it.
#pragma once

#include <windows.h>

#include <string>

class CWnd;

namespace loom {

class CreationScope {
public:
    // A window made by CreateWindowEx with these arguments (className a name
    // or an atom).
    CreationScope(CWnd* wnd, const char* className, HWND parent, HMENU menu, void* param);
    // A dialog made from a template with this owner.
    CreationScope(CWnd* wnd, LPCDLGTEMPLATEA dialogTemplate, HWND owner);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

    // Whether hwnd, being created as cs says, is the window waited for.
    bool Matches(HWND hwnd, const CREATESTRUCTA& cs) const;
    // The object to bind, once; null after.
    CWnd* Take();

private:
    void Arm();

    CWnd* m_wnd;
    std::string m_className; // empty with an atom, or when any class will do
    ATOM m_atom = 0;
    HWND m_parent;
    HMENU m_menu = nullptr;
    void* m_param = nullptr;
    bool m_dialog = false;
    CreationScope* m_previous = nullptr;
    bool m_installed = false;
};

} // namespace loom
