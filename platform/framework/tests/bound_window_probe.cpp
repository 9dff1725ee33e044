// A program with a window bound by its own copy of the framework, for the
// test that another process's windows are only borrowed: it shows a popup
// titled by its first argument and runs until that window is closed.
#include "Loomframe.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    CWnd wnd;
    if (!wnd.CreateEx(0, nullptr, argv[1], WS_POPUP, RECT{0, 0, 40, 20}, nullptr, 0)) return 4;
    MSG msg;
    while (::IsWindow(wnd.GetSafeHwnd()) && ::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    return 0;
}
