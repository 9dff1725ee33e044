// The client's links beyond the game, driven from the lobby's stand-in:
// which windows hear its reports, the ways out of a game, and the system
// menu's move.
#include "LobbyStandIn.h"
#include "PeerHost.h"
#include "StandInPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DistDir() {
    return CLobbyStandIn::InstalledFolder();
}

std::vector<std::string> Fields(int port, const char* match = "0") {
    return {"127.0.0.1", "tester", std::to_string(port), "5", "ticket", "0", "0", "0", match,
            "1",         "0"};
}

int CountLines(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.compare(0, start.size(), start) == 0;
    return n;
}

struct LobbyLinkTest : ::testing::Test {
    testpeers::PeerHost host;
};

// Starts the client with its data in folder and waits until it is seated
// and laid out (its start button ready); the table window, or null.
HWND StartSeated(CLobbyStandIn& lobby, const std::string& folder, int port) {
    if (!lobby.StartClient(DistDir(), folder, Fields(port))) return nullptr;
    HWND table = lobby.WaitTable(30000);
    if (!table || !lobby.WaitFor([&] { return lobby.Ready(CStandInPlayer::kStart); }, 30000))
        return nullptr;
    return table;
}

bool SamePixels(const wintest::Image& a, const wintest::Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// A copy of the installation's data with one setting of "qtz\config.ini"
// changed (key=value replaced); the program stays in the build's folder.
std::string InstallationWith(const std::string& name, const std::string& from,
                             const std::string& to) {
    const std::string root = CLobbyStandIn::CopyInstallation(name);
    EXPECT_FALSE(root.empty());
    std::ifstream in(DistDir() + "\\qtz\\config.ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const size_t at = config.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) config.replace(at, from.size(), to);
    std::ofstream(root + "\\qtz\\config.ini", std::ios::binary) << config;
    return root;
}

// The lobby's scrolling notice moves across its strip tick after tick, not
// only when the whole table happens to be drawn again.
TEST_F(LobbyLinkTest, TheScrollingNoticeMovesBetweenTicks) {
    testpeers::Peer server = host.Start("game_server.py --game 3");
    {
        CLobbyStandIn lobby;
        // Seated, laid out, waiting for my start: nothing else moves.
        HWND table = StartSeated(lobby, DistDir(), server.port);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(lobby.SendNotice("欢迎来到斗地主 Welcome to the table", "0", 0, 5));
        RECT client;
        ::GetClientRect(table, &client);
        const int x0 = (client.right - 449) / 2;
        const RECT band{x0, 131, x0 + 249, 131 + 143};
        // Ten changes of the strip within three seconds (a step every 90 ms);
        // whole redraws of the table come far fewer.
        wintest::Image last = CLobbyStandIn::ClientShot(table, band);
        int changes = 0;
        std::vector<wintest::Image> moving;
        lobby.WaitFor(
            [&] {
                wintest::Image now = CLobbyStandIn::ClientShot(table, band);
                if (!SamePixels(now, last)) {
                    ++changes;
                    if (moving.size() < 2) moving.push_back(now);
                }
                last = now;
                return changes >= 10;
            },
            3000);
        EXPECT_GE(changes, 10);
        // Two pictures of the whole table, two ticks (50 ms) apart.
        const std::string out = wintest::OutputDir("qtz");
        EXPECT_TRUE(lobby.SaveShot(out + "notice-scrolling-1.png"));
        lobby.WaitFor([] { return false; }, 50);
        EXPECT_TRUE(lobby.SaveShot(out + "notice-scrolling-2.png"));

        // A chat notice for this room (the targets name the room "5", or
        // "0" for every room) is a line of the chat history; one for
        // another room is not.
        HWND chat = lobby.Panel() ? ::GetDlgItem(lobby.Panel(), 1097) : nullptr;
        ASSERT_NE(chat, nullptr);
        auto chatText = [&] {
            char text[4096] = "";
            DWORD_PTR got = 0;
            ::SendMessageTimeoutA(chat, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                                  SMTO_ABORTIFHUNG, 2000, &got);
            return std::string(text);
        };
        ASSERT_TRUE(lobby.SendNotice("别的房间的消息", "12,7", 1, 0));
        ASSERT_TRUE(lobby.SendNotice("本房间的消息", "3,5", 1, 0));
        ASSERT_TRUE(lobby.SendNotice("大家好", "0", 1, 0));
        EXPECT_TRUE(lobby.WaitFor(
            [&] {
                const std::string t = chatText();
                return t.find("本房间的消息") != std::string::npos &&
                       t.find("大家好") != std::string::npos;
            },
            3000))
            << chatText();
        EXPECT_EQ(chatText().find("别的房间的消息"), std::string::npos);

        // A room notice names the room in the status line at the top left,
        // whatever its targets.
        const RECT name{10, 0, 40, 100};
        const wintest::Image before = CLobbyStandIn::ClientShot(table, name);
        ASSERT_TRUE(lobby.SendNotice("冠军赛场", "12", 2, 0));
        EXPECT_TRUE(lobby.WaitFor(
            [&] { return !SamePixels(before, CLobbyStandIn::ClientShot(table, name)); }, 3000))
            << "the room name did not change";
        EXPECT_TRUE(lobby.SaveShot(out + "notice-room-name.png"));
    }
    host.Stop(server);
}

// Outside a match with the sound off, the button that switches it back on
// ("打开音效") shows once the table is laid out; the other one does not.
TEST_F(LobbyLinkTest, WithTheSoundOffTheSoundOnButtonShows) {
    const std::string folder = InstallationWith("soundoff", "soundon=1", "soundon=0");
    testpeers::Peer server = host.Start("game_server.py --game 3");
    {
        CLobbyStandIn lobby;
        // The start button shows only once the table is laid out and seated.
        ASSERT_NE(StartSeated(lobby, folder, server.port), nullptr);
        EXPECT_TRUE(lobby.Ready(1058));
        EXPECT_FALSE(lobby.Shown(1047));
        // Switching it on shows the other one and then hides this one: wait
        // for both, the pair turned, not for the first of the two steps.
        lobby.Click(1058);
        lobby.WaitFor([&] { return lobby.Ready(1047) && !lobby.Shown(1058); }, 5000);
        EXPECT_TRUE(lobby.Ready(1047));
        EXPECT_FALSE(lobby.Shown(1058));
    }
    host.Stop(server);
}

TEST_F(LobbyLinkTest, EveryLobbyWindowHearsTheReportsAndNoOtherTitle) {
    testpeers::Peer server = host.Start("game_server.py");
    {
        CLobbyStandIn first, second, longer("", "游戏大厅 (2)");
        ASSERT_TRUE(first.StartClient(DistDir(), DistDir(), Fields(server.port)));
        ASSERT_NE(first.WaitTable(30000), nullptr);
        EXPECT_TRUE(first.WaitFor(
            [&] { return !first.Reports().empty() && !second.Reports().empty(); }, 10000));
        ASSERT_FALSE(second.Reports().empty());
        EXPECT_EQ(first.Reports()[0].kind, 1u);
        EXPECT_EQ(second.Reports()[0].kind, 1u);
        EXPECT_EQ(second.Reports()[0].money, -1.0);
        first.WaitFor([] { return false; }, 500);
        EXPECT_TRUE(longer.Reports().empty());
    }
    host.Stop(server);
}

TEST_F(LobbyLinkTest, TheMenusMoveMinimisesACaptionDragMoves) {
    testpeers::Peer server = host.Start("game_server.py");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(), Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        // A drag started from the caption (SC_MOVE with HTCAPTION) is no minimise.
        ::PostMessageA(table, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        lobby.WaitFor([] { return false; }, 500);
        EXPECT_FALSE(::IsIconic(table));
        ::PostMessageA(table, WM_SYSCOMMAND, SC_MOVE, 0);
        EXPECT_TRUE(lobby.WaitFor([&] { return ::IsIconic(table) != FALSE; }, 5000));
        ::PostMessageA(table, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(lobby.WaitFor([&] { return !::IsIconic(table); }, 5000));
        // The minimise button.
        lobby.Click(1064);
        EXPECT_TRUE(lobby.WaitFor([&] { return ::IsIconic(table) != FALSE; }, 5000));
    }
    host.Stop(server);
}

// Escape during a game asks, then leaves at once; the Leave button in the same
// situation asks the server (Leaving) and goes when it answers.
TEST_F(LobbyLinkTest, EscapeInAGameQuitsTheLeaveButtonAsksTheServer) {
    struct Case {
        bool escape;
        int leavings;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.escape ? "escape" : "leave");
        testpeers::Peer server = host.Start("game_server.py --game 3");
        {
            CLobbyStandIn lobby;
            HWND table = StartSeated(lobby, DistDir(), server.port);
            ASSERT_NE(table, nullptr);
            lobby.Click(CStandInPlayer::kStart);
            // The game is under way once the sort button shows.
            ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Shown(CStandInPlayer::kSort); }, 30000));
            if (c.escape)
                wintest::PostKey(table, VK_ESCAPE);
            else
                lobby.Click(1001);
            HWND box = nullptr;
            ASSERT_TRUE(lobby.WaitFor([&] { return (box = lobby.Box(6)) != nullptr; }, 10000));
            lobby.Click(6, box);
            if (c.escape) {
                // Gone at once, money -1.0 reported.
                EXPECT_GE(lobby.WaitClientEnd(20000), 0);
                ASSERT_FALSE(lobby.Reports().empty());
                EXPECT_EQ(lobby.Reports().back().money, -1.0);
            } else {
                // Leaving is on its way; the server's answer decides.
                lobby.WaitFor([] { return false; }, 2000);
            }
        }
        const std::vector<std::string> lines = host.Stop(server);
        EXPECT_EQ(CountLines(lines, "RECV text Leaving"), c.leavings);
    }
}

// The windows the table owns stay in front of it on the screen: the panel
// when the table takes the foreground and when the table's question box
// comes and goes (the box hands the activation back to the table, which
// raises it), and the box itself while it asks.
TEST_F(LobbyLinkTest, TheOwnedWindowsShowOverTheTableOnTheScreen) {
    testpeers::Peer server = host.Start("game_server.py --game 3");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(), Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Ready(CStandInPlayer::kStart); }, 30000));
        EXPECT_TRUE(lobby.WaitFor([&] { return lobby.PanelOnScreen(); }, 3000));
        const std::string out = wintest::OutputDir("qtz");
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // The close button asks "您确定退出本桌游戏吗？"; No keeps the table.
            lobby.Click(1063);
            HWND box = nullptr;
            ASSERT_TRUE(lobby.WaitFor([&] { return (box = lobby.Box(7)) != nullptr; }, 10000));
            EXPECT_TRUE(lobby.WaitFor([&] { return lobby.OnScreen(box); }, 3000));
            if (round == 0) {
                lobby.WaitFor([] { return false; }, 600); // the box's face drawn
                lobby.SaveShot(out + "table-asks.png");
            }
            lobby.Click(7, box);
            ASSERT_TRUE(lobby.WaitFor([&] { return !::IsWindowVisible(box); }, 5000));
            EXPECT_TRUE(lobby.WaitFor([&] { return lobby.PanelOnScreen(); }, 3000));
        }
        lobby.SaveShot(out + "table-after-box.png");
        EXPECT_TRUE(lobby.ClientRunning());
    }
    host.Stop(server);
}

// Without the Flash player a match table cannot open its group pane: it goes
// on as a table without one, its desk drawn and its sound button shown.
TEST_F(LobbyLinkTest, AMatchTableWithoutTheFlashPlayerStillShowsItsDesk) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "qtz_noflash_" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(CLobbyStandIn::CopyFolder(DistDir(), folder, "Loomflash.dll"));
    testpeers::Peer server = host.Start("game_server.py");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(folder, folder, Fields(server.port, "1")));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(lobby.WaitFor([&] { return lobby.Shown(1047); }, 10000));
        EXPECT_EQ(lobby.GroupPane(), nullptr);
        EXPECT_TRUE(lobby.ClientRunning());
        // The desk's felt shows in the middle of the play area.
        lobby.WaitFor([] { return false; }, 1000);
        RECT r;
        ::GetClientRect(table, &r);
        const wintest::Image shot = lobby.Shot();
        const COLORREF middle = shot.At((r.right - 200) / 2, r.bottom / 3);
        EXPECT_GT(GetGValue(middle), GetRValue(middle) + 40);
    }
    host.Stop(server);
}

} // namespace
