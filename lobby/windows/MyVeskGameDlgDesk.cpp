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

namespace {

// The seat path's validation text: nothing in the lobby fills it.
const char kValidation[] = "";

} // namespace

CRoomWnd* CMyVeskGameDlg::GetRoomPage() {
    if (m_roomPageId == -1) return nullptr;
    auto* page = dynamic_cast<CRoomWnd*>(m_mid.GetPage(m_roomPageId));
    return page && page->GetSafeHwnd() ? page : nullptr;
}

void CMyVeskGameDlg::OnDeskInfo(std::unique_ptr<CMessage>& message) {
    CAutoLock<LobbyStoreLock> guard(&CLobbyData::Instance()->m_lock);
    // The room answered: a walk over a room list is over, so later room
    // lists are heard again.
    EndMatchWalk();
    CloseWaitPage();
    // Every entry starts the room's chat afresh.
    if (m_right.GetSafeHwnd()) m_right.ClearChat();
    std::unique_ptr<CDeskInfoMsg> desks(static_cast<CDeskInfoMsg*>(message.release()));
    if (OpenRoomPage(m_mid, m_roomPageId, std::move(desks), m_lastRoomId, kValidation))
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
