// The main window's game tree, room lists and room entry: the rebuild and
// the incremental replies, the online total, entering a room or walking a
// list of rooms, and starting the game program with the server's ticket.
// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "MyVeskGameDlg.h"

#include "DlgCartoon.h"
#include "DlgMes.h"
#include "DlgOrderWeb.h"
#include "GameLaunch.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyProtocol.h"
#include "MyVeskGameApp.h"
#include "ReceivedValue.h"
#include "RoomLists.h"
#include "RoomTreeBuilder.h"
#include "resource.h"

#include <cstring>
#include <memory>

namespace {

const char kWaitTitle[] = "等  待";
const UINT kWaitInterval = 500;

// Dereferences the application object without a check, so it can be called only while that object
// exists.
CMyVeskGameApp& App() {
    return *CMyVeskGameApp::Get();
}

using StoreGuard = CAutoLock<LobbyStoreLock>;
using TreeGuard = CAutoLock<CTreeDataList>;

} // namespace

// Makes a new builder for each operation, so the colours, style texts and installed check come
// from the skin and application as they are now. It takes no lock itself: callers hold the tree's
// data lock while they use the builder, and the store's lock as well where a rebuild or a room
// change needs the records.
CRoomTreeBuilder CMyVeskGameDlg::MakeTreeBuilder() {
    CSkinRes& skin = App().m_skin;
    CRoomTreeBuilder::Look look;
    look.normal = skin.GetListColor(4);
    look.match = skin.GetListColor(3);
    // Styles fill the slots from 0 without gaps, and the first one the skin lacks ends the loop.
    // If style 2 is missing, styleCount stays 2, slots 0 and 1 are valid and style 3 is not asked
    // for.
    for (int i = 0; i < 4; ++i) {
        if (!skin.GetStyleText(i, look.styleText[look.styleCount], look.styleId[look.styleCount]))
            break;
        ++look.styleCount;
    }
    look.installed = [](const std::string& code) {
        return CMyVeskGameApp::Get()->IsGameClientInstalled(code.c_str());
    };
    // The main page ignores the introduction that the rebuild's selection
    // of a game node asks for.
    look.beforeGameSelect = [this] {
        // With no main page there is nothing to silence. The dynamic_cast also gives null when the
        // id no longer leads to a page, so a stale id does no harm here.
        if (m_mainPageId == -1) return;
        if (auto* page = dynamic_cast<CDlgOrderWeb*>(m_mid.GetPage(m_mainPageId)))
            page->SkipNextNavigation(1);
    };
    return CRoomTreeBuilder(*m_left.GetTree(), *CLobbyData::Instance(), look);
}

// ---- the tree -----------------------------------------------------------------

void CMyVeskGameDlg::OnGameList(CMessage*) {
    CLobbyData* store = CLobbyData::Instance();
    bool empty = false;
    {
        StoreGuard lock(&store->m_lock);
        empty = store->m_gameList.empty();
    }
    // The store's lock is already released here, because LoadRoomTree takes it again together with
    // the tree's lock. An empty list only clears the tree and leaves the category file unread.
    if (!empty) {
        LoadRoomTree();
        return;
    }
    ::OutputDebugStringA("Game List is empty");
    CQDTreeCtrl* tree = m_left.GetTree();
    TreeGuard lock(&tree->DataList());
    MakeTreeBuilder().Clear();
}

void CMyVeskGameDlg::LoadRoomTree() {
    CLobbyData* store = CLobbyData::Instance();
    CQDTreeCtrl* tree = m_left.GetTree();
    CRoomTreeBuilder::RebuildResult result = CRoomTreeBuilder::kBuilt;
    {
        // Where both locks are needed, the store's is taken first and the tree's second, as in the
        // other handlers here. Taking them the other way round in one place could deadlock two
        // threads.
        StoreGuard storeLock(&store->m_lock);
        TreeGuard treeLock(&tree->DataList());
        result = MakeTreeBuilder().Rebuild(App().ProgramFolder() + "QTZRoomTree.ini");
    }
    // The box runs a modal loop: no lock is held across it.
    if (result == CRoomTreeBuilder::kNoCategoryFile)
        ::MessageBoxA(nullptr, "找不到QTZRoomTree.ini,请重新下载客户端!", "错误", MB_OK);
    // The displayed total starts again from 0 after a rebuild, and a later RefreshOnlineTotal
    // computes it anew. The label is redrawn only if it showed something else.
    if (m_left.m_onlineTotal != 0) {
        m_left.m_onlineTotal = 0;
        m_left.RedrawTotal();
    }
    tree->Invalidate(TRUE);
}

void CMyVeskGameDlg::OnAddGame(const GameRecord& game) {
    StoreGuard storeLock(&CLobbyData::Instance()->m_lock);
    TreeGuard treeLock(&m_left.GetTree()->DataList());
    MakeTreeBuilder().AddGame(game);
}

void CMyVeskGameDlg::OnRemoveGame(const std::string& gameId) {
    TreeGuard treeLock(&m_left.GetTree()->DataList());
    MakeTreeBuilder().RemoveGame(gameId);
}

// Adds one room under both locks and posts command 12 only after they are released. That command
// sets the page timer to 3000 ms. Since setting a timer with the same id replaces the running one,
// a message with many rooms restarts one countdown instead of starting many.
void CMyVeskGameDlg::OnAddRoom(const RoomRecord& room) {
    bool refresh = false;
    {
        StoreGuard storeLock(&CLobbyData::Instance()->m_lock);
        TreeGuard treeLock(&m_left.GetTree()->DataList());
        refresh = MakeTreeBuilder().AddRoom(room);
    }
    if (refresh) PostMessage(WM_LOBBY_COMMAND, 12, 0);
}

void CMyVeskGameDlg::OnRemoveRoom(const std::string& roomId) {
    StoreGuard storeLock(&CLobbyData::Instance()->m_lock);
    TreeGuard treeLock(&m_left.GetTree()->DataList());
    MakeTreeBuilder().RemoveRoom(roomId);
}

// Applies the counts in one pass under both locks. A count the builder cannot place only sets a
// flag, so ten such entries still lead to a single room list request, sent once the locks are
// free.
void CMyVeskGameDlg::OnPlayerCount(CPlayerCountList* message) {
    CLobbyData* store = CLobbyData::Instance();
    bool askAgain = false;
    {
        StoreGuard storeLock(&store->m_lock);
        TreeGuard treeLock(&m_left.GetTree()->DataList());
        CRoomTreeBuilder builder = MakeTreeBuilder();
        for (PlayerCountEntry* entry : message->counts)
            if (entry && !builder.SetPlayerCount(entry->roomId, entry->playerCount))
                askAgain = true;
    }
    if (askAgain) SendRoomListRequest();
    RefreshOnlineTotal();
}

// Computes the sum from the store instead of adjusting the old number, so the handlers that add or
// remove rooms need no arithmetic of their own. An unchanged sum causes no redraw.
void CMyVeskGameDlg::RefreshOnlineTotal() {
    const int total = RoomLists::OnlineTotal(*CLobbyData::Instance());
    if (total == m_left.m_onlineTotal) return;
    m_left.m_onlineTotal = total;
    m_left.RedrawTotal();
}

// Replaces out even when nothing was found. Callers must go by the returned count, where 0 or less
// means no room.
int CMyVeskGameDlg::FindMatchRooms(int matchId, CString& out) {
    std::string rooms;
    const int found = RoomLists::FindMatchRooms(*CLobbyData::Instance(), matchId, rooms);
    out = rooms.c_str();
    return found;
}

// The type field alone decides the cast, so it must agree with the object's real class. Cases that
// leave by break share the repaint and the new total at the end; those that return have done what
// they need themselves, as OnPlayerCount does with the total.
void CMyVeskGameDlg::DispatchRoomMessage(CMessage* message) {
    CQDTreeCtrl* tree = m_left.GetTree();
    switch (message->type) {
    case LOBBY_MSG_START_GAME:
        OnStartGame(static_cast<CStartGameMsg*>(message));
        return;
    case LOBBY_MSG_REJECT_START:
        OnEnterRoomFailed(static_cast<CRejectStartGame*>(message));
        return;
    case LOBBY_MSG_GAME_INFO:
        OnGameList(message);
        return;
    case LOBBY_MSG_ADD_GAME:
        for (GameRecord* game : static_cast<CAddGameList*>(message)->games)
            if (game) OnAddGame(*game);
        tree->Invalidate(TRUE);
        return;
    case LOBBY_MSG_REMOVE_GAME:
        for (const std::string& id : static_cast<CRemoveGameList*>(message)->gameIds)
            OnRemoveGame(id);
        break;
    case LOBBY_MSG_ADD_ROOM:
        for (RoomRecord* room : static_cast<CAddRoomList*>(message)->rooms)
            if (room) OnAddRoom(*room);
        break;
    case LOBBY_MSG_REMOVE_ROOM:
        for (const std::string& id : static_cast<CRemoveRoomList*>(message)->roomIds)
            OnRemoveRoom(id);
        break;
    case LOBBY_MSG_PLAYER_COUNT:
        OnPlayerCount(static_cast<CPlayerCountList*>(message));
        tree->Invalidate(TRUE);
        return;
    default:
        return;
    }
    tree->Invalidate(TRUE);
    RefreshOnlineTotal();
}

// ---- room entry -----------------------------------------------------------------

void CMyVeskGameDlg::SendEnterRoomRequest(int roomId, bool repeat) {
    CLobbyData* store = CLobbyData::Instance();
    if (!store->Protocol()) return;
    unsigned length = 0;
    // The built packet is an array owned by this method and freed when it returns, on either way
    // of sending.
    std::unique_ptr<unsigned char[]> request(store->Protocol()->BuildRequestEnterRoom(
        store->m_userName, std::to_string(roomId), &length));
    if (!request) return;
    // A repeat goes out through the store's repeat call without a time, while a first request
    // passes the current tick count.
    if (repeat)
        store->RepeatRequestOnLobby(request.get(), length);
    else
        store->SendRequestOnLobby(request.get(), length, ::GetTickCount());
}

void CMyVeskGameDlg::ShowWaitPage() {
    // The id alone is not enough: the page behind it may be gone, in which case a new one is made
    // and the id replaced.
    if (m_waitPageId != -1 && m_mid.GetPage(m_waitPageId)) {
        m_mid.ActivatePage(m_waitPageId);
        return;
    }
    CSkinRes& skin = App().m_skin;
    auto* page = new DlgCartoon(&m_mid);
    page->SetAnimation(skin.GetWaitFrameCount(), kWaitInterval, skin.GetWaitImage());
    page->m_commandTarget = m_hWnd;
    if (!page->Create(IDD_CARTOON, &m_mid)) {
        delete page;
        return;
    }
    // The page's own (never shown) window text names it, as its tab does.
    page->SetWindowText(kWaitTitle);
    m_waitPageId = m_mid.AddPage(kWaitTitle, page);
    // Once AddPage succeeds the page belongs to the middle pane. On -1 it was not taken over, so
    // it is deleted here, and m_waitPageId is already back at "none".
    if (m_waitPageId == -1) delete page;
}

// May be called when no page is open, so the success and failure paths can both call it without
// checking first.
void CMyVeskGameDlg::CloseWaitPage() {
    if (m_waitPageId != -1) m_mid.ClosePage(m_waitPageId);
    m_waitPageId = -1;
}

// Enters a room, or settles what to do with the one already open. With room 7 open, asking for 7
// only activates its page; asking for 9 is refused while the game client runs, and otherwise needs
// the player's consent. Without an open room page the request goes out at once and the waiting
// page is shown.
void CMyVeskGameDlg::EnterRoom(int roomId, bool repeat) {
    if (m_roomPageId != -1 && m_mid.GetPage(m_roomPageId)) {
        if (m_roomPageRoomId == roomId) {
            m_mid.ActivatePage(m_roomPageId);
            return;
        }
        if (App().IsGameClientRunning()) {
            App().PostMessageBox("正在游戏中不能切换房间!", "提示", 0, 0, 0, 0);
            return;
        }
        if (App().ModalMessageBox("检测到正在房间中,是否要进行房间切换?", "提示", 1) != IDOK)
            return;
        // The close is sent, so it finishes before the next entry is queued. The posted command 4
        // comes back into EnterRoom from the message loop; it gets past the open-page test only
        // because command 1 has reset m_roomPageId by then.
        SendMessage(WM_LOBBY_COMMAND, 0, 0);
        PostMessage(WM_LOBBY_COMMAND, 4, roomId);
        return;
    }
    // Remembered before sending, because command 2 enters this room again and OnStartGame looks up
    // the room by this id.
    m_lastRoomId = roomId;
    SendEnterRoomRequest(roomId, repeat);
    ShowWaitPage();
}

int CMyVeskGameDlg::ParseRoomList(const CString& rooms) {
    return m_matchQueue.Parse(static_cast<const char*>(rooms));
}

void CMyVeskGameDlg::EnterRoomList(const CString& rooms) {
    if (App().IsGameClientRunning()) {
        App().PostMessageBox("检测到玩家正在游戏中，请先退出游戏，再进行房间切换！", "提示", 0, 0,
                             0, 0);
        return;
    }
    // Tested before parsing, since ParseRoomList works on the same queue: a second list that
    // arrives during a walk must not disturb the rooms still to be tried.
    if (m_matchQueue.m_matching) return;
    if (ParseRoomList(rooms) <= 0) return;
    CLobbyData* store = CLobbyData::Instance();
    // Held to the end of the method, so the entry that first points to stays valid while its flag
    // and text are read.
    StoreGuard lock(&store->m_lock);
    if (RoomEntry* first = store->FindRoomById(m_matchQueue.m_rooms.front())) {
        // A room read from a packet carries no refusal text of its own: the
        // server's refusal answers for it.
        const bool ownRefusal = !(first->packetForm && first->closedText.empty());
        // Only the first room is checked in advance. With openFlag "0" and a text of its own, the
        // player sees that text and no request is sent; with openFlag "0", packetForm set and an
        // empty text, the request goes out and the server decides. A room the store does not know
        // is also requested.
        if (first->openFlag != "1" && ownRefusal) {
            App().PostMessageBox(first->closedText.c_str(), "提示信息", 0, 0, 0, 0);
            m_matchQueue.ClearList();
            return;
        }
    }
    ShowWaitPage();
    m_lastRoomId = m_matchQueue.Start();
    SendEnterRoomRequest(m_lastRoomId);
}

void CMyVeskGameDlg::EndMatchWalk() {
    m_matchQueue.End();
}

// Lets the queue decide what a refusal means. While rooms remain, the next one is requested, the
// waiting page stays and no message appears; the player sees the server's reason only when the
// walk stops.
void CMyVeskGameDlg::OnEnterRoomFailed(CRejectStartGame* message) {
    // A refused room ends a series of retries.
    CancelRoomRetry();
    CLobbyData* store = CLobbyData::Instance();
    StoreGuard lock(&store->m_lock);
    int next = 0;
    switch (m_matchQueue.Refused(message->reason, next)) {
    case CMatchQueue::kAskNext:
        // Follows the walk, so that a later start message is matched with the room asked for last
        // and not with the first of the list.
        m_lastRoomId = next;
        SendEnterRoomRequest(next);
        return;
    case CMatchQueue::kStopMoney:
        m_lastRoomId = 0;
        App().PostMessageBox(message->reason.c_str(), "失败", 0, 0, 0, 1);
        CloseWaitPage();
        return;
    case CMatchQueue::kStopNoneLeft:
        m_lastRoomId = 0;
        App().PostMessageBox(message->reason.c_str(), "失败", 0, 0, 0, 0);
        CloseWaitPage();
        return;
    }
}

// Prepares program and command line under the store's lock, then starts the client after the lock
// is released. An exception during the preparation ends the method with nothing started.
void CMyVeskGameDlg::OnStartGame(CStartGameMsg* message) {
    CLobbyData* store = CLobbyData::Instance();
    std::string program, line;
    try {
        StoreGuard lock(&store->m_lock);
        // A start message ends the walk even if a check below fails, so a new list can be entered
        // afterwards.
        m_matchQueue.End();
        if (m_waitPageId != -1) {
            if (CWnd* page = m_mid.GetPage(m_waitPageId)) page->PostMessage(WM_LOBBY_WAIT, 2, 0);
        }
        RoomEntry* room = RoomLists::ChooseStartRoom(*store, m_lastRoomId);
        if (!room) {
            App().PostMessageBox("游戏信息已更新，请重试", "提示", 0, 0, 0, 0);
            return;
        }
        // A vip room starts with a single blank as its line: neither ticket nor room id is passed,
        // and m_lastRoomId stays as it was.
        if (room->vip) {
            line = " ";
        } else if (!GameLaunch::MatchLine(*room, store->m_userName, message->roomid,
                                          message->ticket, line)) {
            // A field that is empty or holds a blank would shift the
            // client's later fields: nothing is started.
            App().PostMessageBox("游戏信息已更新，请重试", "提示", 0, 0, 0, 0);
            return;
        } else {
            // The server's room id replaces the requested one, so OnClientStarted looks up the
            // path of the room actually granted.
            m_lastRoomId = ClampedAtoi(message->roomid);
        }
        program = GameLaunch::ChooseProgram(room->game ? room->game->chinesename : std::string(),
                                            message->roomid);
    } catch (...) {
        return;
    }
    App().StartClient(m_hWnd, program, line);
    // In developer mode the waiting page goes at once instead of staying until OnClientStarted
    // closes it.
    if (App().m_developer) CloseWaitPage();
}

void CMyVeskGameDlg::OnClientStarted() {
    CloseWaitPage();
    CQDTreeCtrl* tree = m_left.GetTree();
    if (!tree->GetSafeHwnd()) return;
    CString path;
    // An unknown room leaves path empty, and the record is sent to the client all the same.
    tree->GetRoomPath(m_lastRoomId, path);
    SendToGameClient(static_cast<const char*>(path), "0", 2, 0);
}

// ---- commands of the panes and pages (message 6579) ------------------------------

LRESULT CMyVeskGameDlg::OnLobbyCommand(WPARAM wParam, LPARAM lParam) {
    // The meaning of lParam depends on the command: a page id, a room id, a match id, or a pointer
    // to a CString that the receiver must delete. Exceptions are swallowed so that none leaves the
    // message handler.
    try {
        switch (wParam) {
        case 0:
            // Only closes the page. The room's connection and ids are cleaned up by command 1,
            // which carries the closed page's id.
            if (m_roomPageId != -1) m_mid.ClosePage(m_roomPageId);
            break;
        case 1:
            // The player closed the waiting page: a room entry held for
            // the lobby's new login is dropped with it.
            if (static_cast<int>(lParam) == m_waitPageId && m_waitPageId != -1)
                CLobbyData::Instance()->DropHeldRoomEntry();
            if (static_cast<int>(lParam) == m_roomPageId) {
                // Leaving the room ends its connection, and its retries
                // (a page closed for a retry is not left). A room entry held
                // for the lobby's new login is the player's next choice and
                // stays.
                if (!m_roomRetryWaiting) EndRoomRetries();
                CloseRoomEngine();
                m_roomPageId = -1;
                m_roomPageRoomId = 0;
                ShowLeftPane();
            }
            break;
        case 2:
            App().m_serverLost = 0;
            EnterRoom(m_lastRoomId, lParam == kRepeatEntry);
            break;
        case 3:
            OnRoomServerLost();
            break;
        case 4:
            // Retries are cancelled first, because a room chosen now replaces the one being
            // retried. Commands 6 and 9 do the same.
            CancelRoomRetry();
            EnterRoom(static_cast<int>(lParam));
            break;
        case 5:
            LoadRoomTree();
            break;
        case 6: {
            // Ownership is taken before anything else, so the string is freed even if the list is
            // refused or an exception is thrown.
            std::unique_ptr<CString> rooms(reinterpret_cast<CString*>(lParam));
            CancelRoomRetry();
            if (rooms) EnterRoomList(*rooms);
            break;
        }
        case 7:
        case 10:
        case 11:
        case 13:
        case 14:
            // Commands 7 and 13 carry a CString pointer. It is passed on untouched, since
            // OnWebCommand takes ownership of it.
            OnWebCommand(wParam, lParam);
            break;
        case 8:
            CloseWaitPage();
            App().PostMessageBox("      开启游戏失败！", "错误", 0, 0, 0, 0);
            break;
        case 9: {
            CancelRoomRetry();
            CString rooms;
            // Turns the match id into a room list in the form command 6 delivers, so both commands
            // share the same walk.
            if (FindMatchRooms(static_cast<int>(lParam), rooms) <= 0)
                App().PostMessageBox("找不到对应的房间，请确认该比赛已经开始！", "提示", 0, 0, 0,
                                     0);
            else
                EnterRoomList(rooms);
            break;
        }
        case 12:
            SetTimer(kPageTimer, 3000);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    return 0;
}
