// Per-thread state of the framework (internal to Loomframe.dll).
#pragma once

#include <windows.h>

#include <map>
#include <memory>

class CWnd;
class CWinApp;

namespace loom {

struct ThreadState {
    // The object the creation hook binds to the next window created on this
    // thread, and the hook itself while a creation call runs.
    CWnd* creating = nullptr;
    HHOOK creationHook = nullptr;
    // Window procedure frames on this thread's stack, and the message the
    // innermost one is handling (for CWnd::Default).
    int handlerDepth = 0;
    MSG current{};
    // Module state entered by CModuleScope; null is the program's.
    CWinApp* module = nullptr;
    // Borrowing objects made by CWnd::FromHandle.
    std::map<HWND, std::unique_ptr<CWnd>> temporaries;
};

ThreadState& State();

// While alive, the next window created on this thread is bound to wnd.
class CreationScope {
public:
    explicit CreationScope(CWnd* wnd);
    ~CreationScope();
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

private:
    CWnd* previous_;
    bool installed_ = false;
};

// This DLL's module handle.
HINSTANCE FrameworkInstance();

} // namespace loom
