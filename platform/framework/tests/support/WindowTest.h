// Helpers for window tests: waiting by polling, finding a thread's windows,
// reading a window's pixels and saving them as PNG files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

// Polls condition until it holds or timeoutMs pass: every 5 ms at first,
// less often as the wait goes on (every 50 ms after a second), and after
// twice the time of the last look when that was longer. With pump, the
// calling thread's messages are dispatched meanwhile. Returns whether it
// held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs, bool pump = false);

// Top-level windows of a process, optionally visible only.
std::vector<HWND> ProcessWindows(DWORD processId, bool visibleOnly = true);

// The number of threads of a process (-1 when they cannot be listed).
int ThreadCount(DWORD processId);

// Ends a program that a test started: first as its player would, with the
// system menu's Close on each of its shown top-level windows, and Yes in a
// box that asks whether to leave (again every half second, for a window that
// took the place of a closed one) for up to ms; only a program still running
// then is terminated. Returns whether it ended by itself. A program
// terminated while one of its threads waits on a socket leaves that socket
// behind in Wine's server, which, once the peer has closed, polls it without
// pause for as long as it runs: the screen's server then stays busy for
// every later test. A table that has asked its server to leave waits for the
// answer, so a table whose server no longer answers is terminated.
bool EndProgram(HANDLE process, DWORD processId, int ms = 10000);

// Top-level windows of thread, optionally of one class and visible only.
std::vector<HWND> ThreadWindows(DWORD thread, const char* className = "#32770",
                                bool visibleOnly = true);

// Descendant windows of parent, optionally of one class and visible only.
std::vector<HWND> ChildWindows(HWND parent, const char* className, bool visibleOnly = true);

// The window with the keyboard focus on thread (null when none).
HWND FocusOf(DWORD thread);

// Posts a key press (down and up) to window.
void PostKey(HWND window, UINT key);

// A window's rectangle relative to another window's top-left corner.
RECT RectIn(HWND window, HWND reference);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top to bottom

    COLORREF At(int x, int y) const {
        uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
};

// The pixels of a window as it shows on screen (its window DC).
Image CaptureWindow(HWND window);
// The screen's pixels over a rectangle (screen coordinates).
Image CaptureScreen(const RECT& r);
// The pixels of a bitmap.
Image ReadBitmap(HBITMAP bitmap);
// An image's part.
Image Crop(const Image& image, int x, int y, int width, int height);

// GDI objects the process holds now (the system's count, or where the
// system does not keep one, the live entries of the process's handle table).
int CountGdiObjects();
// The live GDI objects by kind ("DC 3 BITMAP 12 ..."), where the handle
// table can be read (under Wine); "" elsewhere. For a failure's message.
std::string GdiObjectKinds();

// Writes image as a PNG file (no compression).
bool SavePng(const Image& image, const std::string& path);

// The folder for a test's output files: $VESK_TEST_OUTPUT/sub (a Linux
// path when run under Wine), created if needed, as a Windows path with a
// trailing backslash.
std::string OutputDir(const char* sub);

} // namespace wintest
