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

#include <cstdint>
#include <string>
#include <vector>

class CDlgRight;
class CxImage;
struct RankRow;

class CMarquinDlg : public CDialog {
public:
    static const UINT kTemplateId = 102;
    static const UINT_PTR kTickTimer = 0x24604F39;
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

    // The image button of a control id, or null.
    CXImgButton* Button(int id);
    bool IsLaidOut() const { return m_tableLaidOut != 0; }
    int SoundSwitch() const { return m_soundOn; }

    // ---- the right-hand panel, the shell and the updater (MarquinDlgPanel.cpp)
    CDlgRight* RightPanel() { return m_pRight; }
    bool HasRightPanel();
    void AppendChat(const std::string& line, uint32_t colour);
    void SetRankRows(const std::vector<RankRow>& rows);
    void SetRank(int rank, int total);
    void SetNetResultText(const std::string& text);
    void SetGameCount(int count);
    void SetRemainTime(unsigned seconds);
    void NavigateAd(const std::string& address);
    void OpenWebAddress(const std::string& address);
    bool RunAndWait(const std::string& commandLine);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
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
    CBitmap m_offscreen;
    int m_tableLaidOut = 0;
    CLoading m_loading;
    CString m_pingText;
    int m_time1 = 0;
    int m_time2 = 0;
    int m_soundOn = 1;
    std::string m_myId;
    std::string m_playerName; // the player id as the lobby report carries it
    std::string m_gameInfo;
    CDlgRight* m_pRight = nullptr;
    CPoint m_rightTop;
    int m_resultFlag = 0;

    static const int kButtonCount = 27;
    static const int kButtonIds[kButtonCount];
    CXImgButton m_buttons[kButtonCount];
    CWnd m_combo;
};
