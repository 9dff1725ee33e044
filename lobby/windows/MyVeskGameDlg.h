// CMyVeskGameDlg: the lobby's main window (template 102, "游戏大厅"). It
// holds the four panes, takes one received lobby message per 50 ms tick
// from the store's queue and dispatches it, shows queued message boxes
// (3033) and pop-up notices (7144), exchanges records with the card-game
// client (WM_COPYDATA), and reconnects with a new login worker when the
// lobby connection is lost.
//
// Threads: the user-interface thread; the store lock is the only lock it
// shares with the connection's thread, and it is never held across a modal
// box or a message sent to another process.
#pragma once

#include "DSkinWin.h"
#include "Dialog.h"
#include "DlgLeft.h"
#include "DlgMid.h"
#include "DlgRight.h"
#include "DlgTop.h"
#include "MatchQueue.h"
#include "PaneSwitches.h"
#include "PopMsgList.h"

#include <memory>
#include <string>

class CLobbyChatMsg;
class CMessage;
class CNLogin;
class CRoomWnd;
class CRejectStartGame;
class CStartGameMsg;
class CPlayerCountList;
class CRoomTreeBuilder;
struct GameRecord;
struct RoomRecord;

// Message 7690 from a web page's close button: wParam 0, lParam its tab id.
const UINT WM_LOBBY_CLOSE_PAGE = 7690;

class CMyVeskGameDlg : public CDialog, public IPaneSwitches {
public:
    static const int kMinWidth = 930;
    static const int kMinHeight = 670;
    static const UINT_PTR kPumpTimer = 0;
    static const UINT_PTR kPageTimer = 1;
    static const UINT_PTR kAdvTimer = 1000;
    static const DWORD kReconnectWait = 10000;
    // The room is entered again after a lost room connection: 2, 4 and
    // 8 seconds after the first, second and third failure in a row; the
    // fourth closes the room for good.
    static const UINT_PTR kRoomRetryTimer = 2;
    static const int kRoomRetries = 3;
    static const UINT kFirstRoomRetryWait = 2000;
    // A room connection that stayed up this long had worked: its loss
    // starts a new series.
    static const DWORD kRoomSettled = 30000;

    CMyVeskGameDlg();
    ~CMyVeskGameDlg() override;

    void LayoutPanes();
    int HideLeftPane() override;
    int ShowLeftPane() override;
    int HideRightPane() override;
    int ShowRightPane() override;
    int IsRightPaneShown() const override { return m_rightHidden ? 0 : 1; }
    bool CanSwitchRoom(int tabId);
    int GetRoomPageId() const override { return m_roomPageId; }
    void ShowPopup(const char* text, const char* caption, int displayTime, int style);
    // Sends a notice record to the card-game table window, if one is open.
    void SendToGameClient(const std::string& text, const std::string& targets, int kind,
                          int parameter);
    void CloseRoomEngine();
    void DispatchLobbyMessage(CMessage* message);
    void StartReconnect();
    void ReconnectStep();
    void SendFirstRequest();
    // Sends the player's chat line on the room connection, when there is a
    // room page and its connection is alive: 1. Otherwise nothing is sent: 0.
    int SendRoomChat(const CLobbyChatMsg& line);
    // The line the chat shows for a line that was not sent while the room
    // chat is unavailable (a room that seats its players itself, whose room
    // connection failed); null otherwise.
    const char* ChatRefusal() const;
    // The web pages of the middle pane (MyVeskGameDlgWeb.cpp).
    void OpenExplanationPage(const char* address);
    int OpenMainWebPage(int repost);
    void OpenIntroOnMainPage(const char* text);
    int GetMainPageId() const { return m_mainPageId; }

    // ---- game tree, room lists and room entry (MyVeskGameDlgTree.cpp) ----
    void OnGameList(CMessage* message);
    void LoadRoomTree();
    void OnAddGame(const GameRecord& game);
    void OnRemoveGame(const std::string& gameId);
    void OnAddRoom(const RoomRecord& room);
    void OnRemoveRoom(const std::string& roomId);
    void OnPlayerCount(CPlayerCountList* message);
    void RefreshOnlineTotal();
    int FindMatchRooms(int matchId, CString& out);
    // repeat: the waiting page asks again for the room it waits for.
    void EnterRoom(int roomId, bool repeat = false);
    void EnterRoomList(const CString& rooms);
    int ParseRoomList(const CString& rooms);
    void OnEnterRoomFailed(CRejectStartGame* message);
    void OnStartGame(CStartGameMsg* message);
    // A room answered with its desks: a running walk over a room list ends.
    void EndMatchWalk();
    // The client reported itself: the waiting page goes, the client is
    // told the room's path.
    void OnClientStarted();
    int GetCurrentRoomId() const { return m_lastRoomId; }
    const CMatchQueue& MatchQueue() const { return m_matchQueue; }
    CDlgLeft& Left() { return m_left; }
    CDlgMid& Mid() { return m_mid; }
    CDlgRight& Right() { return m_right; }
    CDlgTop& Top() { return m_top; }
    CPopMsgList& Popups() { return m_popups; }
    int IsReconnecting() const { return m_reconnecting; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnClose();
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    // Minimised, the window shows the application icon; it is also the
    // picture of a drag.
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
    void OnTimer(UINT_PTR id);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowMessageBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnClosePage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLobbyCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreatePanes();
    void SetRoundRegion();
    void HandleNotice(CMessage* message);
    void SendRoomListRequest();
    // Stops and deletes the reconnection's login worker, if there is one.
    void DropReconnectLogin();
    // The room page's messages (MyVeskGameDlgDesk.cpp).
    void HandleRoomPageMessage(std::unique_ptr<CMessage>& message);
    void OnDeskInfo(std::unique_ptr<CMessage>& message);
    CRoomWnd* GetRoomPage();
    // Command 3: the room page's connection is lost, or was never made.
    // A room that seats its players itself keeps its page: only its chat
    // becomes unavailable.
    void OnRoomServerLost();
    // The room chat of the open page is unavailable: one line says so.
    void RoomChatUnavailable();
    // The retry series ends, however it ends: no retry is waiting, the count
    // starts afresh and the server-lost flag is cleared.
    void EndRoomRetries();
    // The player chose a room: no retry of the last one. The series ends and
    // a retry's entry held for a new lobby login is dropped.
    void CancelRoomRetry();
    // A box about the room's connection; only one is up at a time, and one
    // asked for meanwhile follows when it closes.
    void PostRoomBox(const char* text, int countdownSeconds);
    // Codes 4 to 6 and 20 to 24 of the dispatcher.
    void DispatchRoomMessage(CMessage* message);
    // repeat: the same request again, which owes no second answer.
    void SendEnterRoomRequest(int roomId, bool repeat = false);
    void ShowWaitPage();
    void CloseWaitPage();
    CRoomTreeBuilder MakeTreeBuilder();
    // Hands a room chat or room player message to the right pane, which
    // takes it.
    void PassToRightPane(std::unique_ptr<CMessage>& message);

    // Commands 7, 10, 11, 13 and 14 of message 6579: the web pages.
    void OnWebCommand(WPARAM command, LPARAM value);
    void RefreshMainPage();
    void ShowAdvertisement();

    CDlgTop m_top;
    CDlgLeft m_left;
    CDlgMid m_mid;
    CDlgRight m_right;
    CSize m_topSize, m_leftSize, m_rightSize;
    int m_leftHidden = 0;
    int m_rightHidden = 1;
    CDSkinWin m_skinWin;
    CPopMsgList m_popups;
    int m_mainPageId = -1;
    int m_waitPageId = -1;
    int m_explainPageId = -1;
    int m_roomPageId = -1;
    int m_lastRoomId = 0;
    // The room id of the open room page (set by the page's opener).
    int m_roomPageRoomId = 0;
    CMatchQueue m_matchQueue;
    int m_reconnecting = 0;
    CNLogin* m_reconnectLogin = nullptr;
    DWORD m_reconnectStart = 0;
    // The room-list request as last sent: a held copy of it is not sent
    // again after a new login, which asks for the list itself.
    std::string m_roomListText;
    // Failures of the room connection in a row, for the same room.
    int m_roomRetries = 0;
    // A retry of the room is planned: the room page closing meanwhile was
    // closed for it, not left by the player.
    bool m_roomRetryWaiting = false;
    // The open room page's chat is unavailable (its connection failed in a
    // room that seats its players itself).
    bool m_roomChatDown = false;
    // A room connection box is up; the text of one that waits for it.
    bool m_roomBoxUp = false;
    std::string m_roomBoxNext;
    int m_roomBoxNextCountdown = 0;
    int m_initialised = 0;
    HICON m_icon = nullptr; // the application icon (resource 128)
    // A message is being handled: ticks inside its modal boxes dispatch
    // nothing, so no nested handler destroys the window under it.
    bool m_dispatching = false;
};
