/*
 * Turns a window's own scroll bars into disabled flat ones through three function pointers, which
 * are resolved once and shared by later calls.
 */
#include "FlatScrollBars.h"

namespace {

using InitializeFn = BOOL(WINAPI*)(HWND);
using EnableFn = BOOL(WINAPI*)(HWND, int, UINT);
using ShowFn = BOOL(WINAPI*)(HWND, int, BOOL);

struct FlatScrollBarCalls {
    InitializeFn initialize = nullptr;
    EnableFn enable = nullptr;
    ShowFn show = nullptr;
};

// The static is filled on the first call only. A library loaded here is never freed, so the
// pointers stay valid. If it cannot be loaded, all three remain null.
const FlatScrollBarCalls& Calls() {
    static const FlatScrollBarCalls calls = [] {
        FlatScrollBarCalls c;
        HMODULE comctl = ::GetModuleHandleA("comctl32.dll");
        if (!comctl) comctl = ::LoadLibraryA("comctl32.dll");
        if (!comctl) return c;
        c.initialize = reinterpret_cast<InitializeFn>(
            reinterpret_cast<void*>(::GetProcAddress(comctl, "InitializeFlatSB")));
        c.enable = reinterpret_cast<EnableFn>(
            reinterpret_cast<void*>(::GetProcAddress(comctl, "FlatSB_EnableScrollBar")));
        c.show = reinterpret_cast<ShowFn>(
            reinterpret_cast<void*>(::GetProcAddress(comctl, "FlatSB_ShowScrollBar")));
        return c;
    }();
    return calls;
}

} // namespace

bool DisableFlatScrollBars(HWND window, bool hide) {
    const FlatScrollBarCalls& c = Calls();
    if (!c.initialize || !c.enable || !c.show) return false;
    // Must come first: the other two calls treat the bars as flat only once the window is
    // initialized.
    c.initialize(window);
    c.enable(window, SB_BOTH, ESB_DISABLE_BOTH);
    if (hide) c.show(window, SB_BOTH, FALSE);
    return true;
}
