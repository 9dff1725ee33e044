// Tovarin.exe under Wine and Xvfb through outages of its servers: a room
// chosen while the lobby waits to retry a lost room, or while the lobby
// connection itself is being made again; the answer watch, which must tell
// a silent server from one that has answered; and a server that turns the
// reconnection's login away for the client's version. Rooms are entered as
// the game tree's commands enter them (command 4 with the room id).
#include "LobbyDriver.h"
#include "PeerHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using lobbydriver::FindPage;
using lobbydriver::Installation;
using lobbydriver::kRoomPageWait;
using lobbydriver::Lobby;

const char kTableTitle[] = "Vesk斗地主";
const char kWaitTitle[] = "等  待";
const char kRoomTitle[] = "游戏房间";
const UINT kLobbyCommand = 6579;
// The middle pane's tab strip, and its menu command that closes the tab
// shown.
const int kStripId = 0xE900;
const WPARAM kCloseTabCommand = 32772;
const int kViewId = 10200, kFirstSeatId = 60000;

// The seat button of the room page's desk view (desks from 1, seats 0 to 2).
HWND SeatButton(HWND page, int desk, int seat) {
    return ::GetDlgItem(::GetDlgItem(page, kViewId), kFirstSeatId + 3 * (desk - 1) + seat);
}

// An empty seat shows its button; a taken one does not.
bool SeatFree(HWND page, int desk, int seat) {
    return ::IsWindowVisible(SeatButton(page, desk, seat)) != FALSE;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class LobbyOutage : public ::testing::Test {
protected:
    void SetUp() override { m_install.AddStandInClient(); }
    void TearDown() override {
        lobbydriver::CloseStandInClient();
        if (HasFailure() && m_server.id != 0 && !m_serverStopped) {
            try {
                std::printf("the lobby server's lines:\n");
                for (const std::string& line : m_host.Stop(m_server))
                    std::printf("  %s\n", line.c_str());
            } catch (const std::exception&) {
            }
        }
    }

    // The lobby server's arguments after the account and the game list.
    std::string ServerArgs(const std::string& arguments) const {
        return "lobby_server.py --user alice:secret --rooms " + arguments;
    }
    // The scripted server with these arguments, the lobby logged in as
    // alice (speaking packets or text) and its game tree filled.
    void Open(const std::string& arguments, bool packets = false) {
        m_server = m_host.Start(ServerArgs(arguments));
        m_install.UseServer(m_server.port, packets);
        m_lobby.reset(new Lobby(m_install));
        m_main = lobbydriver::LogIn(*m_lobby, "alice", "secret");
        ASSERT_TRUE(m_main);
        HWND tree = nullptr;
        ASSERT_TRUE(lobbydriver::WaitUntil(
            [&] {
                tree = lobbydriver::FindDescendant(m_main, "SysTreeView32", nullptr);
                return tree && ::SendMessageA(tree, TVM_GETCOUNT, 0, 0) > 0;
            },
            20000))
            << "the game tree";
    }
    // Rooms answered with their desks by the scripted game server's rooms.
    std::string RoomArgs(const std::string& more = "") {
        if (!m_game.id) m_game = m_host.Start("game_server.py --room");
        return "--enter *:desks:false --game-port " + std::to_string(m_game.port) + more;
    }
    void Command(WPARAM command, LPARAM value) {
        ::PostMessageA(m_main, kLobbyCommand, command, value);
    }
    // A room page other than old, once it shows.
    HWND NewRoomPage(HWND old, int ms = kRoomPageWait) {
        HWND page = nullptr;
        lobbydriver::WaitUntil(
            [&] {
                page = FindPage(m_main, kRoomTitle);
                return page && page != old;
            },
            ms);
        return page != old ? page : nullptr;
    }
    HWND EnterRoom(int room) {
        Command(4, room);
        return NewRoomPage(nullptr);
    }
    // Waits for the box the lobby shows when its server is lost.
    bool LobbyLost() {
        return lobbydriver::WaitUntil([&] { return m_lobby->Box("错误") != nullptr; }, 10000);
    }
    // The lobby server again on the port of the one that ended, refusing
    // every request that comes before a login's success.
    void Restart(int port, const std::string& arguments) {
        m_server = m_host.Start(
            ServerArgs("--strict-login --port " + std::to_string(port) + " " + arguments));
        ASSERT_EQ(m_server.port, port);
    }
    // Ends the lobby and the servers; the lobby server's lines.
    std::vector<std::string> Close() {
        if (m_lobby->Find("游戏大厅")) {
            ::PostMessageA(m_main, WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(m_lobby->Ended(20000));
        }
        m_serverStopped = true;
        if (m_game.id) m_host.Stop(m_game);
        return m_host.Stop(m_server);
    }

    testpeers::PeerHost m_host;
    testpeers::Peer m_server, m_game;
    bool m_serverStopped = false;
    Installation m_install;
    std::unique_ptr<Lobby> m_lobby;
    HWND m_main = nullptr;
};

} // namespace

// The room's game server is lost and the lobby waits to enter the room
// again; meanwhile the player chooses another room, takes a seat there and
// the card-game client starts. The waiting retry is over, so the tab strip
// guards the new room's tab again: closing it asks the player to leave the
// game first, and the page stays.
TEST_F(LobbyOutage, AnotherRoomDuringARetryWaitKeepsItsTabWhileTheGameRuns) {
    ASSERT_NO_FATAL_FAILURE(Open(RoomArgs()));
    HWND first = EnterRoom(101);
    ASSERT_TRUE(first);
    Command(3, 0);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(first); }, 10000));
    // Within the 2 s before the retry.
    Command(4, 103);
    HWND page = NewRoomPage(first);
    ASSERT_TRUE(page);
    // The page shows before its desk view has laid out its seats, and while
    // the box about the lost room (shown before the page came) holds the
    // main window.
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return SeatFree(page, 1, 2) && !m_lobby->Box("错误"); }, 15000));
    ::PostMessageA(SeatButton(page, 1, 2), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageA(SeatButton(page, 1, 2), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [] { return ::FindWindowA(nullptr, kTableTitle) != nullptr; }, 20000))
        << "the client did not start";

    HWND strip = ::GetDlgItem(::GetParent(page), kStripId);
    ASSERT_TRUE(strip);
    ASSERT_EQ(FindPage(m_main, kRoomTitle), page) << "the room page's tab is not the one shown";
    ::PostMessageA(strip, WM_COMMAND, kCloseTabCommand, 0);
    HWND box = nullptr;
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = m_lobby->Box("提示")) != nullptr; }, 10000))
        << "no question before the room's tab closed";
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "retry-then-other-room-tab.png");
    if (box) lobbydriver::Click(box, IDOK);
    EXPECT_FALSE(lobbydriver::WaitUntil([&] { return !::IsWindow(page); }, 2000))
        << "the room page closed while the game runs";

    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, Count(lines, "ENTER text id=alice room=101")) << "the retry still ran";
    EXPECT_EQ(1, Count(lines, "ENTER text id=alice room=103"));
}

// The lobby server is away; the room's game server is lost too, and the
// retry for that room (101) waits for the lobby's new login. Meanwhile the
// player chooses room 103. The server comes back and sends, before each
// room's desks, a late desk list of room 101: after the login only room
// 103 is asked for, and its page shows its own desks.
TEST_F(LobbyOutage, ARoomChosenDuringTheOutageIsTheOneEntered) {
    const std::string desks =
        " --room-desks 101=1/false/a.A.0.true.0 --room-desks 103=2/false/b.B.1.true.0";
    ASSERT_NO_FATAL_FAILURE(Open(RoomArgs(desks)));
    HWND first = EnterRoom(101);
    ASSERT_TRUE(first);
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return !SeatFree(first, 1, 0) && SeatFree(first, 2, 1); }, 10000))
        << "room 101's desks";
    const int port = m_server.port;
    const std::vector<std::string> before = m_host.Stop(m_server);
    ASSERT_TRUE(LobbyLost()) << "the lobby did not notice the server's end";
    Command(3, 0);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(first); }, 10000));
    // The retry asks for room 101 again: its waiting page.
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return FindPage(m_main, kWaitTitle); }, 15000))
        << "the retry did not come";
    Command(4, 103);
    ASSERT_NO_FATAL_FAILURE(Restart(port, RoomArgs(desks + " --desks-first 101")));
    HWND page = NewRoomPage(first, 60000);
    ASSERT_TRUE(page) << "no room after the new login";
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return SeatFree(page, 1, 0) && !SeatFree(page, 2, 1); }, 10000))
        << "the page does not show room 103's desks";
    lobbydriver::SaveShot(m_main, "outage-other-room.png");
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, Count(before, "ENTER text id=alice room=101"));
    EXPECT_EQ(0, Count(lines, "ENTER text id=alice room=101")) << "the left room was asked for";
    EXPECT_GE(Count(lines, "ENTER text id=alice room=103"), 1);
    EXPECT_EQ(1, Count(lines, "VALIDATE text id=alice ok"));
}

namespace {

// One run of the answer watch: the lobby asks for rooms one after another,
// each answered (or not) as the server's arguments say; the boxes the
// answers bring are dismissed; then the lobby either notices a silent
// server within the watch's wait or, past the wait, has raised no alarm
// (one case with the lobby's own 30 s, the others with 4 s).
struct WatchCase {
    const char* name;
    bool packets;
    const char* server;
    std::vector<int> rooms;
    // The boxes that answers bring, in order of the rooms (empty: none).
    std::vector<const char*> boxes;
    const char* answerWait; // "": the lobby's own (30 s)
    bool noticed;
    int watchMs;
};

const WatchCase kWatchCases[] = {
    // A room refused for money, then quiet past the lobby's own wait; the
    // waiting page asks again every 10 s and the server answers once.
    {"MoneyIsNotEnoughThenQuiet",
     false,
     "--enter 101:money:gbkhex=c7aeb2bbb9bb --enter-once",
     {101},
     {"提示信息"},
     "",
     false,
     42000},
    // A room refused by a kick that neither closes nor reconnects.
    {"AKickAnswersTheEntry",
     false,
     "--enter 101:kick:why --enter-once",
     {101},
     {"提示"},
     "4000",
     false,
     7000},
    // A room whose desk list comes as a packet that cannot be read.
    {"ADroppedAnswerPacketAnswersTheEntry",
     true,
     "--enter 101:broken: --enter-once",
     {101},
     {nullptr},
     "4000",
     false,
     7000},
    // A room entry that the server answers only with a pushed game list,
    // then silence: the list answers the room list, not the entry.
    {"APushedListDoesNotAnswerARoomEntry",
     false,
     "--mute-at RequestEnterRoom --mute-with gamelist",
     {101},
     {nullptr},
     "4000",
     true,
     8000},
};

void PrintTo(const WatchCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswerWatchRun : public LobbyOutage, public ::testing::WithParamInterface<WatchCase> {};

} // namespace

TEST_P(AnswerWatchRun, AlarmOnlyWhileAnAnswerIsOwed) {
    const WatchCase& c = GetParam();
    if (*c.answerWait) m_install.SetConfig("SYSTEM", "answerwait", c.answerWait);
    ASSERT_NO_FATAL_FAILURE(Open(c.server, c.packets));
    for (size_t i = 0; i < c.rooms.size(); ++i) {
        Command(4, c.rooms[i]);
        if (!c.boxes[i]) continue;
        HWND box = nullptr;
        ASSERT_TRUE(lobbydriver::WaitUntil(
            [&] { return (box = m_lobby->Box(c.boxes[i])) != nullptr; }, 10000))
            << "the answer for room " << c.rooms[i];
        // Not OK: the money box would open its web address.
        lobbydriver::Click(box, ::GetDlgItem(box, IDCANCEL) &&
                                        ::IsWindowVisible(::GetDlgItem(box, IDCANCEL))
                                    ? IDCANCEL
                                    : IDOK);
        ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(box); }, 5000));
    }
    const DWORD quiet = ::GetTickCount();
    const bool alarm =
        lobbydriver::WaitUntil([&] { return m_lobby->Box("错误") != nullptr; }, c.watchMs);
    EXPECT_EQ(c.noticed, alarm) << (c.noticed ? "the silence went unnoticed" : "a false alarm")
                                << " after " << (::GetTickCount() - quiet) << " ms";
    if (alarm) lobbydriver::SaveScreenShot(m_lobby->Windows(), "watch-pushed-list.png");
    const std::vector<std::string> lines = Close();
    const std::string form = c.packets ? "packet" : "text";
    if (c.noticed) {
        // The entry reached the server, which went silent with it.
        EXPECT_EQ(1, Count(lines, "RECV " + form + " RequestEnterRoom muted"));
    } else {
        for (int room : c.rooms)
            EXPECT_GE(Count(lines, "ENTER " + form + " id=alice room=" + std::to_string(room)), 1)
                << room;
        EXPECT_EQ(1, Count(lines, "VALIDATE " + form + " id=alice ok")) << "a new login";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerWatchRun, ::testing::ValuesIn(kWatchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) {
                             return std::string(info.param.name);
                         });

// The lobby server is lost and comes back saying that this client is too
// old: the reconnection's login ends as the first login's would, with the
// box that announces the update, the updater started and the lobby ended.
TEST_F(LobbyOutage, AReconnectionRefusedForTheVersionStartsTheUpdate) {
    m_install.AddUpdater();
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const int port = m_server.port;
    m_host.Stop(m_server);
    ASSERT_TRUE(LobbyLost()) << "the lobby did not notice the server's end";
    m_server = m_host.Start(ServerArgs("--low-version --port " + std::to_string(port)));
    ASSERT_EQ(m_server.port, port);
    HWND box = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = m_lobby->Box("提示")) != nullptr; }, 30000))
        << "no version box";
    lobbydriver::WaitUntil([] { return false; }, 500);
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "reconnect-low-version.png");
    lobbydriver::Click(box, IDOK);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !m_install.UpdaterRecord().empty(); }, 20000))
        << "the updater did not start";
    EXPECT_TRUE(m_lobby->Ended(20000)) << "the lobby goes on";
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, Count(lines, "SENT text LowClientVersion"));
}
