// The left pane in this process under Xvfb: what selecting and
// double-clicking tree items asks of the main window (message 6579), and the
// client download offer, during whose modal box the tree is neither locked
// nor relied on.
#include <winsock2.h>

#include "DlgCartoon.h"
#include "DlgLeft.h"
#include "LobbyData.h"
#include "RoomTreeBuilder.h"
#include "TestFiles.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const char kCategories[] = "[count]\r\nitem_count=2\r\n"
                           "[item0]\r\nid=1\r\ntext=新手场\r\nurl=0\r\n"
                           "[item1]\r\nid=2\r\ntext=普通场\r\nurl=http://127.0.0.1/plain\r\n";

// The pane's owner: records the commands it is posted, freeing their texts.
class CommandOwner : public CWnd {
public:
    CommandOwner() {
        CreateEx(0, nullptr, "left pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(40, 40, 340, 640), nullptr, 0);
    }
    ~CommandOwner() override {
        if (m_hWnd) DestroyWindow();
    }
    std::vector<std::pair<WPARAM, std::string>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LOBBY_COMMAND) {
            std::string text;
            if (wParam == 6 || wParam == 7 || wParam == 13) {
                CString* heap = reinterpret_cast<CString*>(lParam);
                text = static_cast<const char*>(*heap);
                delete heap;
            }
            commands.emplace_back(wParam, text);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

class LeftPane : public ::testing::Test {
protected:
    void SetUp() override {
        m_left.m_commandTarget = m_owner.GetSafeHwnd();
        ASSERT_TRUE(m_left.Create(IDD_LEFT, &m_owner));
        m_left.MoveWindow(0, 0, 260, 560, TRUE);
        m_left.ShowWindow(SW_SHOW);
        m_scratch.Write("QTZRoomTree.ini", kCategories);
        auto* game = new GameEntry;
        game->id = "1";
        game->name = "QTZ";
        game->chinesename = "斗地主";
        m_store.m_gameList.push_back(game);
        for (const char* id : {"101", "102"}) {
            auto* room = new RoomEntry;
            room->id = id;
            room->chinesename = "新手房";
            room->category = 1;
            room->group = "7";
            room->style = "0";
            room->game = game;
            game->rooms.push_back(room);
        }
        CRoomTreeBuilder::Look look;
        look.installed = [](const std::string&) { return 0; };
        CRoomTreeBuilder(*m_left.GetTree(), m_store, look)
            .Rebuild(m_scratch.Path() + "QTZRoomTree.ini");
        Pump();
        m_owner.commands.clear();
    }
    void TearDown() override {
        m_left.DestroyWindow();
        m_store.ClearGameLists();
    }
    void Select(int dataId) {
        m_left.GetTree()->SelectItem(m_left.GetTree()->FindItemByDataId(dataId));
        Pump();
    }
    void DoubleClick() {
        NMHDR header{m_left.GetTree()->GetSafeHwnd(), CDlgLeft::kTreeId,
                     static_cast<UINT>(NM_DBLCLK)};
        m_left.SendMessage(WM_NOTIFY, CDlgLeft::kTreeId, reinterpret_cast<LPARAM>(&header));
        Pump();
    }

    CommandOwner m_owner;
    CDlgLeft m_left;
    CLobbyData& m_store = *CLobbyData::Instance();
    lobbytest::ScratchFolder m_scratch;
};

TEST_F(LeftPane, SelectionAsksForTheIntroductionAndTheCategoryPage) {
    using Commands = std::vector<std::pair<WPARAM, std::string>>;
    Select(90001); // its address is "0": none
    EXPECT_EQ(m_owner.commands, (Commands{{7, "javascript:instro(2,1)"}}));
    m_owner.commands.clear();
    Select(90002);
    EXPECT_EQ(m_owner.commands,
              (Commands{{7, "javascript:instro(2,2)"}, {13, "http://127.0.0.1/plain"}}));
    m_owner.commands.clear();
    Select(7);
    EXPECT_EQ(m_owner.commands, (Commands{{7, "javascript:instro(3,7)"}}));
    m_owner.commands.clear();
    Select(60001);
    EXPECT_EQ(m_owner.commands, (Commands{{7, "javascript:instro(1,1)"}}));
}

TEST_F(LeftPane, DoubleClickOnARoomGroupAsksForItsRooms) {
    Select(7);
    m_owner.commands.clear();
    DoubleClick();
    ASSERT_EQ(m_owner.commands.size(), 1u);
    EXPECT_EQ(m_owner.commands[0], std::make_pair(WPARAM(6), std::string("101,102")));
    // A group whose rooms are all gone enters nothing.
    CTreeData* group = m_left.GetTree()->FindData(7);
    group->RemoveRoom(101);
    group->RemoveRoom(102);
    m_owner.commands.clear();
    DoubleClick();
    EXPECT_TRUE(m_owner.commands.empty());
}

// While the offer's box is up: another thread takes the tree and store
// locks, and the tree is rebuilt from nothing; then the box is refused.
std::atomic<bool> g_locksFree{false};
std::atomic<bool> g_boxSeen{false};
// Whether the other thread had both locks while the box was up.
bool g_freeDuringBox = false;
CDlgLeft* g_pane = nullptr;

void CALLBACK DuringOffer(HWND, UINT, UINT_PTR id, DWORD) {
    std::vector<HWND> boxes = wintest::ThreadWindows(::GetCurrentThreadId());
    if (boxes.empty()) return;
    ::KillTimer(nullptr, id);
    g_boxSeen = true;
    std::thread other([] {
        CAutoLock<CTreeDataList> tree(&g_pane->GetTree()->DataList());
        CAutoLock<LobbyStoreLock> store(&CLobbyData::Instance()->m_lock);
        g_locksFree = true;
    });
    const DWORD start = ::GetTickCount();
    while (!g_locksFree && ::GetTickCount() - start < 3000)
        ::Sleep(10);
    g_freeDuringBox = g_locksFree;
    if (g_locksFree) {
        other.join();
    } else {
        other.detach(); // the locks are held by this thread: the test fails below
    }
    CRoomTreeBuilder::Look look;
    CRoomTreeBuilder(*g_pane->GetTree(), *CLobbyData::Instance(), look).Clear();
    ::PostMessageA(boxes.front(), WM_COMMAND, IDCANCEL, 0);
}

TEST_F(LeftPane, DownloadOfferHoldsNoTreeAcrossItsBox) {
    Select(60001);
    m_owner.commands.clear();
    g_pane = &m_left;
    g_locksFree = false;
    g_boxSeen = false;
    g_freeDuringBox = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &DuringOffer);
    DoubleClick();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(g_boxSeen);
    EXPECT_TRUE(g_freeDuringBox);
    EXPECT_EQ(m_left.GetTree()->GetCount(), 0u);
    EXPECT_TRUE(m_owner.commands.empty()); // refused: no rebuild asked
}

} // namespace
