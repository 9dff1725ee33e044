// CMyVeskGameApp: the lobby program's application object. InitInstance
// carries the lobby's whole life (command line, components, settings, GDI+,
// skin, one lobby per machine, the login window, then the main window);
// the object is also the lobby's service point for settings, message boxes
// and a few tests that every window uses, and what the middle pane's tab
// strip asks before it closes a tab.
//
// Threads: everything on the user-interface thread, except PostMessageBox,
// which any thread may call.
#pragma once

#include "InitGDIPlus.h"
#include "LobbyConfig.h"
#include "SkinRes.h"
#include "SkinTabHost.h"
#include "WinApp.h"

#include <string>

class CMyVeskGameDlg;
class CWnd;

// Message 3033: a queued message box for the main window (lParam a heap
// MessageBoxRequest).
const UINT WM_LOBBY_MESSAGEBOX = 3033;

class CMyVeskGameApp : public CWinApp, public ISkinTabHost {
public:
    CMyVeskGameApp();
    ~CMyVeskGameApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The process's application object (null before it is constructed).
    static CMyVeskGameApp* Get();

    // Queues a box for the main window: 0, or -1 without a main window or
    // when it could not be posted.
    int PostMessageBox(const char* text, const char* caption, int style, int countdownMode,
                       int countdownSeconds, int linkMode);
    // Shows the box through the main window before returning: 0, or -1.
    int SendMessageBox(const char* text, const char* caption, int style);
    // Shows the box at once; 1 for OK.
    int ModalMessageBox(const char* text, const char* caption, int style);

    int IsGameClientRunning();

    // The tab strip's questions (ISkinTabHost).
    BOOL CanSwitchRoom(int tabId) override;
    int IsServerLost() override { return m_serverLost; }
    int GetMainTabId() override;
    // A one-button box (two with MB_OKCANCEL) queued for the main window.
    int PostMessageBox(const char* text, const char* caption, UINT style) override;

    static int FileExists(const char* path);
    static int IsAsciiText(const char* text);
    int IsGameClientInstalled(const char* gameCode);
    // Asks, then downloads the game's client: 1 when it was downloaded.
    int OfferClientDownload(const char* gameCode);
    void OpenBrowserWindow(const char* address, int left, int top, int right, int bottom,
                           CWnd* parent);
    int RegisterComDll(const char* path);

    int InstallComponents();
    void LoadConfig();
    void LoadMessages();
    int IsAlreadyRunning();

    // The program folder, ending in a backslash; every lobby file lies there.
    const std::string& ProgramFolder() const { return m_programFolder; }
    // Starts a game client of this installation with its command line: the
    // program beside the lobby, never one found on the search path.
    void StartClient(HWND owner, const std::string& program, const std::string& line) const;
    // Starts "Updater.exe" of the program folder.
    void StartUpdater() const;
    // The server says this client is too old: the box that says an update
    // follows, then the updater. The caller ends the lobby.
    void UpdateOldClient();
    std::string ConfigPath() const { return m_programFolder + "config.ini"; }

    CSkinRes m_skin;
    CMyVeskGameDlg* m_mainDlg = nullptr;
    std::string m_commandLine;
    int m_webLogin = 0;
    std::string m_webUser, m_webCredential;
    LobbyConfig m_config;
    std::string m_version;      // from "versionxml"
    std::string m_versionLabel; // "ver:" and the version
    int m_developer = 0;        // "VeskDever.abc" was found
    int m_serverLost = 0;

private:
    bool ReadCommandLine();
    // The application's boxes for the windows that show theirs through it.
    static int SendBox(const char* text, const char* caption);
    static int ModalBox(const char* text, const char* caption, int style);

    std::string m_programFolder;
    HANDLE m_instanceSemaphore = nullptr;
    InitGDIPlus m_gdiPlus;
};
