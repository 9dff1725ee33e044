// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "RoomPageOpener.h"

#include "DlgMid.h"
#include "ExScrollView.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MyVeskGameApp.h"
#include "RoomWnd.h"

const char kRoomPageTitle[] = "游戏房间";

std::string RoomPageTitle(const std::string& gameName, const std::string& roomName,
                          int autoArrange) {
    return "游戏大厅>>" + gameName + ">>" + roomName + (autoArrange == 1 ? "(自动分组)" : "");
}

// The page belongs to the local pointer until AddPage accepts it, and roomPageId is written last,
// so a failure on the way leaves the caller's id as it was.
int OpenRoomPage(CDlgMid& mid, int& roomPageId, std::unique_ptr<CDeskInfoMsg> message, int roomId,
                 const std::string& validation) {
    if (!message) return 0;
    // -1 means no page yet; an id whose page is gone lets a new one be made.
    if (roomPageId != -1 && mid.GetPage(roomPageId)) return 0;
    CLobbyData* store = CLobbyData::Instance();
    CAutoLock<LobbyStoreLock> guard(&store->m_lock);
    std::unique_ptr<CRoomWnd> page(static_cast<CRoomWnd*>(RUNTIME_CLASS(CRoomWnd)->CreateObject()));
    if (!page) return 0;
    // Copied now because the message is given away below, before the title needs the value.
    const int autoArrange = message->autoArrange;
    // Mode and skin have to be set before Create: the page's OnCreate passes them to the view and
    // takes its button images from the skin.
    page->SetRoomMode(autoArrange);
    if (CMyVeskGameApp* app = CMyVeskGameApp::Get()) page->SetSkin(&app->m_skin);
    if (!page->Create(nullptr, kRoomPageTitle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                      mid.GetPageRect(), &mid))
        return 0;
    // Needs the view, which exists only once Create has run; earlier the text would be dropped.
    page->SetValidation(validation);
    // The view takes the desk list and frees the message.
    page->SendMessage(CRoomWnd::kRoomMessage, 5, reinterpret_cast<LPARAM>(message.release()));
    page->ShowWindow(SW_HIDE);
    RoomEntry* room = store->FindRoomById(roomId);
    if (room && room->game) {
        CSkinTabCtrl& tabs = mid.GetTabCtrl();
        tabs.SetTitle(
            RoomPageTitle(room->game->chinesename, room->chinesename, autoArrange).c_str());
        tabs.ShowTitle(1);
    }
    page->SetRoomId(std::to_string(roomId));
    const int id = mid.AddPage(kRoomPageTitle, page.get());
    if (id < 0) return 0;
    page.release(); // the pane's now
    roomPageId = id;
    return 1;
}
