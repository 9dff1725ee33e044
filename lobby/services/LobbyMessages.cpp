/*
 * Defines the destructors that run when a message is deleted through a CMessage pointer: members
 * clean themselves up, and lists of raw pointers and the desk list are freed explicitly.
 */
#include "LobbyMessages.h"
#include "RoomDeskList.h"

namespace {
// Entries must be exactly of type T, allocated with new: the record structs have no virtual
// destructor, so a RoomEntry must not sit in a RoomRecord list.
template <class T> void DeleteAll(std::vector<T*>& items) {
    for (T* item : items)
        delete item;
    items.clear();
}
} // namespace

CMessage::~CMessage() = default;
CLoginAckMsg::~CLoginAckMsg() = default;
CLoginSuccessMsg::~CLoginSuccessMsg() = default;
CLoginFailedMsg::~CLoginFailedMsg() = default;
CNeedUpdateMsg::~CNeedUpdateMsg() = default;
CStartGameMsg::~CStartGameMsg() = default;
CRejectStartGame::~CRejectStartGame() = default;
CGameInfoMsg::~CGameInfoMsg() = default;
CPlayerKickMsg::~CPlayerKickMsg() = default;
CDeskInfoMsg::~CDeskInfoMsg() {
    // Null after TakeDesks, making this a no-op; the delete needs the complete CRoomDeskList type
    // from RoomDeskList.h.
    delete desks;
}
CPlayerChangeMsg::~CPlayerChangeMsg() = default;
CValidateFailMsg::~CValidateFailMsg() = default;
CNoticeMsg::~CNoticeMsg() = default;
CEnterDeskAKMsg::~CEnterDeskAKMsg() = default;
CPlayerStateMsg::~CPlayerStateMsg() = default;
CGameStartMsg::~CGameStartMsg() = default;
CGameOverMsg::~CGameOverMsg() = default;
CLobbyChatMsg::~CLobbyChatMsg() = default;
CRoomPlayerList::~CRoomPlayerList() {
    DeleteAll(players);
}
CRoomPlayerRef::~CRoomPlayerRef() = default;
CRoomPlayerLeave::~CRoomPlayerLeave() = default;
CAddGameList::~CAddGameList() {
    DeleteAll(games);
}
CRemoveGameList::~CRemoveGameList() = default;
CAddRoomList::~CAddRoomList() {
    DeleteAll(rooms);
}
CRemoveRoomList::~CRemoveRoomList() = default;
CPlayerCountList::~CPlayerCountList() {
    DeleteAll(counts);
}
CMoneyIsNotEnoughMsg::~CMoneyIsNotEnoughMsg() = default;
