// CDlgRight: the lobby's right pane (template 132), shown while a room page
// is open: the room's players, the room chat, the faces, colour and clear
// buttons, and the chat input with its send button. The main window hands
// it the room's "Chat", "RoomPlayerList", "RefreshPlayerInfo" and
// "PlayerLeave" messages (7174); its own lines leave through the main
// window's SendRoomChat.
//
// Threads: the user-interface thread. Lobby messages are handled under the
// store lock and then the pane lock; sending takes the pane lock and then,
// inside SendRoomChat, the store lock.
#pragma once

#include "ChatThrottle.h"
#include "CirSecLock.h"
#include "Dialog.h"
#include "DlgFaceSel.h"
#include "ExComboBox.h"
#include "ExRichEdit.h"
#include "PngButton1.h"
#include "SortListCtrl.h"

class CLobbyChatMsg;
class CRoomPlayerList;
struct RoomPlayerRecord;

// Message 7174 to the right pane: wParam the kind below, lParam a lobby
// message that the pane deletes.
const UINT WM_LOBBY_ROOM_CHAT = 7174;

class CDlgRight : public CDialog, public CCirSecLock {
public:
    enum LobbyKind { kChat = 0, kPlayerLeave = 1, kPlayerList = 2, kPlayerInfo = 3 };
    static const uint32_t kSendInterval = 2000;

    CDlgRight();
    ~CDlgRight() override;

    void LayoutControls();
    void AppendText(const char* text, COLORREF colour);
    void ClearChat();
    void AddChatLine(const CLobbyChatMsg& line);
    void OnPlayerList(const CRoomPlayerList& players);
    void OnPlayerInfo(const RoomPlayerRecord& player);
    void OnPlayerLeave(const char* nickname);

    CSortListCtrl& PlayerList() { return m_players; }
    CExRichEdit& ChatView() { return m_chat; }
    CDlgFaceSel& FacePicker() { return m_faceSel; }
    COLORREF GetChatColor() const { return m_chatColor; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnMove(WPARAM wParam, LPARAM lParam);
    void OnSend();
    LRESULT OnEnter(WPARAM wParam, LPARAM lParam);
    void OnFaces();
    void OnColor();
    void OnClear();
    LRESULT OnInsertFace(WPARAM wParam, LPARAM lParam);
    LRESULT OnLobbyMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The list's row whose nickname is the text, or -1.
    int FindRow(const char* nickname);
    int AddPlayerRow(const RoomPlayerRecord& player, int value);
    void ReadDesignRects();

    CSortListCtrl m_players;
    CExRichEdit m_chat;
    CExComboBox m_input;
    CPngButton1 m_send, m_faces, m_color, m_clear;
    CDlgFaceSel m_faceSel;
    // Window rectangles of the seven controls after set-up: list, chat,
    // input, send, faces, colour, clear.
    CRect m_design[7];
    int m_rowCounter = 0;
    COLORREF m_chatColor = RGB(0, 0, 0);
    ChatThrottle m_throttle{kSendInterval};
    int m_initialised = 0;
};
