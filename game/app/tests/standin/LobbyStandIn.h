// CLobbyStandIn: a window standing in for the lobby while the lobby program
// cannot yet start the card-game client. It is a top-level window titled
// "游戏大厅", as the client looks for, and does the lobby's part of the link:
//  - every status record (WM_COPYDATA, 272 bytes) is kept and written as a
//    line "kind name money second" to a report file;
//  - a record of kind 1 is answered with a notice of kind 2 carrying the
//    room path, as the lobby answers it;
//  - notices of any kind can be sent to the client's window;
//  - the client is started as the lobby starts it: the shell's "open" verb
//    on qtz.exe, the installation folder as current directory, the eleven
//    command-line fields.
// The client's table is then driven through its real controls (BM_CLICK
// posted to its buttons) and read back through button visibility, enabled
// state and the screen's pixels. Waiting pumps this thread's messages, so
// the records the client sends arrive meanwhile.
//
// Threads: the thread that made the object, which must pump messages.
#pragma once

#include "WindowTest.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CLobbyStandIn {
public:
    static const char kLobbyTitle[];
    static const char kTableTitle[];

    struct Report {
        ULONG_PTR kind = 0;
        std::string name;
        double money = 0;
        double second = 0;
    };

    // reportFile: where each record is written as a line ("" for none);
    // title: the window's title (the lobby's unless a test wants another).
    explicit CLobbyStandIn(const std::string& reportFile = "", const char* title = kLobbyTitle);
    ~CLobbyStandIn();
    CLobbyStandIn(const CLobbyStandIn&) = delete;
    CLobbyStandIn& operator=(const CLobbyStandIn&) = delete;

    // The build's installation folder ($VESK_DIST_DIR) as a Windows path.
    static std::string InstalledFolder();
    // Copies a folder tree, leaving out files named skip; false when a file
    // could not be copied.
    static bool CopyFolder(const std::string& from, const std::string& to,
                           const std::string& skip = "");
    // The client's data for a send type: the installed folder for type 0, a
    // copy with "sendtype=1" (the packet form) in a temporary folder for 1;
    // empty when the copy failed.
    static std::string InstallationForSendType(int sendType);
    // A copy of the installation's data ("qtz" and "Skin") in the temporary
    // folder "qtz_<name>_<process id>"; empty when the copy failed.
    static std::string CopyInstallation(const std::string& name);
    // The screen over a rectangle of a window's client area.
    static wintest::Image ClientShot(HWND window, RECT area);

    HWND Window() const { return m_window; }
    const std::vector<Report>& Reports() const { return m_reports; }
    // The text of the kind-2 answer to a kind-1 record.
    void SetRoomPath(const std::string& path) { m_roomPath = path; }
    // Beside the real lobby the window only listens: records are kept, and
    // the lobby answers them.
    void SetAnswering(bool answering) { m_answering = answering; }
    int NoticesSent() const { return m_noticesSent; }

    // Sends a notice record (1032 bytes, dwData 0) to the client's table
    // window; false when no table window exists.
    bool SendNotice(const std::string& text, const std::string& targets, int kind, int parameter);

    // Starts qtz.exe of programFolder in the installation folder (its
    // current directory) with the fields; false when the shell refuses.
    bool StartClient(const std::string& programFolder, const std::string& folder,
                     const std::vector<std::string>& fields);
    // Takes the client that another program started: the process whose
    // table window shows within ms; false when none did.
    bool AttachClient(int ms);
    bool ClientRunning() const;
    // Waits for the client to end; its exit code, or -1 when it still runs.
    int WaitClientEnd(int ms);
    void KillClient();
    // The client's process handle (null before a start), for measurements.
    HANDLE ClientProcess() const { return m_client; }

    // The client's table window (titled kTableTitle), or null.
    HWND Table() const;
    HWND WaitTable(int ms);
    // A visible dialog of the client other than the table: a message box,
    // which carries button id (1 OK, 6 Yes, 7 No); null when none.
    HWND Box(int buttonId) const;
    // The result dialog: a visible child dialog of the table.
    HWND ResultDialog() const;
    // The group pane: the table's visible Flash child window; null when none.
    HWND GroupPane() const;
    // Presses the movie's own return button in the group pane.
    bool PressPaneReturn() const;

    bool Shown(int id) const;
    bool Enabled(int id) const;
    bool Ready(int id) const { return Shown(id) && Enabled(id); }
    // Posts a click to the table's button (or to a button of dialog).
    void Click(int id, HWND dialog = nullptr) const;

    // Pumps until condition holds or ms pass.
    bool WaitFor(const std::function<bool()>& condition, int ms);
    // The screen over the table's window.
    // The whole screen as the player sees it (a window fallen behind another
    // shows as what covers it).
    wintest::Image Shot() const;
    bool SaveShot(const std::string& path) const;

    // The table's right-hand panel: its top-level window owned by the table,
    // or null.
    HWND Panel() const;
    // Whether a top-level window shows on the screen: the screen's pixels
    // over it are its own (its window's pixels), not those of what lies
    // below.
    static bool OnScreen(HWND window);
    // Whether the panel shows on the screen.
    bool PanelOnScreen() const { return OnScreen(Panel()); }
    // Whether the result dialog shows on the screen: the upper part of its
    // face (above the rows it writes) is its background picture, as
    // installed in the client's folder.
    bool ResultOnScreen() const;
    // The table's visible buttons that overlap another visible button, as
    // "id over id" ("" when none), as the player sees them: between the
    // table's messages.
    std::string OverlappingButtons() const;

private:
    std::string OverlappingButtonsNow(HWND table) const;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnStatus(HWND sender, const COPYDATASTRUCT* data);
    void SendNoticeTo(HWND table, const std::string& text, const std::string& targets, int kind,
                      int parameter);

    HWND m_window = nullptr;
    std::string m_reportFile;
    std::vector<Report> m_reports;
    std::string m_roomPath = "斗地主 > 新手场 > 测试房间";
    int m_noticesSent = 0;
    bool m_answering = true;
    HANDLE m_client = nullptr;
    DWORD m_clientId = 0;
    std::string m_folder; // the client's installation folder, once started here
};
