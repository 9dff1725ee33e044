// CMarquinDlg: the card-game client's one window, a modal dialog on
// template 102. This file holds its construction and destruction, the
// set-up when it opens (size from the background picture, the loading step,
// the required settings of "qtz\config.ini", the right-hand panel, the
// window's buttons), the second set-up step when the image set has arrived
// (every button's pictures and place), the report of the table's status to
// the lobby window, and the direct way out (QuitTable).
//
// Threads: the user-interface thread; the loading step only posts
// kLoadingDoneMessage to the window.
#pragma once

// Loading.h first: it brings WinSock 2 before windows.h.
#include "Loading.h"
// clang-format off
#include "Dialog.h"
#include "XImgButton.h"
// clang-format on

// ---- table logic and drawing
#include "BackBuffer.h"
#include "GameContextLink.h"
#include "TableClock.h"
#include "TableLogic.h"
#include "TableScene.h"
#include "TableView.h"
// ----

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDlgRight;
class CxImage;
struct RankRow;
class CReslutDlg;
class CShockwaveflash;
struct LobbyNotice;

class CMarquinDlg : public CDialog, public ITableView {
public:
    static const UINT kTemplateId = 102;
    static const UINT_PTR kTickTimer = 0x24604F39;
    // Every this many ticks the table looks whether a window it owns fell
    // behind it (100 ms): often enough that the panel comes back at once.
    static const int kZOrderCheckTicks = 4;
    // The window title the lobby finds the client by.
    static const char kTitle[];
    // The title of the lobby window the status reports go to.
    static const char kLobbyTitle[];

    explicit CMarquinDlg(CWnd* parent = nullptr);
    ~CMarquinDlg() override;

    BOOL DestroyWindow() override;

    // Reports money -1.0 to the lobby and ends the dialog at once.
    void QuitTable();
    // One status report to every top-level window titled kLobbyTitle.
    void ReportToLobby();
    // EnumWindows callback of a report; table is the CMarquinDlg. Always TRUE.
    static BOOL CALLBACK SendStatusToLobby(HWND window, LPARAM table);

    // ---- lobby link, result window, group pane and window plumbing
    // (MarquinDlgLobbyLink.cpp, MarquinDlgGroupPane.cpp, MarquinDlgCommands.cpp)
    // Whether window is the lobby's: its title is exactly kLobbyTitle.
    static bool IsLobbyWindow(HWND window);
    // Reads a WM_COPYDATA block into notice when it is a whole notice record
    // (1032 bytes, dwData 0) from the lobby's window; false otherwise.
    static bool ReadNoticeFrom(HWND sender, const COPYDATASTRUCT* data, LobbyNotice* notice);
    // A notice record of the lobby, already read and checked.
    void TakeLobbyNotice(const LobbyNotice& notice);
    void OnLeave();
    void OnBackToLobby();
    // The result dialog's choice: wParam 1 continue, 0 back to the lobby.
    LRESULT OnResultDialog(WPARAM wParam, LPARAM lParam);
    void CallFlash(const std::string& request);
    void OnFlashCommand(const char* command, const char* argument);
    void OnSoundOff();
    void OnSoundOn();
    void OnMinimize();
    // The scrolling notice's repeats left (the tick scrolls while above 0).
    int NoticeRepeats() const { return m_noticeRepeats; }
    // ----

    // The image button of a control id, or null.
    CXImgButton* Button(int id);

    // ---- table logic and drawing (MarquinDlgView.cpp, MarquinDlgPaint.cpp,
    // MarquinDlgFilms.cpp)
    CTableLogic& Logic() { return *m_logic; }
    CTableScene& Scene() { return *m_scene; }
    // The window's clock: GetTickCount and the multimedia timer.
    class CWindowClock : public ITableClock {
    public:
        uint32_t TickCount() override;
        uint32_t Time() override;
    };

    // ITableView
    void ShowButton(int id, bool show) override;
    void EnableButton(int id, bool enable) override;
    bool IsButtonEnabled(int id) override;
    void SetButtonCaption(int id, const std::string& caption) override;
    int MessageBox(const std::string& text, const char* caption, int type, int countdown,
                   bool unparented) override;
    void PlaySound(const std::string& path) override;
    void AppendChat(const std::string& line, uint32_t colour) override;
    void ReportToLobby(const TableStatusReport& report) override;
    void AddDirtyRect(const TableRect& rect) override;
    void InvalidateAll() override;
    void Compose() override;
    bool IsForeground() override;
    void BringToForeground() override;
    void Flash() override;
    void BeginWindowDrag(const TablePoint& point) override;
    void CaptureMouse(bool capture) override;
    bool IsLaidOut() override;
    int ClientWidth() override;
    int ClientHeight() override;
    int ImageWidth(int slot) override;
    int ImageHeight(int slot) override;
    bool IsGroupPaneShown() override;
    void CloseGroupPane() override;
    void ShowGroupPane() override;
    void CloseResultWindow() override;
    void OnContinue() override;
    void OnCancel() override;
    void FilmCleanUp() override;
    void FilmSteps() override;
    void DealFilmStep() override;
    void PrepareDeal() override;
    void ResetFilms() override;

    // Drawing.
    void AddDirtyRect(int x, int y, int width, int height);
    void ClearDirtyList();
    bool IntersectsDirty(const TableRect& rect) const;
    bool IntersectsDirtyArea(int left, int top, int right, int bottom) const;
    // Composes the dirty parts of the scene and copies them to target.
    void Compose(CDC* target);
    void QueueEffect(int kind);
    void StepAnimations();
    void StepFilm();
    void StepDeal();
    // Makes the table logic and the scene (construction).
    void CreateTable();
    // Opens the result window of the game just ended.
    void ShowResultWindow();
    // The back buffer holding the last composed scene.
    CBackBuffer& BackBuffer() { return m_back; }
    // ----

    // ---- the right-hand panel, the shell and the updater (MarquinDlgPanel.cpp)
    CDlgRight* RightPanel() { return m_pRight; }
    bool HasRightPanel() override;
    void SetRankRows(const std::vector<RankRow>& rows) override;
    void SetRank(int rank, int total) override;
    void SetNetResultText(const std::string& text) override;
    void SetGameCount(int count) override;
    void SetRemainTime(unsigned seconds) override;
    void NavigateAd(const std::string& address) override;
    void OpenWebAddress(const std::string& address) override;
    bool RunAndWait(const std::string& commandLine) override;
    void SetGroupCount(int count) override;
    int GroupCount() const { return m_groupCount; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    // ---- table logic and drawing
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    // ----
    LRESULT OnLoadingDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnNetworkError(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Set-up steps that may throw (an image that cannot be had).
    void LoadWindowImages();
    // The required settings; false when one was missing (the table is closing).
    bool ReadSettings();
    void PlaceWindowButtons();
    void CreateRightPanel();
    void PlaceRightPanel();
    // The panel's image slots and controls, once the image table is there.
    void SetUpRightPanelControls();
    void SetUpSystemMenu();
    void LayOutButtons();
    // Shows text in the client's message box (no caption, OK, no parent).
    void ShowError(const char* text);
    // The status kind and the record's values as the table stands.
    int StatusKind() const;
    std::string ConfigPath() const;

    HICON m_hIcon;
    CxImage* m_pBackground = nullptr;
    CxImage* m_pMinizUp = nullptr;
    CxImage* m_pMinizOn = nullptr;
    CxImage* m_pCloseUp = nullptr;
    CxImage* m_pCloseOn = nullptr;
    CxImage* m_pSoundUp = nullptr;
    CxImage* m_pSoundOn = nullptr;
    CxImage* m_pSilentUp = nullptr;
    CxImage* m_pSilentOn = nullptr;
    CxImage* m_pRightBg = nullptr;
    CxImage* m_pPeopleNum = nullptr;
    CxImage* m_pPeopleNum2 = nullptr;
    CRect m_clientRect;
    CDC* m_pScreenDC = nullptr;
    int m_tableLaidOut = 0;
    int m_zOrderTicks = 0;
    CLoading m_loading;
    CString m_pingText;
    int m_time1 = 0;
    int m_time2 = 0;
    std::string m_playerName; // the player id as the lobby report carries it
    CDlgRight* m_pRight = nullptr;
    int m_groupCount = 0; // players waiting to be arranged, for the group pane
    CPoint m_rightTop;

    // ---- lobby link, result window, group pane and window plumbing
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    void OnActionCommand(UINT id);
    bool AskToLeave();
    void SendLeaving();
    // Whether a way out ends the table without asking the server.
    bool QuitsAtOnce();
    // My money -1.0 when I have a record, then the report.
    void ReportQuitting();
    void PlaySelectSound();
    void SetSoundSwitch(int on);
    // The sound button or the silent button, by the switch.
    void ShowSoundPair();
    void WriteSoundSetting(const char* value);
    // The scrolling notice's step of the tick.
    void StepNotice();
    // The group pane and the result window, at the table's end.
    void DestroyLinkWindows();
    // Whether window is the group pane's or one inside it.
    bool IsGroupPaneWindow(HWND window) const;
    CReslutDlg* m_pResult = nullptr;
    CShockwaveflash* m_pGroupPane = nullptr;
    int m_noticeOffset = 0;
    int m_noticeRepeats = 0;
    // ----

    static const int kButtonCount = 27;
    static const int kButtonIds[kButtonCount];
    CXImgButton m_buttons[kButtonCount];
    CWnd m_combo;

    // ---- table logic and drawing
    CWindowClock m_clock;
    CGameContextLink m_link;
    std::unique_ptr<CTableLogic> m_logic;
    std::unique_ptr<CTableScene> m_scene;
    CBackBuffer m_back;
    // The desk picture, drawn once; compositions copy from it.
    CBackBuffer m_desk;
    bool m_deskDrawn = false;
    TableStatusReport m_report;
    bool m_hasReport = false;
    // ----
};
