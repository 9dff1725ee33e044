// The main window's part of the room chat: the room's chat and player
// messages go to the right pane, and the pane's lines leave on the room
// connection.
// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "MyVeskGameDlg.h"

#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyProtocol.h"
#include "Loomwire.h"
#include "RoomChatText.h"

namespace {

// Shown once when the room chat goes, and for every line that cannot go.
const char kChatUnavailable[] = "房间聊天不可用:无法连接到该房间的游戏服务器!\r\n";

// The pane's kind of each message (wParam of 7174).
WPARAM PaneKind(int type) {
    switch (type) {
    case LOBBY_MSG_CHAT:
        return CDlgRight::kChat;
    case LOBBY_MSG_ROOM_PLAYER_LIST:
        return CDlgRight::kPlayerList;
    case LOBBY_MSG_ROOM_PLAYER_REF:
        return CDlgRight::kPlayerInfo;
    default:
        return CDlgRight::kPlayerLeave;
    }
}

} // namespace

void CMyVeskGameDlg::PassToRightPane(std::unique_ptr<CMessage>& message) {
    if (!m_right.GetSafeHwnd()) return;
    if (m_right.PostMessage(WM_LOBBY_ROOM_CHAT, PaneKind(message->type),
                            reinterpret_cast<LPARAM>(message.get())))
        message.release();
}

int CMyVeskGameDlg::SendRoomChat(const CLobbyChatMsg& line) {
    CLobbyData* store = CLobbyData::Instance();
    CAutoLock<LobbyStoreLock> guard(&store->m_lock);
    const bool roomPage = m_roomPageId != -1 && m_mid.GetPage(m_roomPageId);
    if (!roomPage || !store->Protocol()) return 0;
    if (!roomchat::HasContent(line.chatcontent)) return 1; // nothing to say
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> request(
        store->Protocol()->BuildChat(roomchat::ColourText(line.colour), line.playername,
                                     line.messageplace, line.sendto, line.chatcontent, &length));
    return request && store->SendOnRoom(request.get(), length) ? 1 : 0;
}

const char* CMyVeskGameDlg::ChatRefusal() const {
    return m_roomChatDown ? kChatUnavailable : nullptr;
}
