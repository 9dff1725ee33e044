// Keeps the windows a top-level window owns in front of it.
//
// Windows keeps every owned window above its owner. Wine (8.0, with the
// unmanaged X11 windows of a display without a window manager) does not: a
// window that takes the activation (SetForegroundWindow, a closing box
// handing the activation back, a click) is raised above the windows it owns
// after its WM_ACTIVATE and without a WM_WINDOWPOSCHANGED, and a
// SetWindowPos to the top leaves its owned windows behind. Only a window
// that becomes the topmost one is restacked on the X side, so the owned
// windows are raised one by one, each becoming the topmost.
#pragma once

#include <windows.h>

namespace ownedwindows {

// Whether window is owned by owner, directly or through other owned windows.
bool IsOwnedBy(HWND window, HWND owner);

// When a visible window owned by owner lies behind it, raises every visible
// owned window of its thread to just above it (under any other shown window
// that lies above the owner), keeping their order among themselves (the
// ones that were in front stay in front), without activating any. Returns
// whether it raised any.
bool KeepInFront(HWND owner);

} // namespace ownedwindows
