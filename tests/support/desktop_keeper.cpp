// Keeps a Wine prefix's desktop up for a whole test run. Wine ends a
// desktop's process a few seconds after the last program on it ends, and the
// next program starts it again with its own output handles: a test's output
// pipe then stays open, and the test seems to run, until the desktop is idle
// once more. The test command starts this program beside the tests, with
// its output elsewhere, and stops it with the Wine server at the end. Its
// command line names a file it makes once it holds the desktop.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // A window that is never shown ties this thread to the desktop.
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    instance, nullptr);
    if (!window) return 1;
    if (*commandLine) {
        HANDLE ready = ::CreateFileA(commandLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE) return 1;
        ::CloseHandle(ready);
    }
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&message);
    return 0;
}
