/*
 * Starts and stops a module's application object, runs the message loop and answers which module
 * the running code belongs to. One process-wide pointer names the program's object, while each
 * thread's state holds the module entered by the innermost CModuleScope; the lookups of
 * application, resources and instance try that first and fall back to the program. The profile
 * calls at the end turn bytes into hexadecimal text in an INI file and back.
 */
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
    // A global object lies inside the image of the module that defines it, so its own address
    // tells the module; an object on the heap or stack gives null here.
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
    // Runs even when InitInstance refused to start; the exit code is then still 0 unless an
    // override says otherwise.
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
    // Scopes must end in reverse order on the thread that made them, since each destructor puts
    // back what its constructor found.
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

// Asks the program's object, not the module state, so code in a DLL gets the program's window too.
CWnd* AfxGetMainWnd() {
    return g_programApp ? g_programApp->m_pMainWnd : nullptr;
}

// ---- profile ----------------------------------------------------------------

std::string CWinApp::ProfilePath() const {
    if (m_pszProfileName && *m_pszProfileName) return m_pszProfileName;
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    std::string result = path;
    const size_t dot = result.find_last_of('.');
    const size_t slash = result.find_last_of('\\');
    // A dot in a folder name is no extension: C:\Apps\Tool.exe gives C:\Apps\Tool.ini, but
    // C:\App.v2\Tool keeps its whole name and gives C:\App.v2\Tool.ini.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
    return result + ".ini";
}

BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes) {
    if (!data || !bytes) return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::string text(4096, '\0');
    for (;;) {
        const DWORD got = ::GetPrivateProfileStringA(
            section, entry, "", &text[0], static_cast<DWORD>(text.size()), ProfilePath().c_str());
        // A cut value comes back as size - 1 characters, or size - 2 for a list, so with 4096
        // bytes 4093 is taken as complete, while 4094 doubles the buffer and reads again.
        if (got + 2 < text.size()) {
            text.resize(got);
            break;
        }
        text.assign(text.size() * 2, '\0');
    }
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Zero bytes written therefore read back as FALSE.
    if (text.empty() || text.size() % 2) return FALSE;
    auto* block = new BYTE[text.size() / 2];
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]), low = nibble(text[i + 1]);
        if (high < 0 || low < 0) {
            delete[] block;
            return FALSE;
        }
        // The first digit is the high half: "3F" gives 3 << 4 | 15 = 63.
        block[i / 2] = static_cast<BYTE>(high << 4 | low);
    }
    *data = block;
    *bytes = static_cast<UINT>(text.size() / 2);
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const BYTE* data,
                                 UINT bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (UINT i = 0; i < bytes; ++i) {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return ::WritePrivateProfileStringA(section, entry, text.c_str(), ProfilePath().c_str());
}
