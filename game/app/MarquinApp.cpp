// WinSock 2 before windows.h, which the application header brings.
#include <winsock2.h>

#include "MarquinApp.h"

#include "CommandLine.h"
#include "CrashDump.h"
#include "GameContext.h"
#include "MarquinDlg.h"

#include <commctrl.h>

#include <cstdio>

namespace {

const int kSocketFailedText = 103;

void ShowAppMessage(const char* text) {
    ::MessageBoxA(nullptr, text, "qtz", MB_OK);
}

// The ActiveX host window class, where the system offers it.
void InitControlHosting() {
    HMODULE atl = ::LoadLibraryA("atl");
    if (!atl) return;
    using AtlAxWinInitFn = BOOL(WINAPI*)();
    auto init = reinterpret_cast<AtlAxWinInitFn>(
        reinterpret_cast<void*>(::GetProcAddress(atl, "AtlAxWinInit")));
    // The library is left loaded: the window class registered by this call has its window
    // procedure there.
    if (init) init();
}

} // namespace

CMarquinApp::CMarquinApp() = default;

// theApp is a global, so this runs after WinMain has returned; the semaphore's name therefore
// stays taken until the process is nearly gone.
CMarquinApp::~CMarquinApp() {
    CGameContext::DestroyInstance();
    if (m_semaphore) ::CloseHandle(m_semaphore);
}

BOOL CMarquinApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();

    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) {
        char text[256] = "";
        ::LoadStringA(AfxGetResourceHandle(), kSocketFailedText, text, sizeof(text));
        ShowAppMessage(text);
        return FALSE;
    }
    InitControlHosting();
    m_richEdit = ::LoadLibraryA("riched20.dll");
    ::SetUnhandledExceptionFilter(&WriteCrashDump);

    CGameContext* context = GetGameContext();
    if (!ReadCommandLine(m_lpCmdLine, *context)) return FALSE;

    m_semaphore = ::CreateSemaphoreA(nullptr, 1, 1, "VeskQTZ");
    // The semaphore is not waited on here; the existence of its name is the signal. GetLastError
    // has to be read straight after the creation, before another call can change it. A second
    // client gives up its handle at once and keeps a null member, which the destructor skips.
    if (m_semaphore && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(m_semaphore);
        m_semaphore = nullptr;
        // A second client only where "110.txt" allows it.
        FILE* allow = std::fopen("110.txt", "r");
        if (!allow) return FALSE;
        std::fclose(allow);
    }

    context->ConnectAndValidate();
    {
        CMarquinDlg table(nullptr);
        m_pMainWnd = &table;
        table.DoModal();
        // Cleared while table still exists, since the dialog is destroyed at the end of this block
        // and the pointer would dangle.
        m_pMainWnd = nullptr;
    }
    // FALSE even after a normal session: the table's modal loop has already finished by now.
    return FALSE;
}

int CMarquinApp::ExitInstance() {
    if (m_richEdit) ::FreeLibrary(m_richEdit);
    m_richEdit = nullptr;
    return CWinApp::ExitInstance();
}

CMarquinApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    return theApp.WinMainEntry(instance, commandLine, showCommand);
}
