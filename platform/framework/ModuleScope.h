// CModuleScope: enters a module's state (its application object and
// resources, see WinApp.h) for the scope's lifetime.
//
// Threads: any thread; the state entered is the calling thread's.
#pragma once

#include "LoomframeApi.h"

class CWinApp;

// Enters a module's state for the scope's lifetime; scopes nest.
class LOOMFRAME_API CModuleScope {
public:
    explicit CModuleScope(CWinApp& app) : CModuleScope(&app) {}
    explicit CModuleScope(CWinApp* app); // null: the program's state
    ~CModuleScope();
    CModuleScope(const CModuleScope&) = delete;
    CModuleScope& operator=(const CModuleScope&) = delete;

private:
    CWinApp* m_previous;
};
