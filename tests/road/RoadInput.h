// Input as a player gives it: mouse clicks and key strokes through the
// system's input queue (SendInput), which the display server delivers to
// whatever window lies under the pointer or holds the focus, never messages
// posted to a chosen window.
#pragma once

#include <windows.h>

#include <string>

namespace roadinput {

// The centre of the visible part of a window on the screen.
POINT CentreOf(HWND window);
// Moves the pointer there.
void MoveTo(POINT at);
// Moves the pointer there and presses the left button once (twice for a
// double click).
void ClickAt(POINT at, bool twice = false);
void Click(HWND window, bool twice = false);
// Presses and releases a key, times over.
void PressKey(WORD key, int times = 1);
// Types printable ASCII text into the focused window, key by key.
bool TypeText(const std::string& text);

} // namespace roadinput
