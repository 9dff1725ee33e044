// CWinApp: one application object per module (program or DLL), and module
// state: which module's resources and application object the running code
// means.
//
// A program defines one global CWinApp-derived object and passes control to
// it from WinMain:
//
//   CMarquinApp theApp;
//   int WINAPI WinMain(HINSTANCE h, HINSTANCE, LPSTR cmd, int show) {
//       return theApp.WinMainEntry(h, cmd, show);
//   }
//
// A DLL with its own resources defines one global object too, starts it from
// its DllMain and enters its module state in every exported call:
//
//   CWickboxApp theApp;
//   BOOL WINAPI DllMain(HINSTANCE h, DWORD reason, LPVOID) {
//       return theApp.DllMainEntry(h, reason);
//   }
//   extern "C" __declspec(dllexport) int Exported() {
//       CModuleScope scope(theApp);     // resources now come from this DLL
//       ...
//   }
//
// Module state is per thread: AfxGetApp, AfxGetResourceHandle and
// AfxGetInstanceHandle answer for the innermost CModuleScope of the calling
// thread, else for the program. A window remembers the module state it was
// created in and every message to it runs in that state, so a DLL's window
// finds the DLL's resources even when the program's loop dispatches to it.
//
// Threads: the application object is built and started on the thread that
// starts the module; CModuleScope may be used on any thread.
#pragma once

#include "LoomframeApi.h"
#include "MessageMap.h"
#include "ModuleScope.h"

#include <windows.h>

#include <string>

class CWnd;

class LOOMFRAME_API CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Program start: InitInstance, then Run when it returned TRUE, then
    // ExitInstance, whose result is the exit code (Run's result when it ran).
    int WinMainEntry(HINSTANCE instance, const char* commandLine, int showCommand);
    // DLL start and end: InitInstance when the process attaches, ExitInstance
    // when it detaches. Both run under the loader lock: no windows, no
    // loading of other modules, no waiting for other threads.
    BOOL DllMainEntry(HINSTANCE instance, DWORD reason);

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The thread's message loop until WM_QUIT; returns its exit code.
    virtual int Run();

    HINSTANCE m_hInstance = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    // The program's main window (a dialog application's modal dialog while
    // it runs); not owned.
    CWnd* m_pMainWnd = nullptr;

    // Resources of this module: its own instance unless set otherwise.
    HINSTANCE GetResourceHandle() const { return m_hResource ? m_hResource : m_hInstance; }
    void SetResourceHandle(HINSTANCE resources) { m_hResource = resources; }

    // The profile: an INI file, the program's path with ".ini" unless
    // m_pszProfileName names another (set it before the first use).
    // Binary values are kept as two hexadecimal digits per byte. The caller
    // frees *data with delete[].
    const char* m_pszProfileName = nullptr;
    BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);

    // The program's application object, if the program has one.
    static CWinApp* GetProgramApp();

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string ProfilePath() const;

    HINSTANCE m_hResource = nullptr;
    int m_exitCode = 0;
};

// The application object of the current module state (null when there is
// none, e.g. in a test program).
LOOMFRAME_API CWinApp* AfxGetApp();
// Where resources are looked up: the current module's, else the program's
// executable.
LOOMFRAME_API HINSTANCE AfxGetResourceHandle();
LOOMFRAME_API HINSTANCE AfxGetInstanceHandle();
// The program's main window, when the program has an application object.
LOOMFRAME_API CWnd* AfxGetMainWnd();
