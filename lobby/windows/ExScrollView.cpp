// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "ExScrollView.h"

#include "DeskGrid.h"
#include "DlgCartoon.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "LobbyProtocol.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "PaintDC.h"
#include "PngButton.h"
#include "ReceivedValue.h"
#include "RoomDeskList.h"
#include "SeatPathLine.h"
#include "SeatPicker.h"
#include "SelectGuard.h"
#include "SkinRes.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using StoreGuard = CAutoLock<LobbyStoreLock>;
using ListGuard = CAutoLock<CCirSecLock>;

const COLORREF kGreen = RGB(89, 158, 3);
const COLORREF kYellow = RGB(245, 254, 5);
const int kNameWidth = 50;
// Command 3 of message 6579: the game server is lost.
const WPARAM kServerLostCommand = 3;
const char kSeatedText[] = "检测到玩家已经在游戏中,正在为你重连...";
const char kNoRoomConnection[] = "还没有连接到游戏服务器,不能入座,请稍候再试!";

CLobbyData* Store() {
    return CLobbyData::Instance();
}

int ImageWidth(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int ImageHeight(Gdiplus::Image* image) {
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

// A countdown above zero also switches the box's countdown flag on; 0 leaves both off. Without an
// application object the text is dropped.
void QueueBox(const char* text, const char* caption, int countdownSeconds) {
    if (CMyVeskGameApp* app = CMyVeskGameApp::Get())
        app->PostMessageBox(text, caption, 0, countdownSeconds ? 1 : 0, countdownSeconds, 0);
}

// Null while there is no application object or main window, so callers test the result before
// posting.
HWND MainWindow() {
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    return app && app->m_mainDlg ? app->m_mainDlg->GetSafeHwnd() : nullptr;
}

// A desk id read as a desk number in the grid: 1 to 100, else 0.
int DeskNumber(const std::string& deskId) {
    const int n = ClampedAtoi(deskId);
    return n >= 1 && n <= CExScrollView::kDeskCount ? n : 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CExScrollView, CScrollView)

BEGIN_MESSAGE_MAP(CExScrollView, CScrollView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_MESSAGE(PngButton::kPressMessage, &CExScrollView::OnRoomButton)
ON_MESSAGE(CExScrollView::kRoomMessage, &CExScrollView::OnRoomMessage)
END_MESSAGE_MAP()

CExScrollView::CExScrollView() = default;

// The view owns its buttons and the desk list it took from the last desk message.
CExScrollView::~CExScrollView() {
    CAutoLock<CCirSecLock> hold(this);
    for (PngButton*& button : m_deskButtons) {
        delete button;
        button = nullptr;
    }
    for (PngButton*& button : m_seatButtons) {
        delete button;
        button = nullptr;
    }
    delete m_deskList;
    m_deskList = nullptr;
}

// A null skin is ignored and the earlier one stays in use.
void CExScrollView::SetSkin(CSkinRes* skin) {
    if (skin) m_skin = skin;
}

// Worked out anew on each call from the picture sizes and the current client width, so a resize or
// a new skin needs no stored layout to be updated. A missing picture counts as zero wide and zero
// high.
DeskGrid CExScrollView::Grid() const {
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    Gdiplus::Image* desk = m_skin ? m_skin->GetDeskImage() : nullptr;
    Gdiplus::Image* seat = m_skin ? m_skin->GetEmptySeatImage() : nullptr;
    return DeskGrid(ImageWidth(desk), ImageHeight(desk), ImageWidth(seat), ImageHeight(seat),
                    client.Width());
}

// ---- creation and layout ----------------------------------------------------

int CExScrollView::OnCreate(LPCREATESTRUCT cs) {
    CAutoLock<CCirSecLock> hold(this);
    if (CScrollView::OnCreate(cs) == -1) return -1;
    m_font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, "宋体");
    Gdiplus::Image* deskImage = m_skin ? m_skin->GetDeskImage() : nullptr;
    Gdiplus::Image* seatImage = m_skin ? m_skin->GetEmptySeatImage() : nullptr;
    Gdiplus::Image* overlay = m_skin ? m_skin->GetPngButton(20) : nullptr;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    for (int i = 0; i < kDeskCount; ++i) {
        auto* desk = new PngButton;
        m_deskButtons[i] = desk;
        // The buttons are created with empty rectangles; Layout gives them their place and size.
        desk->Create("", style, CRect(0, 0, 0, 0), this, kDeskIdBase + i);
        desk->SetImage(deskImage);
        // The buttons stand on the view's green, not on white.
        desk->SetFillBackground(1);
        desk->SetBkColor(kGreen);
        desk->SetOverlay(overlay);
        char caption[32];
        std::snprintf(caption, sizeof(caption), "- %d -", i + 1);
        desk->SetText(caption, -1, 62);
        desk->SetShowText(1);
        desk->SetTextColor(kYellow);
        // Seat buttons are made in room mode 0 only. Code that uses the seat array tests each
        // pointer, as it does for the desks.
        if (m_roomMode != 0) continue;
        for (int s = 0; s < 3; ++s) {
            auto* seat = new PngButton;
            // Three seats follow each other per desk, in the array and in the control ids alike:
            // desk index 3, seat 2 is entry 3 * 3 + 2 = 11. OnRoomButton reverses this with a
            // division and a remainder, so both must change together.
            m_seatButtons[3 * i + s] = seat;
            seat->Create("", style, CRect(0, 0, 0, 0), this, kSeatIdBase + 3 * i + s);
            seat->SetImage(seatImage);
            seat->SetFillBackground(1);
            seat->SetBkColor(kGreen);
        }
    }
    // Layout and RefreshDesks return at once until this is set, so a size message that comes
    // during creation does not touch half-made buttons.
    m_buttonsMade = 1;
    SetScrollSizes(MM_TEXT, CSize(0, Grid().ScrollHeight()));
    // Five times a second OnTimer checks whether the room connection still lives.
    SetTimer(kWatchTimer, 200);
    return 0;
}

void CExScrollView::OnSize(UINT type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
    Layout();
}

void CExScrollView::Layout() {
    StoreGuard store(&Store()->m_lock);
    CAutoLock<CCirSecLock> hold(this);
    if (!m_buttonsMade || !m_hWnd) return;
    const DeskGrid grid = Grid();
    // The buttons are child windows placed in client coordinates, so the scroll position goes into
    // each place.
    const int s = GetScrollPosition().y;
    for (int i = 0; i < kDeskCount; ++i) {
        // The moves are made without repainting, as a redraw for each of the many buttons would be
        // slow and visible. The Invalidate at the end redraws everything once.
        const DeskGrid::Place desk = grid.DeskPlace(i, s);
        if (m_deskButtons[i] && m_deskButtons[i]->GetSafeHwnd())
            m_deskButtons[i]->MoveWindow(desk.x, desk.y, desk.width, desk.height, FALSE);
        if (m_roomMode != 0) continue;
        for (int seat = 0; seat < 3; ++seat) {
            PngButton* button = m_seatButtons[3 * i + seat];
            if (!button || !button->GetSafeHwnd()) continue;
            const DeskGrid::Place p = grid.SeatPlace(i, seat, s);
            button->MoveWindow(p.x, p.y, p.width, p.height, FALSE);
        }
    }
    SetScrollSizes(MM_TEXT, CSize(0, grid.ScrollHeight()));
    UpdateWindow();
    Invalidate();
}

// ---- the room's messages ----------------------------------------------------

LRESULT CExScrollView::OnRoomMessage(WPARAM code, LPARAM data) {
    // Whatever happens below, the data is freed here.
    std::unique_ptr<char[]> block(code == 0 ? reinterpret_cast<char*>(data) : nullptr);
    // Code 0 carries a character array and the other codes a message object, so each needs its own
    // kind of delete. An unknown code other than 0 is still freed as a message. Both owners are
    // declared before the locks and are therefore destroyed after them: the data is freed once the
    // locks are released.
    std::unique_ptr<CMessage> message(code != 0 ? reinterpret_cast<CMessage*>(data) : nullptr);
    StoreGuard store(&Store()->m_lock);
    // The handlers called below take this same lock again, so it has to allow nesting on one
    // thread.
    CAutoLock<CCirSecLock> hold(this);
    switch (code) {
    case 0:
        // At most 128 characters are taken as the room id, so the sender's block must be
        // terminated or at least that long.
        if (block) RefreshDesks(std::string(block.get(), strnlen(block.get(), 128)));
        break;
    case 1:
        if (message) OnGameStart(static_cast<CGameStartMsg*>(message.get()));
        break;
    case 2:
        if (message) OnGameOver(static_cast<CGameOverMsg*>(message.get()));
        break;
    case 3:
        if (message) OnPlayerChangeDesk(static_cast<CPlayerChangeMsg*>(message.get()));
        break;
    case 4:
        if (message) OnPlayerState(static_cast<CPlayerStateMsg*>(message.get()));
        break;
    case 5:
        if (message) SetDeskInfo(static_cast<CDeskInfoMsg*>(message.get()));
        break;
    default:
        break;
    }
    return 0;
}

void CExScrollView::SetDeskInfo(CDeskInfoMsg* message) {
    CAutoLock<CCirSecLock> hold(this);
    // The mode decides what a button press does: in 0 the player asks for a seat, in 1 a press
    // asks to enter the room, and with other values it does nothing. It also decides whether seat
    // buttons and ready marks are used.
    m_roomMode = message->autoArrange;
    // TakeDesks hands the list over and the view deletes it later. The comparison keeps a list
    // that is already held from being deleted while it stays in use. The result may be null, which
    // is why the other methods test m_deskList first.
    CRoomDeskList* list = message->TakeDesks();
    if (list != m_deskList) delete m_deskList;
    m_deskList = list;
}

void CExScrollView::SetDeskOverlay(const std::string& deskId, int start) {
    if (!m_deskList) return;
    CAutoLock<CCirSecLock> hold(this);
    ListGuard list(m_deskList);
    // The state goes into the list as well as onto the button, because RefreshDesks sets the
    // buttons from the list again.
    if (CRoomDeskInfo* desk = m_deskList->FindDesk(deskId)) desk->m_start = start;
    // Desk numbers start at 1 and the button array at 0: desk "7" is button 6. An id outside the
    // grid gives 0 and changes no button.
    const int n = DeskNumber(deskId);
    if (n && m_deskButtons[n - 1]) m_deskButtons[n - 1]->SetState(start);
}

void CExScrollView::OnGameStart(CGameStartMsg* message) {
    SetDeskOverlay(message->DeskId, 1);
}

void CExScrollView::OnGameOver(CGameOverMsg* message) {
    SetDeskOverlay(message->DeskId, 0);
    if (!m_deskList || !DeskNumber(message->DeskId)) return;
    ListGuard list(m_deskList);
    if (CRoomDeskInfo* desk = m_deskList->FindDesk(message->DeskId)) {
        CAutoLock<CRoomDeskInfo> deskLock(desk);
        // The end of a game clears the ready flag of each player at the desk, so the next painting
        // draws no marks there until new state messages arrive.
        for (DeskPlayer* player : desk->m_players)
            player->m_ready = 0;
    }
    Invalidate(FALSE);
}

void CExScrollView::OnPlayerState(CPlayerStateMsg* message) {
    if (!m_deskList) return;
    ListGuard list(m_deskList);
    // A state for an unknown desk or player changes nothing in the list.
    if (CRoomDeskInfo* desk = m_deskList->FindDesk(message->deskid)) {
        if (DeskPlayer* player = desk->FindPlayer(message->playerID))
            player->m_ready = message->ready;
    }
    Invalidate(FALSE);
}

void CExScrollView::OnPlayerChangeDesk(CPlayerChangeMsg* message) {
    if (!m_deskList) return;
    CAutoLock<CCirSecLock> hold(this);
    {
        // The inner block ends the list lock before RefreshDesks takes it for its own walk.
        ListGuard list(m_deskList);
        CRoomDeskInfo* desk = m_deskList->FindDesk(message->DeskId);
        if (desk) {
            // OnDesk 1 means that the player sits down; any other value empties the seat, whoever
            // is named in the message.
            if (message->OnDesk == 1)
                desk->AddPlayer(message->PlayerID, message->niChen, message->SeatNo, 0,
                                message->sex);
            else
                desk->RemovePlayerAtSeat(message->SeatNo);
        } else {
            // A desk not yet in the list is added even when the message reports a leaving player;
            // it then starts without players.
            desk = m_deskList->AddDesk(0, m_roomMode, "_", message->RoomID, message->DeskId);
            if (desk && message->OnDesk == 1)
                desk->AddPlayer(message->PlayerID, message->niChen, message->SeatNo, 0,
                                message->sex);
        }
    }
    RefreshDesks(message->RoomID);
}

void CExScrollView::RefreshDesks(const std::string& roomId) {
    if (!m_deskList || !m_buttonsMade) return;
    CAutoLock<CCirSecLock> hold(this);
    ListGuard list(m_deskList);
    StoreGuard store(&Store()->m_lock);
    // FindPlayerSeat leaves both values untouched when it finds nothing, so -1 stands for a player
    // without a seat. A found desk counts from 1.
    int ownDesk = -1, ownSeat = -1;
    FindPlayerSeat(Store()->m_nickName, ownDesk, ownSeat);
    // Later seat and room requests and the client's start line use the room id kept here.
    m_roomId = roomId;
    for (CRoomDeskInfo* desk : m_deskList->m_desks) {
        const int n = DeskNumber(desk->m_deskId);
        if (!n) continue;
        PngButton* button = m_deskButtons[n - 1];
        if (!button) continue;
        button->SetState(desk->m_start);
        button->EnableButton(SeatPicker::DeskEnabled(*desk, ownDesk) ? 1 : 0);
        if (m_roomMode != 0) continue;
        // A taken seat's button is hidden, and the player's picture is painted beside the desk
        // instead. OnRoomButton later reads this visibility to tell which seats are free, so it is
        // more than decoration.
        for (int s = 0; s < 3; ++s) {
            PngButton* seat = m_seatButtons[3 * (n - 1) + s];
            if (seat && seat->GetSafeHwnd())
                seat->ShowWindow(SeatPicker::SeatTaken(*desk, s) ? SW_HIDE : SW_SHOW);
        }
    }
    if (m_hWnd) {
        UpdateWindow();
        Invalidate(FALSE);
    }
}

int CExScrollView::FindPlayerSeat(const std::string& playerId, int& desk, int& seat) {
    CAutoLock<CCirSecLock> hold(this);
    StoreGuard store(&Store()->m_lock);
    // The desk comes back counted from 1 and the seat from 0. On a result of 0 neither output is
    // written, so callers set their own starting values.
    if (!m_deskList) return 0;
    ListGuard list(m_deskList);
    for (CRoomDeskInfo* d : m_deskList->m_desks) {
        // Only a seat of the grid counts: a desk number or seat out of
        // range names no seat that could be asked for again.
        const int n = DeskNumber(d->m_deskId);
        if (!n) continue;
        for (DeskPlayer* player : d->m_players) {
            if (player->m_playerId != playerId) continue;
            const int s = SeatPicker::SeatOf(player->m_seatNo);
            // An unusable seat does not end the search; a later entry of the same player may still
            // give a proper one.
            if (s < 0) continue;
            desk = n;
            seat = s;
            return 1;
        }
    }
    return 0;
}

// ---- seating ----------------------------------------------------------------

int CExScrollView::RequestSeat(int deskIndex, int seat) {
    // deskIndex counts from 0, while the request carries the desk number from 1: index 6 with seat
    // 2 asks for desk "7", seat "2". The length is filled in by the builder and is used only when
    // a request was made.
    CLobbyData* store = Store();
    StoreGuard guard(&store->m_lock);
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> request(
        store->Protocol()
            ? store->Protocol()->BuildRequestEnterDesk(m_roomId, std::to_string(deskIndex + 1),
                                                       std::to_string(seat), &length)
            : nullptr);
    // Only a seat that was asked for is awaited: a confirmation of nothing
    // that went out starts nothing.
    if (request && store->SendOnRoom(request.get(), length)) {
        // LaunchGameClient waits for this pair. It is written only after the send succeeded, in
        // the numbering of the request.
        m_chosenDesk = deskIndex + 1;
        m_chosenSeat = seat;
        return 1;
    }
    // Reached both when no request could be built and when sending failed; a choice made earlier
    // is not touched.
    QueueBox(kNoRoomConnection, "提示", 0);
    return 0;
}

int CExScrollView::ReconnectIfSeated() {
    CAutoLock<CCirSecLock> hold(this);
    StoreGuard store(&Store()->m_lock);
    int desk = 0, seat = 0;
    // A player who already sits at a desk gets that same seat again instead of a second one.
    if (!FindPlayerSeat(Store()->m_nickName, desk, seat)) return 0;
    QueueBox(kSeatedText, "提示", 5);
    // FindPlayerSeat counts desks from 1 and RequestSeat from 0. The result is not passed on: the
    // caller gets 1 even if the sending failed, so it does not go on to ask for a different seat.
    RequestSeat(desk - 1, seat);
    return 1;
}

LRESULT CExScrollView::OnRoomButton(WPARAM wParam, LPARAM) {
    if (!m_deskList) return 0;
    const UINT id = static_cast<UINT>(wParam);
    ListGuard list(m_deskList);
    CAutoLock<CCirSecLock> hold(this);
    CLobbyData* store = Store();
    StoreGuard guard(&store->m_lock);
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    // While a game client runs, no press leads to a request, whatever the room mode.
    if (app && app->IsGameClientRunning()) {
        QueueBox("游戏客户端已经启动!", "提示", 0);
        return 0;
    }
    // In this mode the pressed button's id plays no part: any button sends the same request to
    // enter the room, over the lobby connection. A player found at a desk is only told about it;
    // the request goes out all the same.
    if (m_roomMode == 1) {
        if (!store->m_loginStarted) return 0;
        int desk = 0, seat = 0;
        if (FindPlayerSeat(store->m_nickName, desk, seat)) QueueBox(kSeatedText, "提示", 5);
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> request(
            store->Protocol()
                ? store->Protocol()->BuildRequestEnterRoom(store->m_userName, m_roomId, &length)
                : nullptr);
        if (request) store->SendRequestOnLobby(request.get(), length, ::GetTickCount());
        return 0;
    }
    if (m_roomMode != 0) return 0;
    // Free seats are judged by what the player sees: whether the desk's button is enabled and
    // which seat buttons are visible. RefreshDesks keeps these in step with the list.
    // IsWindowVisible is also false while a parent window is hidden, so no seat is offered then.
    auto shown = [this](int index) {
        SeatPicker::DeskButtons d;
        d.enabled = m_deskButtons[index] && m_deskButtons[index]->IsButtonEnabled();
        for (int s = 0; s < 3; ++s) {
            PngButton* seat = m_seatButtons[3 * index + s];
            d.seatShown[s] = seat && seat->GetSafeHwnd() && seat->IsWindowVisible();
        }
        return d;
    };
    if (id == kQuickSeatId) {
        if (ReconnectIfSeated()) return 0;
        std::vector<SeatPicker::DeskButtons> desks;
        for (int i = 0; i < kDeskCount; ++i)
            desks.push_back(shown(i));
        // A negative desk means that no desk had a fitting seat, and nothing is sent.
        const SeatPicker::Choice choice = SeatPicker::QuickSeat(desks);
        if (choice.desk >= 0) RequestSeat(choice.desk, choice.seat);
    } else if (id >= kDeskIdBase && id < kDeskIdBase + kDeskCount) {
        if (ReconnectIfSeated()) return 0;
        // A desk press takes the first seat still shown at that desk; a negative result means none
        // is left.
        const int seat = SeatPicker::FirstShownSeat(shown(static_cast<int>(id - kDeskIdBase)));
        if (seat >= 0) RequestSeat(static_cast<int>(id - kDeskIdBase), seat);
    } else if (id >= kSeatIdBase && id < kSeatIdBase + 3 * kDeskCount) {
        if (ReconnectIfSeated()) return 0;
        // The id's offset is split into desk and seat: offset 11 gives desk index 11 / 3 = 3 and
        // seat 11 % 3 = 2.
        RequestSeat(static_cast<int>(id - kSeatIdBase) / 3, static_cast<int>(id - kSeatIdBase) % 3);
    }
    return 0;
}

void CExScrollView::LaunchGameClient(int success) {
    // No exception leaves this method; one thrown on the way ends the attempt without a message.
    try {
        CLobbyData* store = Store();
        // Declared outside the locked block, because the client is started only after both locks
        // have been released.
        std::string line;
        {
            StoreGuard guard(&store->m_lock);
            CAutoLock<CCirSecLock> hold(this);
            // Only the answer to a seat asked for counts: an "EnterDeskAK"
            // that nobody asked for, or one that comes again, starts nothing.
            if (m_chosenDesk < 1 || m_chosenSeat < 0) return;
            if (!success) {
                // A refused seat ends the waiting, so the player has to ask again before another
                // answer counts.
                m_chosenDesk = m_chosenSeat = -1;
                QueueBox("该座位已经有人!", "提示", 0);
                return;
            }
            CMyVeskGameApp* app = CMyVeskGameApp::Get();
            if (app && app->IsGameClientRunning()) {
                m_chosenDesk = m_chosenSeat = -1;
                QueueBox("游戏客户端已经启动!", "提示", 0);
                return;
            }
            RoomEntry* room = store->FindRoomById(ClampedAtoi(m_roomId));
            if (!room) return;
            // The line is built from the chosen desk and seat, so it has to come before they are
            // reset.
            const bool made = SeatPathLine(*room, store->m_userName, m_roomId, m_validation,
                                           m_chosenDesk, m_chosenSeat, line) != 0;
            // Reset whether or not the line could be made: one request leads to one start at most.
            m_chosenDesk = m_chosenSeat = -1;
            if (!made) {
                QueueBox("游戏信息不完整,无法启动游戏!", "提示", 0);
                return;
            }
        }
        if (CMyVeskGameApp* app = CMyVeskGameApp::Get()) app->StartClient(m_hWnd, "qtz.exe", line);
    } catch (...) {
    }
}

// ---- the watch and painting -------------------------------------------------

void CExScrollView::OnTimer(UINT_PTR id) {
    if (id == kWatchTimer) {
        StoreGuard store(&Store()->m_lock);
        CAutoLock<CCirSecLock> hold(this);
        // The store's room connection, read under its lock: a connection
        // that the main window has deleted is simply no longer there.
        if (Store()->RoomEngineAlive() == 0) {
            // Stopped before the message is posted; otherwise the loss would be reported again
            // every 200 milliseconds.
            KillTimer(kWatchTimer);
            // The main window tells the player and enters the room again.
            if (HWND main = MainWindow())
                ::PostMessageA(main, WM_LOBBY_COMMAND, kServerLostCommand, 0);
        }
    }
    CScrollView::OnTimer(id);
}

void CExScrollView::OnMouseMove(UINT flags, CPoint point) {
    CScrollView::OnMouseMove(flags, point);
}

BOOL CExScrollView::OnEraseBkgnd(CDC*) {
    // OnPaint fills the whole client area from the back buffer once there is a desk list, so
    // erasing first would only flicker.
    return TRUE;
}

void CExScrollView::OnPaint() {
    // Made before the test for a list, since its creation validates the window. Returning without
    // it would make the system send WM_PAINT again and again.
    CPaintDC dc(this);
    if (!m_deskList) return;
    CRect client;
    GetClientRect(&client);
    // Only the visible part is drawn: the picture is the client area, the
    // content shifted up by the scroll position.
    CDC& back = m_back.Prepare(dc, client.Size());
    back.FillSolidRect(&client, kGreen);
    StoreGuard store(&Store()->m_lock);
    CAutoLock<CCirSecLock> hold(this);
    ListGuard list(m_deskList);
    DrawPlayers(back, GetScrollPosition().y, client.Height());
    // The picture is composed for the whole client area, but only the part that needs repainting
    // is copied to the screen.
    m_back.Present(dc, dc.m_ps.rcPaint);
}

void CExScrollView::DrawPlayers(CDC& dc, int scrollY, int clientHeight) {
    // The list is used without a null test or a lock of its own: the caller has checked it and
    // holds the list's lock.
    if (m_deskList->m_desks.empty() || !m_skin) return;
    Gdiplus::Image* person = m_skin->GetPosImage(0);
    Gdiplus::Image* second = m_skin->GetPosImage(1);
    Gdiplus::Image* mark = m_skin->GetPosImage(4);
    // The three pictures are needed together; if one is missing, no player is drawn at all.
    if (!person || !second || !mark) return;
    const DeskGrid grid = Grid();
    const int pw = ImageWidth(person), ph = ImageHeight(person);
    // The ready mark is centred across the person's picture and stands on its lower edge. With a
    // person of 40 by 60 and a mark of 20 by 10, it goes to 10, 50 within the picture.
    const int readyX = (pw - ImageWidth(mark)) / 2, readyY = ph - ImageHeight(mark);
    const int personX = (grid.DeskWidth() - pw) / 2, personY = (grid.DeskHeight() - ph) / 2;
    CSelectGuard font(dc, m_font.GetSafeHandle());
    dc.SetTextColor(kYellow);
    dc.SetBkMode(TRANSPARENT);
    for (CRoomDeskInfo* desk : m_deskList->m_desks) {
        const int n = DeskNumber(desk->m_deskId);
        if (!n) continue;
        const int x = grid.DeskX(n - 1) + grid.Offset();
        const int y = grid.DeskY(n - 1) - scrollY;
        // Desks wholly outside the window (with room for names) are skipped.
        if (y + grid.DeskHeight() + 2 * ph + 60 < 0 || y - 2 * ph - 60 > clientHeight) continue;
        for (DeskPlayer* player : desk->m_players) {
            Gdiplus::Image* image = player->m_sex == 1 ? second : person;
            const int w = ImageWidth(image), h = ImageHeight(image);
            const CString name(player->m_nickname.c_str());
            CRect measure(0, 0, 0, 0);
            dc.DrawText(name, &measure, DT_CALCRECT);
            int nameH = measure.Height();
            // The name is measured on one line, and its height is then multiplied by the lines it
            // needs: a width of 120 gives 120 / 50 + 1 = 3 lines, so a height of 12 becomes 36.
            if (measure.Width() > kNameWidth) nameH *= measure.Width() / kNameWidth + 1;
            int px, py;
            CRect box;
            const int seat = SeatPicker::SeatOf(player->m_seatNo);
            // Seat 0 is left of the desk, seat 1 above it and seat 2 to its right. The side seats
            // have the name under the picture. The upper seat has it above, with the box growing
            // upwards, so that a long name does not run into the picture or the desk.
            if (seat == 0) {
                px = x - w;
                py = y + personY;
                box = CRect(x - kNameWidth, py + h, x, py + h + nameH);
            } else if (seat == 1) {
                px = x + personX;
                py = y - h;
                box = CRect(px, py - nameH, px + kNameWidth, py);
            } else if (seat == 2) {
                px = x + grid.DeskWidth();
                py = y + personY;
                box = CRect(px, py + h, px + kNameWidth, py + h + nameH);
            } else {
                // An entry whose seat is none of the three has no place at the desk and is left
                // out.
                continue;
            }
            {
                // GDI+ finishes with the picture before GDI writes the name.
                Gdiplus::Graphics graphics(dc.GetSafeHdc());
                graphics.DrawImage(image, px, py, w, h);
                // The ready mark belongs to the mode in which players choose their seats;
                // elsewhere the flag is not shown.
                if (player->m_ready && m_roomMode == 0)
                    graphics.DrawImage(mark, px + readyX, py + readyY, ImageWidth(mark),
                                       ImageHeight(mark));
            }
            // The edit-control flag lets a long name without spaces break inside the word, which
            // the height worked out above relies on.
            dc.DrawText(name, &box, DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL);
        }
    }
}
