// The thread's current message: the message the innermost framework window
// procedure frame is handling, which CWnd::Default passes to the window's
// previous procedure.
//
// The framework's window procedure sets it for every message. Code that
// hands an object a message of its own making (a subclassing procedure that
// forwards a different message to a window object's WindowProc) sets it for
// the call with CurrentMessageScope, so that Default() inside the handler
// acts on the forwarded message:
//
//   LRESULT CALLBACK SkinHook(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
//       if (message == WM_SKIN_TITLE) {
//           CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
//           loom::CurrentMessageScope forwarded(hwnd, WM_SETTEXT, 0, lp);
//           return wnd->WindowProc(WM_SETTEXT, 0, lp);
//       }
//       ...
//   }
//
// Threads: each thread has its own record.
#pragma once

#include "LoomframeApi.h"

#include <windows.h>

namespace loom {

// The message being handled on this thread, or null outside any handler.
LOOMFRAME_API const MSG* GetCurrentMessage();
// Replaces the record; returns the one it replaces (hwnd null for none).
LOOMFRAME_API MSG SetCurrentMessage(const MSG& msg);

// Sets the record for the scope's lifetime and puts the previous one back.
class LOOMFRAME_API CurrentMessageScope {
public:
    CurrentMessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~CurrentMessageScope();
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    MSG m_previous;
};

} // namespace loom
