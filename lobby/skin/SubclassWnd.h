// CSubclassWnd: a hook on a window's procedure. Several hooks may chain on
// one window; the newest sees each message first and hands it on with
// WindowProc (to the hook installed before it, then to the window's own
// procedure). The process-wide CSubclassWndMap finds a window's newest hook,
// and HookWndProc, installed as the window's procedure while it has hooks,
// routes every message there.
//
//   class CFrameHook : public CSubclassWnd {
//       LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
//           if (message == WM_NCPAINT) { PaintFrame(); return 0; }
//           return CSubclassWnd::WindowProc(message, wParam, lParam);
//       }
//   };
//   m_hook.HookWindow(dialog);         // in the dialog's initialisation
//
// A hook is removed by HookWindow(nullptr), by its destructor, or when the
// window goes (WM_NCDESTROY removes every hook of the window before the
// window's own procedure sees it).
//
// Threads: the window's thread only; the hook map is not locked.
#pragma once

#include "Object.h"

#include <windows.h>

class CWnd;
class CSubclassWndMap;

class CSubclassWnd : public CObject {
public:
    CSubclassWnd() = default;
    ~CSubclassWnd() override;

    // Makes this the window's newest hook; with null, unhooks this hook.
    // Returns TRUE.
    virtual BOOL HookWindow(CWnd* wnd);
    virtual BOOL HookWindow(HWND hwnd);
    virtual BOOL IsHooked();
    // Hands the message on: to the next older hook, else to the window's
    // procedure from before its first hook.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Hands on the message being handled (the one HookWndProc received).
    virtual LRESULT Default();

    HWND GetHookedWindow() const { return m_hWnd; }

protected:
    HWND m_hWnd = nullptr;

private:
    friend class CSubclassWndMap;
    friend LRESULT CALLBACK HookWndProc(HWND, UINT, WPARAM, LPARAM);
    WNDPROC m_previousProc = nullptr; // the window's procedure before its first hook
    CSubclassWnd* m_next = nullptr;   // the hook installed before this one
};

// The procedure of every hooked window.
LRESULT CALLBACK HookWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
