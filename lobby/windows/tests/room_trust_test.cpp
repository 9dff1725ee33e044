// Tovarin.exe under Wine and Xvfb with the scripted lobby server and the
// scripted game server's room service: the room connection speaks for its
// room alone, and a room that seats its players itself keeps its page when
// its room connection cannot be made.
#include "LobbyDriver.h"
#include "FolderTree.h"
#include "LobbyViews.h"
#include "PeerHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lobbydriver::FindDescendant;
using lobbydriver::FindPage;
using lobbydriver::kRoomPageWait;
using lobbyviews::AccountShown;
using lobbyviews::RemoteTree;

const char kTableTitle[] = "Vesk斗地主";
const char kRoomPageTitle[] = "游戏房间";
// Commands of the main window (message 6579): 4 enters a room, as a choice
// in the tree does.
const UINT kLobbyCommand = 6579;
const int kViewId = 10200, kFirstDeskId = 10000, kFirstSeatId = 60000;
const int kInputId = 1018, kSendId = 1019;
const char kChatUnavailable[] = "房间聊天不可用:无法连接到该房间的游戏服务器!";

int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, start.size(), start) == 0;
    }));
}

int CountIn(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A press on a button of the room page's desk view, as the mouse gives it.
void PressViewButton(HWND page, int id) {
    HWND button = ::GetDlgItem(::GetDlgItem(page, kViewId), id);
    ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// The lobby logged in as alice against the scripted lobby server, its rooms
// served by a scripted game server; the stand-in card-game client installed
// as qtz.exe. The parameter: the lobby speaks packets or text.
class RoomTrust : public ::testing::TestWithParam<bool> {
protected:
    bool Packets() const { return GetParam(); }
    const char* Form() const { return Packets() ? "packet" : "text"; }

    void SetUp() override {
        std::filesystem::copy_file(lobbydriver::TestProgram("lobby_qtz_stub.exe"),
                                   m_install.Folder() + "qtz.exe",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        EndClient();
        if (m_lobby) m_lobby->Kill();
        // A failure ended the test before its own look at the servers: what
        // they saw.
        if (!HasFailure()) return;
        for (testpeers::Peer* peer : {&m_server, &m_game}) {
            if (peer->id == 0) continue;
            try {
                for (const std::string& line : m_host.Stop(*peer))
                    std::printf("  %s\n", line.c_str());
            } catch (const std::exception&) {
                // The test had stopped it itself.
            }
        }
    }
    // The stand-in client ended, its window and its process (which holds
    // "VeskQTZ", the lobby's sign of a running game) gone.
    void EndClient() {
        if (HWND table = ::FindWindowA(nullptr, kTableTitle)) ::PostMessageA(table, WM_CLOSE, 0, 0);
        lobbydriver::WaitUntil(
            [] {
                HANDLE running = ::OpenSemaphoreA(SYNCHRONIZE, FALSE, "VeskQTZ");
                if (running) ::CloseHandle(running);
                return !running && !::FindWindowA(nullptr, kTableTitle);
            },
            10000);
    }
    // The lobby server with these arguments, the lobby logged in and its
    // tree filled; the tree's lines and the account shown are kept.
    void Open(const std::string& lobbyArguments) {
        m_server = m_host.Start("lobby_server.py --user alice:secret --rooms " + lobbyArguments);
        m_install.UseServer(m_server.port, Packets());
        m_lobby.reset(new lobbydriver::Lobby(m_install));
        m_main = lobbydriver::LogIn(*m_lobby, "alice", "secret");
        ASSERT_TRUE(m_main);
        HWND tree = nullptr;
        ASSERT_TRUE(lobbydriver::WaitUntil(
            [&] { return (tree = FindDescendant(m_main, "SysTreeView32", nullptr)); }, 20000));
        m_tree.reset(new RemoteTree(tree));
        ASSERT_TRUE(m_tree->Ready());
        ASSERT_TRUE(lobbydriver::WaitUntil(
            [&] { return m_tree->Find(Packets() ? "新手一房(3人)" : "新手一房(5人)"); }, 20000));
        m_treeLines = m_tree->Lines();
        m_left = ::GetParent(tree);
        m_account = AccountShown(m_left);
    }
    // Enters room 101 as a choice in the tree does; its page.
    HWND EnterRoom() {
        ::PostMessageA(m_main, kLobbyCommand, 4, 101);
        HWND page = nullptr;
        // The page shows while it is being made; it has its room once its
        // tab is added, which brings the right pane.
        lobbydriver::WaitUntil(
            [&] {
                HWND pane = lobbydriver::RightPane(m_main);
                page = FindPage(m_main, kRoomPageTitle);
                return page && pane && ::IsWindowVisible(pane);
            },
            kRoomPageWait);
        return page;
    }
    std::string Chat() const { return lobbyviews::RoomChat(m_main); }
    // The stand-in client's command line once it has started.
    std::string ClientLine() const {
        const std::string file = m_install.Folder() + "qtz-command-line.txt";
        lobbydriver::WaitUntil([&] { return !testfiles::ReadAll(file).empty(); }, 20000);
        return testfiles::ReadAll(file);
    }
    std::vector<HWND> Boxes(const char* caption) const {
        return lobbyviews::Boxes(*m_lobby, caption);
    }

    testpeers::PeerHost m_host;
    testpeers::Peer m_server, m_game;
    lobbydriver::Installation m_install;
    std::unique_ptr<lobbydriver::Lobby> m_lobby;
    HWND m_main = nullptr;
    HWND m_left = nullptr;
    std::unique_ptr<RemoteTree> m_tree;
    std::vector<std::string> m_treeLines;
    std::vector<std::vector<uint32_t>> m_account;
};

// The room's game server sends, on the room connection, what only the lobby
// server may send: a game list renaming the rooms, the player's money, a kick
// asking to reconnect, a start of the card-game client, a refused login and
// a kick asking to close (in the connection's form, packets where the message
// has a packet row). None of it counts: the lobby goes on with its tree, its
// money and its one login, starts no program, and the seat confirmation that
// comes after them on the same connection starts the client with the seat's
// line. Each case of the table is one form of the room connection; the first
// frame and the seat confirmation go in that form.
TEST_P(RoomTrust, TheRoomConnectionSpeaksForItsRoomAlone) {
    m_game = m_host.Start("game_server.py --room --room-foreign");
    ASSERT_NO_FATAL_FAILURE(
        Open("--enter *:desks:false --game-port " + std::to_string(m_game.port)));
    HWND page = EnterRoom();
    ASSERT_TRUE(page);
    PressViewButton(page, kFirstSeatId + 3 * 0 + 2);
    const std::vector<std::string> fields = Words(ClientLine());
    ASSERT_EQ(fields.size(), 11u) << ClientLine();
    EXPECT_EQ(fields[3], "101");
    EXPECT_EQ(fields[4].size(), 32u) << "the login's ticket, not the room server's";
    EXPECT_EQ(fields[9], "1");
    EXPECT_EQ(fields[10], "2");

    EXPECT_TRUE(::IsWindow(m_main)) << "the lobby goes on";
    EXPECT_EQ(FindPage(m_main, kRoomPageTitle), page) << "the room page stays";
    EXPECT_EQ(m_tree->Lines(), m_treeLines);
    EXPECT_TRUE(Boxes("错误").empty());
    EXPECT_TRUE(Boxes("提示").empty());
    // The account, shown again with the main page (the first tab of the
    // middle pane's strip, control 0xE900), the room page staying open.
    HWND strip = ::GetDlgItem(::GetParent(page), 0xE900);
    ASSERT_TRUE(strip);
    ::PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 13));
    ::PostMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(30, 13));
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return ::IsWindowVisible(m_left) != FALSE; }, 10000));
    EXPECT_EQ(AccountShown(m_left), m_account);
    lobbydriver::SaveShot(m_main, Packets() ? "room-foreign-packet.png" : "room-foreign.png");

    ::PostMessageA(m_main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(m_lobby->Ended(20000));
    const std::vector<std::string> lines = m_host.Stop(m_server);
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(1, CountStarting(lines, std::string("VALIDATE ") + Form() + " id=alice ok"))
        << "one login: the lobby connection was never dropped";
    EXPECT_EQ(1, CountStarting(gameLines, std::string("ROOM 1 FORM ") + Form()));
    for (const char* sent : {"GameList", "playerinfo", "ReadyToEnterRoom", "LoginFailed"})
        EXPECT_EQ(1, CountStarting(gameLines, std::string("ROOM 1 SENT ") + sent)) << sent;
    EXPECT_EQ(2, CountStarting(gameLines, "ROOM 1 SENT KickPlayer"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 RequestEnterDesk room=101 desk=1 seat=2 ok"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 SENT EnterDeskAK"));
}

INSTANTIATE_TEST_SUITE_P(Forms, RoomTrust, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Packets" : "Text";
                         });

class ServerSeatedRoom : public RoomTrust {};

// A room that seats its players itself ("DeskList" with auto-arrange on),
// whose game server refuses the room connection: the page stays (no retries,
// no box), the room chat says once that it is unavailable and why, a chat
// line is refused with the same words, and a desk press still enters through
// the lobby connection, whose answer starts the client.
TEST_P(ServerSeatedRoom, ARefusedRoomConnectionLeavesThePageAndTakesTheChat) {
    const testpeers::Peer refusing = m_host.Start("lobby_server.py --refuse");
    ASSERT_NO_FATAL_FAILURE(Open("--enter-each-once --enter 101:desks:true --enter 101:ready:TKT "
                                 "--game-port " +
                                 std::to_string(refusing.port)));
    HWND page = EnterRoom();
    ASSERT_TRUE(page);
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return CountIn(Chat(), kChatUnavailable) == 1; }, 20000))
        << Chat();
    // A room that picks seats would close its page now and retry after 2 s.
    EXPECT_FALSE(lobbydriver::WaitUntil(
        [&] { return FindPage(m_main, kRoomPageTitle) != page || !Boxes("错误").empty(); }, 5000));
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "room-chat-unavailable.png");

    HWND pane = lobbydriver::RightPane(m_main);
    ASSERT_TRUE(pane);
    lobbydriver::SetItemText(pane, kInputId, "hello");
    lobbydriver::Click(pane, kSendId);
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return CountIn(Chat(), kChatUnavailable) == 2; }, 10000))
        << Chat();

    ASSERT_TRUE(testfiles::ReadAll(m_install.Folder() + "qtz-command-line.txt").empty())
        << "nothing started before the press";
    PressViewButton(page, kFirstDeskId);
    EXPECT_EQ(ClientLine(),
              " 127.0.0.1 alice " + std::to_string(refusing.port) + " 101 TKT 0 0 0 1 0 0");
    EXPECT_EQ(FindPage(m_main, kRoomPageTitle), page);

    ::PostMessageA(m_main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EndClient();
    const std::vector<std::string> lines = m_host.Stop(m_server);
    m_host.Stop(refusing);
    // The room's entry, then the press (the waiting page's repeat, on a
    // slow machine, would add one before the press).
    EXPECT_LE(2, CountStarting(lines, std::string("ENTER ") + Form() + " id=alice room=101"));
}

INSTANTIATE_TEST_SUITE_P(Text, ServerSeatedRoom, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Text"; });

} // namespace
