// The room page in this process under Xvfb, in a middle pane: opened by a
// desk list once (a second list is freed and opens nothing), the tab-strip
// title, the desks and seats the view shows, the game overlay, quick seat,
// painting through a picture of the window's size, and a screenshot.
#include <winsock2.h>

#include "DlgMid.h"
#include "ExScrollView.h"
#include "LobbyData.h"
#include "LobbyProtocol.h"
#include "LobbyMessages.h"
#include "PaneSwitches.h"
#include "PngButton.h"
#include "RoomDeskList.h"
#include "RoomPageOpener.h"
#include "RoomWnd.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

int g_listsFreed = 0;

// A desk list that counts its deletion.
class CountedDeskList : public CRoomDeskList {
public:
    ~CountedDeskList() override { ++g_listsFreed; }
};

int g_messagesFreed = 0;

// A game start that counts its deletion.
class CountedGameStart : public CGameStartMsg {
public:
    ~CountedGameStart() override { ++g_messagesFreed; }
};

void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

std::unique_ptr<CDeskInfoMsg> DeskList(int autoArrange, CRoomDeskList** kept = nullptr) {
    std::unique_ptr<CDeskInfoMsg> m(new CDeskInfoMsg);
    m->autoArrange = autoArrange;
    auto* list = new CountedDeskList;
    CRoomDeskInfo* one = list->AddDesk(0, autoArrange, "D1", "101", "1");
    one->AddPlayer("p1", "左边的人", "0", 1, 0);
    one->AddPlayer("p2", "Right", "2", 0, 1);
    list->AddDesk(0, autoArrange, "D2", "101", "2")->AddPlayer("p3", "上面", "1", 1, 1);
    CRoomDeskInfo* full = list->AddDesk(1, autoArrange, "D3", "101", "3");
    full->AddPlayer("a", "A", "0", 0, 0);
    full->AddPlayer("b", "B", "1", 0, 0);
    full->AddPlayer("c", "C", "2", 1, 0);
    list->AddDesk(0, autoArrange, "D5", "101", "5")->AddPlayer("x", "Seat3", "3", 0, 0);
    m->desks = list;
    if (kept) *kept = list;
    return m;
}

// The main window's side of the middle pane: the room page is the page the
// test opened; the panes themselves stay as they are.
class RoomSwitches : public IPaneSwitches {
public:
    explicit RoomSwitches(const int& pageId) : m_pageId(pageId) {}
    int HideLeftPane() override { return 0; }
    int ShowLeftPane() override { return 0; }
    int HideRightPane() override { return 0; }
    int ShowRightPane() override { return 0; }
    int IsRightPaneShown() const override { return 1; }
    int GetRoomPageId() const override { return m_pageId; }

private:
    const int& m_pageId;
};

class RoomPage : public ::testing::Test {
protected:
    void SetUp() override {
        g_listsFreed = 0;
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "room page",
                                     WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 640),
                                     nullptr, 0));
        ASSERT_TRUE(m_mid.Create(IDD_MID, &m_owner));
        m_mid.SetPaneSwitches(&m_switches);
        m_mid.MoveWindow(0, 0, 900, 640, TRUE);
        m_mid.ShowWindow(SW_SHOW);
        CLobbyData* store = CLobbyData::Instance();
        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
        auto* game = new GameEntry;
        game->id = "1";
        game->name = "QTZ";
        game->chinesename = "斗地主";
        auto* room = new RoomEntry;
        room->id = "101";
        room->chinesename = "新手房";
        room->game = game;
        game->rooms.push_back(room);
        store->m_gameList.push_back(game);
        store->m_nickName = "nobody";
        Pump();
    }
    void TearDown() override {
        m_mid.DestroyWindow();
        m_owner.DestroyWindow();
        CLobbyData::Instance()->ClearGameLists();
    }
    CRoomWnd* Page() { return dynamic_cast<CRoomWnd*>(m_mid.GetPage(m_pageId)); }
    CExScrollView* View() { return Page() ? Page()->GetView() : nullptr; }
    void Open(int autoArrange, CRoomDeskList** kept = nullptr) {
        ASSERT_EQ(OpenRoomPage(m_mid, m_pageId, DeskList(autoArrange, kept), 101, ""), 1);
        Pump();
        ASSERT_TRUE(View());
    }
    void Send(WPARAM code, CMessage* message) {
        Page()->SendMessage(CRoomWnd::kRoomMessage, code, reinterpret_cast<LPARAM>(message));
    }

    CWnd m_owner;
    CDlgMid m_mid;
    int m_pageId = -1;
    RoomSwitches m_switches{m_pageId};
};

TEST_F(RoomPage, TitleHasTheSuffixOnlyWhenTheServerSeats) {
    EXPECT_EQ(RoomPageTitle("斗地主", "新手房", 1), "游戏大厅>>斗地主>>新手房(自动分组)");
    EXPECT_EQ(RoomPageTitle("斗地主", "新手房", 0), "游戏大厅>>斗地主>>新手房");
    EXPECT_EQ(RoomPageTitle("斗地主", "新手房", 2), "游戏大厅>>斗地主>>新手房");
}

// The first list opens the page, titled, and its view keeps that list; a
// second list while the page is open makes nothing and is freed at once.
TEST_F(RoomPage, FirstDeskListOpensTheRoomSecondIsFreed) {
    CRoomDeskList* first = nullptr;
    Open(1, &first);
    EXPECT_NE(m_pageId, -1);
    EXPECT_EQ(View()->GetDeskList(), first);
    EXPECT_EQ(Page()->GetRoomId(), 101);
    CString text;
    Page()->GetWindowText(text);
    EXPECT_STREQ(text, "游戏房间");
    EXPECT_STREQ(m_mid.GetTabCtrl().GetTitle(), "游戏大厅>>斗地主>>新手房(自动分组)");
    EXPECT_EQ(m_mid.GetTabCtrl().IsTitleShown(), 1);
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 1);
    EXPECT_TRUE(::IsWindowVisible(Page()->GetSafeHwnd()));

    const int pageId = m_pageId;
    EXPECT_EQ(OpenRoomPage(m_mid, m_pageId, DeskList(0), 101, ""), 0);
    EXPECT_EQ(g_listsFreed, 1) << "the second desk list is freed";
    EXPECT_EQ(m_pageId, pageId);
    EXPECT_EQ(m_mid.GetTabCtrl().GetTabCount(), 1);
    EXPECT_EQ(View()->GetDeskList(), first);
    EXPECT_EQ(View()->GetRoomMode(), 1);

    // Closing the tab frees the page, its view and the view's list.
    m_mid.ClosePage(m_pageId);
    Pump();
    EXPECT_EQ(m_mid.GetPage(pageId), nullptr);
    EXPECT_EQ(g_listsFreed, 2);
}

TEST_F(RoomPage, ADeskListForAPageThatCannotBeMadeIsFreed) {
    CDlgMid unmade; // no window: the page cannot be created in it
    int id = -1;
    EXPECT_EQ(OpenRoomPage(unmade, id, DeskList(1), 101, ""), 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(g_listsFreed, 1);
}

// The player picks a seat: desks and seats follow the list; a full desk is
// disabled; a seat number 3 takes no seat; quick seat asks for the free seat
// of the desk with two players.
TEST_F(RoomPage, DesksAndSeatsFollowTheListAndQuickSeatPicksTheThirdSeat) {
    Open(0);
    CExScrollView* view = View();
    EXPECT_EQ(view->GetRoomIdText(), "101");
    struct Expect {
        int desk;
        bool enabled, left, above, right;
    };
    const Expect expects[] = {{0, true, false, true, false},
                              {1, true, true, false, true},
                              {2, false, false, false, false},
                              {3, true, true, true, true},
                              {4, true, true, true, true}};
    for (const Expect& e : expects) {
        EXPECT_EQ(view->GetDeskButton(e.desk)->IsButtonEnabled(), e.enabled ? 1 : 0) << e.desk;
        EXPECT_EQ(!!view->GetSeatButton(e.desk, 0)->IsWindowVisible(), e.left) << e.desk;
        EXPECT_EQ(!!view->GetSeatButton(e.desk, 1)->IsWindowVisible(), e.above) << e.desk;
        EXPECT_EQ(!!view->GetSeatButton(e.desk, 2)->IsWindowVisible(), e.right) << e.desk;
    }
    EXPECT_EQ(view->GetDeskButton(2)->GetOverlayState(), 1) << "a game runs at desk 3";

    // A seat is awaited only when its request goes out on the room
    // connection: here one to a listener of the test's own on loopback,
    // which takes the connection and reads nothing.
    WSADATA wsa;
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof at;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size), 0);
    CLobbyData* store = CLobbyData::Instance();
    if (!store->m_protocol) store->m_protocol = new CLobbyProtocol;
    ASSERT_EQ(store->OpenRoomEngine("127.0.0.1", ntohs(at.sin_port), "0", 0), 1);
    struct Ending {
        SOCKET listener;
        ~Ending() {
            CLobbyData::Instance()->CloseRoomEngine();
            ::closesocket(listener);
            ::WSACleanup();
        }
    } ending{listener};

    ::SendMessageA(Page()->GetSafeHwnd(), WM_COMMAND,
                   MAKEWPARAM(CRoomWnd::kQuickSeatId, BN_CLICKED), 0);
    EXPECT_EQ(view->GetChosenDesk(), 1);
    EXPECT_EQ(view->GetChosenSeat(), 1);
    // A desk press asks for its first free seat; a seat press for that seat.
    view->SendMessage(PngButton::kPressMessage, CExScrollView::kDeskIdBase + 1, 0);
    EXPECT_EQ(view->GetChosenDesk(), 2);
    EXPECT_EQ(view->GetChosenSeat(), 0);
    view->SendMessage(PngButton::kPressMessage, CExScrollView::kSeatIdBase + 3 * 9 + 2, 0);
    EXPECT_EQ(view->GetChosenDesk(), 10);
    EXPECT_EQ(view->GetChosenSeat(), 2);
}

TEST_F(RoomPage, GameStartAndGameOverSetAndClearTheOverlay) {
    CRoomDeskList* list = nullptr;
    Open(0, &list);
    CExScrollView* view = View();
    auto* start = new CGameStartMsg;
    start->RoomID = "101";
    start->DeskId = "1";
    Send(1, start);
    EXPECT_EQ(view->GetDeskButton(0)->GetOverlayState(), 1);
    EXPECT_EQ(list->FindDesk("1")->m_start, 1);
    auto* over = new CGameOverMsg;
    over->RoomID = "101";
    over->DeskId = "1";
    Send(2, over);
    EXPECT_EQ(view->GetDeskButton(0)->GetOverlayState(), 0);
    EXPECT_EQ(list->FindDesk("1")->m_start, 0);
    EXPECT_EQ(list->FindDesk("1")->FindPlayer("p1")->m_ready, 0) << "game over clears ready";
    // A desk outside the grid changes no button.
    auto* outside = new CGameStartMsg;
    outside->DeskId = "101";
    Send(1, outside);
    for (int i = 0; i < CExScrollView::kDeskCount; ++i)
        ASSERT_EQ(view->GetDeskButton(i)->GetOverlayState(), i == 2 ? 1 : 0) << i;
}

// A player joining a desk the list does not know makes a desk "_".
TEST_F(RoomPage, PlayerChangeDeskAddsAndRemoves) {
    CRoomDeskList* list = nullptr;
    Open(0, &list);
    auto* leave = new CPlayerChangeMsg;
    leave->RoomID = "101";
    leave->DeskId = "7";
    leave->SeatNo = "1";
    leave->OnDesk = 0;
    Send(3, leave);
    ASSERT_TRUE(list->FindDesk("7"));
    EXPECT_EQ(list->FindDesk("7")->m_name, "_");
    EXPECT_EQ(list->FindDesk("7")->GetPlayerCount(), 0);
    auto* join = new CPlayerChangeMsg;
    join->RoomID = "101";
    join->DeskId = "7";
    join->PlayerID = "q";
    join->niChen = "Q";
    join->SeatNo = "2";
    join->OnDesk = 1;
    Send(3, join);
    EXPECT_EQ(list->FindDesk("7")->GetPlayerCount(), 1);
    EXPECT_FALSE(View()->GetSeatButton(6, 2)->IsWindowVisible());
}

// The room id block is 128 bytes with a zero at the end whatever the text.
// Room messages posted to a page that is closed before they arrive are
// freed with the page.
TEST_F(RoomPage, MessagesQueuedForAPageThatGoesAreFreed) {
    ASSERT_NO_FATAL_FAILURE(Open(1));
    g_messagesFreed = 0;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Page()->PostMessage(CRoomWnd::kRoomMessage, 1,
                                        reinterpret_cast<LPARAM>(new CountedGameStart)));
    // The strip has closed the tab: the pane removes the page at once.
    m_mid.SendMessage(CSkinTabCtrl::kTabMessage, CSkinTabCtrl::kTabClosed, m_pageId);
    EXPECT_EQ(Page(), nullptr);
    Pump();
    EXPECT_EQ(g_messagesFreed, 2);
}

TEST_F(RoomPage, ALongRoomIdIsCut) {
    Open(0);
    Page()->SetRoomId(std::string(300, '7'));
    Pump();
    EXPECT_EQ(View()->GetRoomIdText(), std::string(127, '7'));
}

// The view paints through a picture of its window's size, never of the
// whole scroll range, also when scrolled down.
TEST_F(RoomPage, PaintsThroughAPictureOfTheWindowSize) {
    Open(0);
    CExScrollView* view = View();
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(view->GetTotalSize().cy, 4 * client.Height());
    ::RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view->GetPaintBufferSize(), client.Size());
    wintest::SavePng(wintest::CaptureWindow(Page()->GetSafeHwnd()),
                     wintest::OutputDir("lobby") + "room-page.png");
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    ::RedrawWindow(view->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(view->GetPaintBufferSize(), client.Size());
    // The first row's desks moved up with the content.
    EXPECT_LT(wintest::RectIn(view->GetDeskButton(0)->GetSafeHwnd(), view->GetSafeHwnd()).top, 0);
}

} // namespace
