// The main window's part of the room page: the "DeskList" that opens it,
// the room's messages it passes on, and the seat confirmation that starts
// the card-game client.
// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "MyVeskGameDlg.h"

#include "LobbyData.h"
#include "LobbyMessages.h"
#include "RoomPageOpener.h"
#include "RoomWnd.h"

#include <cstdlib>
#include <string>

namespace {

// The room's game server as the room list gives it: its first host and
// port and its second pair ("0" when it has none). False when the room is
// not listed.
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
    server.port = std::atoi(room->port.c_str());
    server.altHost = room->alternateHost;
    server.altPort = std::atoi(room->alternatePort.c_str());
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
    if (newPage) {
        RoomServer server;
        if (FindRoomServer(m_lastRoomId, server))
            store->OpenRoomEngine(server.host, server.port, server.altHost, server.altPort);
        else
            store->CloseRoomEngine();
    }
    CAutoLock<LobbyStoreLock> guard(&store->m_lock);
    // The room answered: a walk over a room list is over, so later room
    // lists are heard again.
    EndMatchWalk();
    CloseWaitPage();
    // Every entry starts the room's chat afresh.
    if (m_right.GetSafeHwnd()) m_right.ClearChat();
    std::unique_ptr<CDeskInfoMsg> desks(static_cast<CDeskInfoMsg*>(message.release()));
    // The seat path's validation text is the login's ticket, the one that
    // the room connection's first frame showed to the game server.
    if (OpenRoomPage(m_mid, m_roomPageId, std::move(desks), m_lastRoomId, store->m_ticket))
        m_roomPageRoomId = GetRoomPage() ? GetRoomPage()->GetRoomId() : 0;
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
