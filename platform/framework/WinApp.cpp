#include "WinApp.h"

#include "ThreadState.h"
#include "Wnd.h"

namespace {

// The program's application object: the one constructed inside the
// executable's image.
CWinApp* g_programApp = nullptr;

HINSTANCE ModuleOf(const void* address) {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(address), &module);
    return module;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
// clang-format on

CWinApp::CWinApp() {
    m_hInstance = ModuleOf(this);
    if (m_hInstance && m_hInstance == ::GetModuleHandleA(nullptr)) g_programApp = this;
}

CWinApp::~CWinApp() {
    if (g_programApp == this) g_programApp = nullptr;
}

CWinApp* CWinApp::GetProgramApp() {
    return g_programApp;
}

int CWinApp::WinMainEntry(HINSTANCE instance, const char* commandLine, int showCommand) {
    m_hInstance = instance;
    m_lpCmdLine = commandLine ? commandLine : "";
    m_nCmdShow = showCommand;
    g_programApp = this;
    if (InitInstance()) m_exitCode = Run();
    int code = ExitInstance();
    return code;
}

BOOL CWinApp::DllMainEntry(HINSTANCE instance, DWORD reason) {
    if (reason == DLL_PROCESS_ATTACH) {
        m_hInstance = instance;
        CModuleScope scope(*this);
        return InitInstance();
    }
    if (reason == DLL_PROCESS_DETACH) ExitInstance();
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return m_exitCode;
}

int CWinApp::Run() {
    for (;;) {
        MSG msg;
        if (!loom::PumpOneMessage(msg)) {
            loom::OnThreadIdle();
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    }
}

CModuleScope::CModuleScope(CWinApp* app) : m_previous(loom::State().module) {
    loom::State().module = app;
}

CModuleScope::~CModuleScope() {
    loom::State().module = m_previous;
}

CWinApp* AfxGetApp() {
    CWinApp* app = loom::State().module;
    return app ? app : g_programApp;
}

HINSTANCE AfxGetResourceHandle() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetResourceHandle() : ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetInstanceHandle() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_hInstance : ::GetModuleHandleA(nullptr);
}

CWnd* AfxGetMainWnd() {
    return g_programApp ? g_programApp->m_pMainWnd : nullptr;
}
