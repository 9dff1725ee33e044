// WinSock 2 before windows.h, which the framework's headers bring.
#include <winsock2.h>

#include "MyVeskGameApp.h"

#include "BoxText.h"
#include "Browser.h"
#include "ClientDownloadOffer.h"
#include "DlgAliLogin.h"
#include "DlgDownload.h"
#include "DlgLogin.h"
#include "GifControlInstall.h"
#include "LobbyData.h"
#include "LobbySkin.h"
#include "LobbyStartup.h"
#include "MessageBoxRequest.h"
#include "MyVeskGameDlg.h"
#include "ServerAddressBook.h"
#include "ServerChoice.h"
#include "ShowMessageBox.h"
#include "WebLoginPair.h"
#include "WebLoginScan.h"
#include "resource.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Set by the constructor and cleared by the destructor, so the static box functions can find the
// object or report that there is none.
CMyVeskGameApp* g_app = nullptr;

const char kRegistryKey[] = "Software\\Tovarin";

// Keeps the closing backslash so that file names can be appended directly: "C:\Lobby\a.exe" gives
// "C:\Lobby\". A path without a backslash gives an empty folder.
std::string ModuleFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder = path;
    const size_t slash = folder.find_last_of('\\');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string WindowsFolderFile(const char* name) {
    char folder[MAX_PATH] = "";
    ::GetWindowsDirectoryA(folder, sizeof(folder));
    std::string path = folder;
    // Windows leaves the backslash off except for a root folder, so it is added only where it is
    // missing.
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name;
}

// True when the named semaphore exists; it is only opened, never created, so
// that a program starting in this instant still gets its own.
bool SemaphoreExists(const char* name) {
    HANDLE handle = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, name);
    // Every failure to open counts as absent, a denied access included.
    if (!handle) return false;
    ::CloseHandle(handle);
    return true;
}

// True when both files can be read and hold the same bytes.
bool SameContents(const std::string& first, const std::string& second) {
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    if (!a || !b) return false;
    std::istreambuf_iterator<char> end;
    // The form with both ends also compares lengths: a file that is only the beginning of the
    // other is not equal.
    return std::equal(std::istreambuf_iterator<char>(a), end, std::istreambuf_iterator<char>(b),
                      end);
}

} // namespace

CMyVeskGameApp::CMyVeskGameApp() {
    g_app = this;
}

CMyVeskGameApp::~CMyVeskGameApp() {
    // The semaphore is held for the life of the object, because its name must exist for a second
    // lobby to notice this one.
    if (m_instanceSemaphore) ::CloseHandle(m_instanceSemaphore);
    if (g_app == this) g_app = nullptr;
}

CMyVeskGameApp* CMyVeskGameApp::Get() {
    return g_app;
}

// Static, so that its address can be handed to CDlgDownload as a plain function; -1 without an
// application object.
int CMyVeskGameApp::SendBox(const char* text, const char* caption) {
    return g_app ? g_app->SendMessageBox(text, caption, 0) : -1;
}

int CMyVeskGameApp::ModalBox(const char* text, const char* caption, int style) {
    return g_app ? g_app->ModalMessageBox(text, caption, style) : 0;
}

int CMyVeskGameApp::OfferClientDownload(const char* gameCode) {
    return ::OfferClientDownload(gameCode, m_programFolder.c_str(), &ModalBox);
}

// False only for the install command, which does its work here and ends the program. A command
// line that holds no usable pair still returns true and leads to the ordinary login window.
bool CMyVeskGameApp::ReadCommandLine() {
    m_commandLine = m_lpCmdLine ? m_lpCmdLine : "";
    if (m_commandLine.empty()) return true;
    if (lobbycmd::IsInstallCommand(m_commandLine)) {
        InstallComponents();
        return false;
    }
    // Locals first: the members change only after both the scan and TakeWebLoginPair have accepted
    // the pair.
    std::string user, credential;
    // Any page may hand a pair over: only a well-formed one logs in.
    if (lobbycmd::ScanWebLoginPair(m_commandLine, user, credential) &&
        TakeWebLoginPair(user, credential)) {
        m_webLogin = 1;
        m_webUser = user;
        m_webCredential = credential;
    }
    return true;
}

// Returns FALSE on every path, since the login and main windows run their own modal loops and
// nothing is left to run when the last one closes.
BOOL CMyVeskGameApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    // Comes before everything that builds a path: components, settings, messages and skin all
    // start from this folder.
    m_programFolder = ModuleFolder();

    if (!ReadCommandLine()) return FALSE;
    ::CoInitialize(nullptr);
    ::LoadLibraryA("riched20.dll");
    InstallGifControl(m_programFolder, *this);
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);

    // Runs at every ordinary start as well as for the install command, so the registered path
    // follows a lobby folder that was moved.
    InstallComponents();
    LoadConfig();
    LoadMessages();
    m_gdiPlus.Start();
    m_skin.Load((m_programFolder + "Skin\\Style1\\Skin.ini").c_str());
    // The tab strip, the list headers and the image buttons find it here.
    SetLobbySkin(&m_skin);

    // Checked after components and settings, and shown with the plain system box because no main
    // window exists yet that could show one.
    if (IsAlreadyRunning()) {
        ::MessageBoxA(nullptr, "检测到游戏大厅已经开启,请先关闭原游戏大厅!", "错误", MB_OK);
        return FALSE;
    }
    m_versionLabel = "ver:" + m_version;

    // Both senders are set before the first window opens, so the windows that show boxes through
    // them find them in place.
    CDlgDownload::SetBoxSender(&SendBox);
    CDlgAliLogin::SetModalBox(&ModalBox);
    if (m_webLogin) {
        CDlgAliLogin login;
        login.SetParams(m_webUser.c_str(), m_webCredential.c_str(),
                        (m_programFolder + "Skin\\Style1\\Skin.ini").c_str(),
                        m_commandLine.c_str());
        // A cancelled login ends the program before the main window is ever constructed.
        if (login.DoModal() != IDOK) return FALSE;
    } else {
        CDlgLogin login;
        if (login.DoModal() != IDOK) return FALSE;
    }

    // Lives on this stack frame, so its destructor closes the room connection and the login worker
    // before ExitInstance destroys the store they use.
    CMyVeskGameDlg main;
    main.Mid().GetTabCtrl().SetHost(this);
    m_mainDlg = &main;
    m_pMainWnd = &main;
    main.DoModal();
    // Cleared once the window is gone, so that later box requests return -1 instead of reaching
    // for it.
    m_pMainWnd = nullptr;
    m_mainDlg = nullptr;
    return FALSE;
}

int CMyVeskGameApp::ExitInstance() {
    // An exception during the clean-up skips the rest of it but still lets the framework's own
    // exit run.
    try {
        CLobbyData::Destroy();
        // The shared pointer goes before the images, so no window can look up a skin that is being
        // freed; GDI+ is released after both.
        SetLobbySkin(nullptr);
        m_skin.FreeAll();
        ::Sleep(100);
        m_gdiPlus.Release();
        ::CoUninitialize();
    } catch (...) {
    }
    return CWinApp::ExitInstance();
}

// Records the program's path in the registry and puts the helper library into the Windows folder.
// The steps do not depend on each other's success, and the result is 1 whatever happened.
int CMyVeskGameApp::InstallComponents() {
    HKEY key = nullptr;
    // Makes sure the key exists, then closes it at once; the second opening reaches the same key,
    // as registry names ignore case.
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, &key, nullptr) == ERROR_SUCCESS)
        ::RegCloseKey(key);
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tovarin", 0, KEY_WRITE, &key) ==
        ERROR_SUCCESS) {
        char path[MAX_PATH] = "";
        // The length leaves out the closing null, which REG_SZ data has to count: a path of 20
        // characters is stored with 21 bytes.
        const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof(path));
        ::RegSetValueExA(key, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), length + 1);
        ::RegCloseKey(key);
    }
    const std::string helper = WindowsFolderFile("Pagewarden.dll");
    // The fallback serves a call made before InitInstance has set the folder.
    const std::string folder = m_programFolder.empty() ? ModuleFolder() : m_programFolder;
    const std::string ours = folder + "Pagewarden.dll";
    // A browser that runs holds the library open and the copy fails; the
    // file in place is registered all the same when it is ours.
    ::CopyFileA(ours.c_str(), helper.c_str(), FALSE);
    if (SameContents(ours, helper)) RegisterComDll(helper.c_str());
    return 1;
}

// The settings file is read first, because the version is taken from it; InitInstance later builds
// the version label from the result.
void CMyVeskGameApp::LoadConfig() {
    m_config.Read(ConfigPath());
    m_version = VersionFromXml(m_config.VersionXml());
    CLobbyData::Instance();
    // The nine [SYSTEM] texts and the packet switch go into the store.
    lobbystartup::LoadConfig(m_programFolder);
    ServerAddressBook::Instance()->SetFolder(m_programFolder);
    InstallServerChoice();
}

void CMyVeskGameApp::LoadMessages() {
    lobbystartup::LoadMessages(m_programFolder);
}

int CMyVeskGameApp::IsAlreadyRunning() {
    // The marker is looked for in the current directory. When found, no semaphore is made, so
    // several lobbies can run side by side, and the client checks and status records are switched
    // off through m_developer.
    if (FILE* marker = std::fopen("VeskDever.abc", "r")) {
        std::fclose(marker);
        m_developer = 1;
        return 0;
    }
    // For an existing name this still returns a handle, and only the last error tells the two
    // cases apart, so it must be read before another call changes it. A failed creation counts as
    // not running.
    HANDLE semaphore = ::CreateSemaphoreA(nullptr, 1, 1, "Tovarin");
    if (semaphore && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(semaphore);
        return 1;
    }
    m_instanceSemaphore = semaphore;
    return 0;
}

// On success the record belongs to the main window, whose OnShowMessageBox frees it. On -1 nothing
// was queued and nothing is left allocated.
int CMyVeskGameApp::PostMessageBox(const char* text, const char* caption, int style,
                                   int countdownMode, int countdownSeconds, int linkMode) {
    HWND main = m_mainDlg ? m_mainDlg->GetSafeHwnd() : nullptr;
    if (!main) return -1;
    auto* request = new MessageBoxRequest;
    request->text = text;
    request->caption = caption;
    request->style = style;
    request->countdownMode = countdownMode;
    request->countdownSeconds = countdownSeconds;
    request->linkMode = linkMode;
    if (!::PostMessageA(main, WM_LOBBY_MESSAGEBOX, 0, reinterpret_cast<LPARAM>(request))) {
        delete request;
        return -1;
    }
    return 0;
}

// Waits until the player has closed the box. The record is not freed here, because
// OnShowMessageBox takes it over during the call.
int CMyVeskGameApp::SendMessageBox(const char* text, const char* caption, int style) {
    HWND main = m_mainDlg ? m_mainDlg->GetSafeHwnd() : nullptr;
    if (!main) return -1;
    auto* request = new MessageBoxRequest;
    request->text = text;
    request->caption = caption;
    request->style = style;
    ::SendMessageA(main, WM_LOBBY_MESSAGEBOX, 0, reinterpret_cast<LPARAM>(request));
    return 0;
}

// Does not go through the main window, so it also works while only a login window exists; the
// zeros mean no countdown and no link.
int CMyVeskGameApp::ModalMessageBox(const char* text, const char* caption, int style) {
    return ShowMessageBox(text, caption, style, 0, 0, 0);
}

int CMyVeskGameApp::IsGameClientRunning() {
    // A developer's lobby reports no client, which leaves room pages free to close while one runs.
    if (m_developer) return 0;
    return SemaphoreExists("VeskQTZ") || SemaphoreExists("VeskVNO") ? 1 : 0;
}

BOOL CMyVeskGameApp::CanSwitchRoom(int tabId) {
    return !m_mainDlg || m_mainDlg->CanSwitchRoom(tabId);
}

int CMyVeskGameApp::GetMainTabId() {
    return m_mainDlg ? m_mainDlg->GetMainPageId() : -1;
}

int CMyVeskGameApp::PostMessageBox(const char* text, const char* caption, UINT style) {
    // The mask drops the icon bits: MB_OKCANCEL with MB_ICONQUESTION is 0x21 and becomes 1, so two
    // buttons. Any other button set, such as MB_YESNO, ends up with OK only.
    const int buttons = (style & MB_TYPEMASK) == MB_OKCANCEL ? 1 : 0;
    return PostMessageBox(text, caption, buttons, 0, 0, 0);
}

void CMyVeskGameApp::StartClient(HWND owner, const std::string& program,
                                 const std::string& line) const {
    ::ShellExecuteA(owner, "open", (m_programFolder + program).c_str(), line.c_str(),
                    m_programFolder.c_str(), SW_SHOWNORMAL);
}

void CMyVeskGameApp::StartUpdater() const {
    // The same file that was looked for: "Updater.exe" of the program folder.
    ::ShellExecuteA(nullptr, "open", (m_programFolder + "Updater.exe").c_str(), ".",
                    m_programFolder.c_str(), SW_SHOW);
}

void CMyVeskGameApp::UpdateOldClient() {
    // Modal, so the player has read the notice before the updater appears.
    ModalMessageBox("当前客户的版本过低!\r\n 将为您更新为最新版本...", "提示", 0);
    StartUpdater();
}

int CMyVeskGameApp::FileExists(const char* path) {
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(path, &data);
    // The search matches directory entries in general, so a folder of that name counts as existing
    // too.
    if (find == INVALID_HANDLE_VALUE) return 0;
    ::FindClose(find);
    return 1;
}

int CMyVeskGameApp::IsAsciiText(const char* text) {
    return boxtext::IsAsciiText(text ? text : "") ? 1 : 0;
}

int CMyVeskGameApp::IsGameClientInstalled(const char* gameCode) {
    if (!gameCode || std::string(gameCode) != "QTZ") return 0;
    // An unpacking that did not finish leaves its staging folder: until a
    // download has moved every file into place the client is not whole.
    if (CMyHttpDownloader::IsUnpackingLeft(m_programFolder)) return 0;
    return FileExists((m_programFolder + "qtz.exe").c_str());
}

int CMyVeskGameApp::RegisterComDll(const char* path) {
    HMODULE module = ::LoadLibraryA(path);
    if (!module) return 0;
    using RegisterFn = HRESULT(STDAPICALLTYPE*)();
    auto reg = reinterpret_cast<RegisterFn>(
        reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer")));
    // A library that registered stays loaded; only one without the entry point, or whose
    // registration failed, is freed again.
    if (reg && SUCCEEDED(reg())) return 1;
    ::FreeLibrary(module);
    return 0;
}

void CMyVeskGameApp::OpenBrowserWindow(const char* address, int left, int top, int right,
                                       int bottom, CWnd* parent) {
    auto* browser = new CBrowser(parent);
    // The object is deleted here only when its window could not be created.
    if (!browser->Create(IDD_BROWSER, parent)) {
        delete browser;
        return;
    }
    // Right and bottom are edges, so 100 to 500 gives a width of 400. Centring afterwards replaces
    // left and top, and of the rectangle only the size remains.
    browser->Navigate(address);
    browser->SetWindowPos(nullptr, left, top, right - left, bottom - top,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetActiveWindow(browser->GetSafeHwnd());
    browser->CenterWindow();
    browser->ShowWindow(SW_SHOW);
}
