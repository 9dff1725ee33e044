// CSubclassWndMap: window to its newest CSubclassWnd hook, one map per
// process (GetHookMap). See SubclassWnd.h.
//
// Threads: the user-interface thread only.
#pragma once

#include "Object.h"

#include <windows.h>

#include <unordered_map>

class CSubclassWnd;

class CSubclassWndMap : public CObject {
public:
    static CSubclassWndMap& GetHookMap();

    // hook becomes hwnd's newest; the first hook of a window installs
    // HookWndProc.
    void Add(HWND hwnd, CSubclassWnd* hook);
    // Unlinks hook; the last hook of a window puts its procedure back.
    void Remove(CSubclassWnd* hook);
    // Unhooks every hook of hwnd, newest first.
    void RemoveAll(HWND hwnd);
    CSubclassWnd* Lookup(HWND hwnd) const;
    int GetCount() const { return static_cast<int>(m_hooks.size()); }

private:
    CSubclassWndMap() = default;
    std::unordered_map<HWND, CSubclassWnd*> m_hooks;
};
