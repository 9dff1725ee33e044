// Running message boxes in tests: the library is loaded by name and the box
// is opened through its export on the test's thread, while a driver thread
// finds the box window, reads it back and answers it with posted messages.
#pragma once

#include "WindowTest.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CWnd;

namespace boxtest {

using MyMessageBoxFn = int (*)(const char*, const char*, UINT, int, CWnd*);

// qtzWickbox.dll and its export, loaded once.
HMODULE Library();
MyMessageBoxFn Export();

// Opens a box on the calling thread with drive(thread) running on a second
// thread; returns the box's result. Should the box still be up 20 s after
// drive returned, the driver cancels it (and the test fails on the result).
int RunBox(const std::function<void(DWORD boxThread)>& drive, const char* text, const char* caption,
           UINT type, int timeoutSeconds, CWnd* parent = nullptr);

// The first visible dialog of thread that is not in known.
HWND WaitForBox(DWORD thread, const std::vector<HWND>& known = {}, int timeoutMs = 10000);

// Waits until the box's focus is on control, after asking the dialog to
// move it there.
bool FocusControl(DWORD thread, HWND box, int controlId);

// Measures a line as the box does (its text font on a screen DC).
SIZE MeasureLine(const std::string& text);
// A line exactly width pixels wide in the box's text font, or "" when none
// of the tried characters adds up to it.
std::string LineOfWidth(int width);

// The box's layout as its rules give it, from the measured text.
struct Layout {
    int width, height;
    int innerW, innerH;
    int buttonY;
    int okX, yesX, noX;
};
Layout ExpectedLayout(int textW, int textH, UINT type, int timeoutSeconds);

// A skin bitmap of the library's resources.
wintest::Image SkinBitmap(UINT resource);

} // namespace boxtest
