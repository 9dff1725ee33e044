// What the test DLL reports of its module state to the module-state test.
#pragma once

#include "Loomframe.h"

struct ModuleReport {
    bool initialised;
    HINSTANCE module;
    HINSTANCE resourcesAtInit;
    HINSTANCE resourcesInCall;
    CWinApp* appInCall;
    CWinApp* moduleApp;
    INT_PTR modalResult; // of the module's dialog, ended at once
    HWND probe;          // a modeless dialog of the module
};
