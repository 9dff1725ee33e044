// The picture of a minimised dialog: its icon centred in the client area on
// the icon background, as the system paints a minimised window.
#pragma once

#include <windows.h>

namespace minimisedicon {

// Paints the icon when the window is minimised (answering its WM_PAINT) and
// says whether it did; otherwise leaves the painting to the caller.
bool Paint(HWND window, HICON icon);

} // namespace minimisedicon
