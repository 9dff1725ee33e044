// The main window's part of the room page: the "DeskList" that opens it,
// the room's messages it passes on, and the seat confirmation that starts
// the card-game client.
// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "MyVeskGameDlg.h"

#include "DlgCartoon.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MessageBoxRequest.h"
#include "MyVeskGameApp.h"
#include "ReceivedValue.h"
#include "RoomDeskList.h"
#include "RoomPageOpener.h"
#include "RoomWnd.h"

#include <string>

namespace {

CMyVeskGameApp& App() {
    return *CMyVeskGameApp::Get();
}

const char kRoomServerLost[] = "检测到已经和游戏服务器断开网络连接!正在为你重连...";
const char kRoomServerUnreachable[] = "无法连接到该房间的游戏服务器，请稍后再试！";
const char kBadRoomPort[] = "该房间的游戏服务器端口有误，无法进入房间！";

// A port as the room list gives it: 1 to 65535, else 0 (none).
int RoomPort(const std::string& text) {
    const int port = ClampedAtoi(text);
    return port >= 1 && port <= 65535 ? port : 0;
}

// The room's game server as the room list gives it: its first host and
// port and its second pair ("0" when it has none; a second port that is no
// port counts as none). False when the room is not listed.
struct RoomServer {
    std::string host, altHost;
    int port = 0, altPort = 0;
};

bool FindRoomServer(int roomId, RoomServer& server) {
    CLobbyData* store = CLobbyData::Instance();
    CAutoLock<LobbyStoreLock> guard(&store->m_lock);
    RoomEntry* room = store->FindRoomById(roomId);
    if (!room) return false;
    server.host = room->host;
    server.port = RoomPort(room->port);
    server.altPort = RoomPort(room->alternatePort);
    server.altHost = server.altPort ? room->alternateHost : std::string("0");
    return true;
}

// No desk of the list names a room other than roomId.
bool DesksOfRoom(const CDeskInfoMsg& message, int roomId) {
    if (!message.desks) return true;
    for (const CRoomDeskInfo* desk : message.desks->m_desks)
        if (desk && ClampedAtoi(desk->m_roomId) != roomId) return false;
    return true;
}

} // namespace

CRoomWnd* CMyVeskGameDlg::GetRoomPage() {
    if (m_roomPageId == -1) return nullptr;
    auto* page = dynamic_cast<CRoomWnd*>(m_mid.GetPage(m_roomPageId));
    return page && page->GetSafeHwnd() ? page : nullptr;
}

void CMyVeskGameDlg::OnDeskInfo(std::unique_ptr<CMessage>& message) {
    CLobbyData* store = CLobbyData::Instance();
    // A new room page gets a new room connection, made before the store lock
    // is taken: replacing a connection closes the old one, which must not
    // happen under that lock.
    const bool newPage = m_roomPageId == -1 || !m_mid.GetPage(m_roomPageId);
    bool connected = true;
    if (newPage) {
        // The page is the room asked for last, with its title and server:
        // desks of another room (the late answer of a room the player has
        // left behind) would show under that title, and are dropped. Desks
        // that come while no room is asked for name no room's page.
        if (m_lastRoomId != 0 &&
            !DesksOfRoom(*static_cast<CDeskInfoMsg*>(message.get()), m_lastRoomId))
            return;
        RoomServer server;
        const bool listed = FindRoomServer(m_lastRoomId, server);
        if (listed && !server.port) {
            // A port that is none: nothing to connect to, and no room
            // page that could seat the player.
            CancelRoomRetry();
            EndMatchWalk();
            CloseWaitPage();
            App().PostMessageBox(kBadRoomPort, "错误", 0, 0, 0, 0);
            return;
        }
        // A room that the lobby does not list names no server: its page
        // has no connection, and a seat press says so.
        connected = !listed ||
                    store->OpenRoomEngine(server.host, server.port, server.altHost, server.altPort);
        if (!listed) store->CloseRoomEngine();
        m_roomChatDown = false;
    }
    bool opened = false;
    {
        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
        // The room answered: a walk over a room list is over, so later room
        // lists are heard again.
        EndMatchWalk();
        CloseWaitPage();
        // Every entry starts the room's chat afresh.
        if (m_right.GetSafeHwnd()) m_right.ClearChat();
        std::unique_ptr<CDeskInfoMsg> desks(static_cast<CDeskInfoMsg*>(message.release()));
        // The seat path's validation text is the login's ticket, the one
        // that the room connection's first frame showed to the game server.
        opened =
            OpenRoomPage(m_mid, m_roomPageId, std::move(desks), m_lastRoomId, store->m_ticket) != 0;
        if (opened) m_roomPageRoomId = GetRoomPage() ? GetRoomPage()->GetRoomId() : 0;
    }
    // A connection made for a page that could not be made serves nothing:
    // it ends (with the store lock released), and what it queued with it.
    if (newPage && !opened) {
        store->CloseRoomEngine();
        return;
    }
    // A listed room's page whose connection could not be made goes the way
    // of a lost one.
    if (!connected && GetRoomPage()) PostMessage(WM_LOBBY_COMMAND, 3, 0);
}

void CMyVeskGameDlg::OnRoomServerLost() {
    CRoomWnd* page = GetRoomPage();
    if (!page) return;
    // A room that seats its players itself seats them through the lobby
    // connection: its page stays, and only the room chat is gone.
    if (page->GetRoomMode() != 0) {
        RoomChatUnavailable();
        return;
    }
    // A connection that worked for a while and is lost now starts a new
    // series of retries; one that was never made, or dropped soon after it
    // was made, continues the series.
    if (CLobbyData::Instance()->RoomEngineSettled(::GetTickCount(), kRoomSettled))
        m_roomRetries = 0;
    KillTimer(kRoomRetryTimer);
    // The tab strip reads it: the room page may close while the client
    // still runs.
    App().m_serverLost = 1;
    m_roomRetryWaiting = m_roomRetries < kRoomRetries;
    SendMessage(WM_LOBBY_COMMAND, 0, 0);
    if (m_roomRetries >= kRoomRetries) {
        m_roomRetries = 0;
        App().m_serverLost = 0;
        PostRoomBox(kRoomServerUnreachable, 0);
        return;
    }
    if (m_roomRetries == 0) PostRoomBox(kRoomServerLost, 5);
    SetTimer(kRoomRetryTimer, kFirstRoomRetryWait << m_roomRetries);
    ++m_roomRetries;
}

void CMyVeskGameDlg::EndRoomRetries() {
    KillTimer(kRoomRetryTimer);
    m_roomRetryWaiting = false;
    m_roomRetries = 0;
    // The series is over: the tab strip guards the next room's page again.
    App().m_serverLost = 0;
}

void CMyVeskGameDlg::CancelRoomRetry() {
    EndRoomRetries();
    // A retry's entry held during a lobby outage is not sent.
    CLobbyData::Instance()->DropHeldRoomEntry();
}

void CMyVeskGameDlg::RoomChatUnavailable() {
    if (m_roomChatDown) return;
    m_roomChatDown = true;
    if (!m_right.GetSafeHwnd()) return;
    m_right.AppendText(ChatRefusal(), RGB(255, 255, 255));
    m_right.ChatView().ScrollToEnd();
}

void CMyVeskGameDlg::PostRoomBox(const char* text, int countdownSeconds) {
    if (m_roomBoxUp) {
        m_roomBoxNext = text;
        m_roomBoxNextCountdown = countdownSeconds;
        return;
    }
    auto* request = new MessageBoxRequest;
    request->text = text;
    request->caption = "错误";
    request->countdownMode = countdownSeconds ? 1 : 0;
    request->countdownSeconds = countdownSeconds;
    request->roomBox = 1;
    if (::PostMessageA(m_hWnd, WM_LOBBY_MESSAGEBOX, 0, reinterpret_cast<LPARAM>(request)))
        m_roomBoxUp = true;
    else
        delete request;
}

void CMyVeskGameDlg::HandleRoomPageMessage(std::unique_ptr<CMessage>& message) {
    int code = 0;
    switch (message->type) {
    case LOBBY_MSG_DESK_INFO:
        OnDeskInfo(message);
        return;
    case LOBBY_MSG_ENTER_DESK_AK: {
        const int success = static_cast<CEnterDeskAKMsg*>(message.get())->Success;
        if (CRoomWnd* page = GetRoomPage()) page->LaunchGameClient(success);
        return;
    }
    case LOBBY_MSG_GAME_START:
        code = 1;
        break;
    case LOBBY_MSG_GAME_OVER:
        code = 2;
        break;
    case LOBBY_MSG_PLAYER_CHANGE:
        code = 3;
        break;
    case LOBBY_MSG_PLAYER_STATE:
        code = 4;
        break;
    default:
        return;
    }
    // Without a room page the message is freed by the caller.
    CRoomWnd* page = GetRoomPage();
    if (page &&
        page->PostMessage(CRoomWnd::kRoomMessage, code, reinterpret_cast<LPARAM>(message.get())))
        message.release();
}
