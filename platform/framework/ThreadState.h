// Per-thread state of the framework (internal to Loomframe.dll).
#pragma once

#include <windows.h>

#include <map>
#include <memory>

class CWnd;
class CWinApp;

namespace loom {

class CreationScope;

// Window properties: the bound object, and the procedure that was in place
// before the framework's (kept on the window so that a chain of subclassing
// stays intact even after the object has gone). Properties are seen by every
// process, so the object's property is named for this process: a window of
// another program bound by its own copy of the framework carries a pointer
// into that program, never an object of ours.
const char* ObjectProp();
inline constexpr char kSuperProp[] = "Loomframe.Super";

struct ThreadState {
    // The innermost creation call waiting for its window, and the creation
    // hook while one runs.
    CreationScope* creating = nullptr;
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

// Hands the exception being caught to the process's unhandled-exception
// filter as a crash of the handler, then ends the process. Call it only from
// inside a catch block.
[[noreturn]] void ReportEscapedException() noexcept;

// This DLL's module handle.
HINSTANCE FrameworkInstance();

} // namespace loom
