// Tovarin.exe under Wine and Xvfb with the scripted lobby server and a
// stand-in card-game client: the game list becomes the game tree, a double
// click on a room group walks its rooms with "RequestEnterRoom" behind the
// waiting page, and "ReadyToEnterRoom" starts the client with its command
// line; the client's first status record closes the waiting page and brings
// it the room's path. Every test runs with the lobby speaking text and
// speaking packets, the server answering in the same form: rooms read from
// packets carry no group key, so each forms a group of its own.
#include "LobbyDriver.h"
#include "LobbyViews.h"
#include "PeerHost.h"
#include "RoadInput.h"
#include "TestFiles.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <exception>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lobbydriver::FindDescendant;
using lobbydriver::FindPage;
using lobbydriver::Installation;
using lobbydriver::kRoomPageWait;
using lobbydriver::Lobby;

const char kLoginTitle[] = "Tovarin";
const char kMainTitle[] = "游戏大厅";
const char kTableTitle[] = "Vesk斗地主";
const char kWaitTitle[] = "等  待";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

HWND LogIn(Lobby& lobby) {
    HWND login = lobby.WaitFor(kLoginTitle, 30000);
    if (!login) return nullptr;
    lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 30000);
    lobbydriver::SetItemText(login, 1001, "alice");
    lobbydriver::SetItemText(login, 1002, "secret");
    lobbydriver::Click(login, IDOK);
    return lobby.WaitFor(kMainTitle, 30000);
}

using lobbyviews::RemoteTree;

// The tree of the scripted game list: group 7 holds rooms 101 and 102, room
// 401 has no group key, the match room 201 sits in its own category, and the
// sibling game "扎金花" is left out.
const std::vector<std::string> kScriptedTree = {
    "斗地主",          "  新手场",        "    新手一房(5人)",
    "  普通场",        "    普通房(5人)", "  高手场",
    "    高手房(0人)", "  比赛场",        "    周赛房(4人,比赛中)",
};
// The same list read from packets: every room of the game in a group of its
// own (its room id), room 401 included.
const std::vector<std::string> kScriptedPacketTree = {
    "斗地主",          "  新手场",        "    新手一房(3人)",      "    新手二房(2人)",
    "  普通场",        "    普通房(5人)", "    无组房(1人)",        "  高手场",
    "    高手房(0人)", "  比赛场",        "    周赛房(4人,比赛中)",
};

// The parameter: the lobby speaks packets ([MsgType] "Type" 1) or text.
class RoomEntry : public ::testing::TestWithParam<bool> {
protected:
    bool Packets() const { return GetParam(); }
    const char* Form() const { return Packets() ? "packet" : "text"; }
    // The server's line for alice's request to enter the room.
    std::string Entered(int room) const {
        return std::string("ENTER ") + Form() + " id=alice room=" + std::to_string(room);
    }
    const std::vector<std::string>& ScriptedTree() const {
        return Packets() ? kScriptedPacketTree : kScriptedTree;
    }
    // The group of room 101: with room 102 in the text form, alone in packets.
    const char* FirstGroup() const { return Packets() ? "新手一房(3人)" : "新手一房(5人)"; }
    std::string Shot(const std::string& name) const {
        return Packets() ? name.substr(0, name.size() - 4) + "-packet.png" : name;
    }

    // What the lobby shows: its windows' titles, the tree's selection and
    // whether a waiting page exists.
    std::string Describe() const {
        std::string out = "windows:";
        for (HWND h : m_lobby->Windows())
            out += " [" + lobbydriver::TextOf(h) + (::IsWindowEnabled(h) ? "" : " disabled") + "]";
        HTREEITEM selected = m_tree->Next(nullptr, TVGN_CARET);
        out += "; selected: " + (selected ? m_tree->Text(selected) : std::string("none"));
        out += FindPage(m_main, kWaitTitle) ? "; waiting page" : "; no waiting page";
        return out;
    }

    void SetUp() override {
        // The stand-in client goes into this scratch installation only.
        std::filesystem::copy_file(lobbydriver::TestProgram("lobby_qtz_stub.exe"),
                                   m_install.Folder() + "qtz.exe",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        if (HWND table = ::FindWindowA(nullptr, kTableTitle)) ::PostMessageA(table, WM_CLOSE, 0, 0);
        lobbydriver::WaitUntil([] { return !::FindWindowA(nullptr, kTableTitle); }, 10000);
        // A failure ended the test before its own look at the lobby server:
        // what the server saw, to tell a lost request from a slow answer.
        if (HasFailure() && m_server.id != 0 && !m_serverStopped) {
            try {
                const std::vector<std::string> lines = m_host.Stop(m_server);
                std::printf("the lobby server's lines:\n");
                for (const std::string& line : lines)
                    std::printf("  %s\n", line.c_str());
            } catch (const std::exception&) {
                // The test had stopped it itself.
            }
        }
    }
    // The scripted server with these arguments, the lobby logged in as
    // alice, and its game tree showing the scripted game list (unless
    // pushes change it at once).
    void Open(const std::string& serverArguments, bool scriptedTree = true) {
        m_server = m_host.Start("lobby_server.py --user alice:secret --rooms " + serverArguments);
        m_install.UseServer(m_server.port, Packets());
        StartLobby(scriptedTree);
    }
    // A lobby of the installation, logged in, with its game tree.
    void StartLobby(bool scriptedTree = true) {
        m_lobby.reset(new Lobby(m_install));
        m_main = LogIn(*m_lobby);
        ASSERT_TRUE(m_main);
        HWND window = nullptr;
        ASSERT_TRUE(lobbydriver::WaitUntil(
            [&] { return (window = FindDescendant(m_main, "SysTreeView32", nullptr)); }, 20000));
        m_tree.reset(new RemoteTree(window));
        ASSERT_TRUE(m_tree->Ready());
        if (!scriptedTree) return;
        ASSERT_TRUE(
            lobbydriver::WaitUntil([&] { return m_tree->Lines() == ScriptedTree(); }, 20000))
            << ::testing::PrintToString(m_tree->Lines());
    }
    // Ends the lobby and the server; the server's lines.
    std::vector<std::string> Close() {
        ::PostMessageA(m_main, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(m_lobby->Ended(20000));
        m_serverStopped = true;
        return m_host.Stop(m_server);
    }

    testpeers::PeerHost m_host;
    testpeers::Peer m_server;
    bool m_serverStopped = false;
    Installation m_install;
    std::unique_ptr<Lobby> m_lobby;
    HWND m_main = nullptr;
    std::unique_ptr<RemoteTree> m_tree;
};

TEST_P(RoomEntry, GroupDoubleClickStartsTheClientWithTheTicket) {
    ASSERT_NO_FATAL_FAILURE(Open("--enter-delay 1500 --enter 101:ready:TKT"));
    HWND main = m_main;
    RemoteTree& tree = *m_tree;
    lobbydriver::WaitUntil([] { return false; }, 800);
    lobbydriver::SaveShot(main, Shot("game-tree.png").c_str());

    HTREEITEM group = tree.Find(FirstGroup());
    ASSERT_TRUE(group);
    tree.DoubleClick(group);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return FindPage(main, kWaitTitle); }, 10000));
    lobbydriver::SaveShot(main, Shot("waiting-page.png").c_str());

    const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return std::filesystem::exists(lineFile); }, 20000));
    lobbydriver::WaitUntil([&] { return !ReadFile(lineFile).empty(); }, 5000);
    const std::string line = ReadFile(lineFile);
    EXPECT_EQ(line, " 127.0.0.1 alice 9001 101 TKT 0 0 0 1 0 0");
    const char* output = std::getenv("VESK_TEST_OUTPUT");
    if (output) {
        std::filesystem::create_directories(std::string(output) + "/lobby");
        const char* name = Packets() ? "qtz-command-line-packet.txt" : "qtz-command-line.txt";
        std::ofstream(std::string(output) + "/lobby/" + name, std::ios::binary) << line;
    }

    // The client's first record: the waiting page goes, the path comes.
    const std::string notices = m_install.Folder() + "qtz-notices.txt";
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return ReadFile(notices) == "2|0|斗地主\\新手场\\新手一房\n"; }, 20000))
        << ReadFile(notices);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(main, kWaitTitle); }, 10000));

    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(101)));
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), Entered(102)));
    EXPECT_EQ(1,
              std::count(lines.begin(), lines.end(), std::string("SENT ") + Form() + " GameList"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(),
                            std::string("SENT ") + Form() + " ReadyToEnterRoom"));
}

TEST_P(RoomEntry, RefusedRoomsAreWalkedAndTheLastReasonShown) {
    ASSERT_NO_FATAL_FAILURE(
        Open("--enter 101:fail:full --enter 102:fail:gbkhex=" + lobbydriver::Hex("房间已满")));
    HWND main = m_main;
    RemoteTree& tree = *m_tree;
    HTREEITEM group = tree.Find(FirstGroup());
    ASSERT_TRUE(group);
    tree.DoubleClick(group);

    HWND box = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = m_lobby->Box("失败")) != nullptr; }, 20000));
    // The box is asked for before the waiting page is closed, and each goes
    // through the lobby's queue: the page goes as the box comes up.
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(main, kWaitTitle); }, 5000));
    lobbydriver::SaveScreenShot(m_lobby->Windows(), Shot("room-refused.png").c_str());
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    const std::vector<std::string> lines = Close();
    const auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
    ASSERT_NE(at(Entered(101)), lines.end());
    if (Packets()) {
        // Room 101 is its group's only room.
        EXPECT_EQ(at(Entered(102)), lines.end());
        return;
    }
    ASSERT_NE(at(Entered(102)), lines.end());
    EXPECT_LT(at(Entered(101)), at(Entered(102)));
}

// A closed room: the text names its own refusal, shown without asking the
// server; a room read from a packet carries none, so the server's refusal
// answers for it.
TEST_P(RoomEntry, ClosedRoomIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Open("--enter 301:fail:gbkhex=" + lobbydriver::Hex("维护")));
    HTREEITEM group = m_tree->Find("高手房(0人)");
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    const std::string caption = Packets() ? "失败" : "提示信息";
    HWND box = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return (box = m_lobby->Box(caption.c_str())) != nullptr; }, 20000));
    lobbydriver::SaveScreenShot(m_lobby->Windows(), Shot("room-closed.png").c_str());
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(Packets() ? 1 : 0, std::count(lines.begin(), lines.end(), Entered(301)));
}

// The list replies change the tree in place: counts, a new group sorted
// into its category, a group whose last room goes.
TEST_P(RoomEntry, ListRepliesChangeTheTree) {
    ASSERT_NO_FATAL_FAILURE(Open("--push pause:1500 --push count:101|10 --push "
                                 "addroom:105|gbkhex=" +
                                     lobbydriver::Hex("新房") +
                                     "|127.0.0.1|9001|false|1|0|2|1||1|11 --push removeroom:301"
                                     " --push count:105|4",
                                 false));
    // In packets the new room names no game: it joins the card game, in a
    // group of its own sorted after room 103's.
    const std::vector<std::string> changed =
        Packets() ? std::vector<std::string>{"斗地主",
                                             "  新手场",
                                             "    新手一房(10人)",
                                             "    新手二房(2人)",
                                             "  普通场",
                                             "    普通房(5人)",
                                             "    新房(4人)",
                                             "    无组房(1人)",
                                             "  高手场",
                                             "  比赛场",
                                             "    周赛房(4人,比赛中)"}
                  : std::vector<std::string>{"斗地主",   "  新手场",      "    新手一房(12人)",
                                             "  普通场", "    新房(4人)", "    普通房(5人)",
                                             "  高手场", "  比赛场",      "    周赛房(4人,比赛中)"};
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_tree->Lines() == changed; }, 20000))
        << ::testing::PrintToString(m_tree->Lines());
    lobbydriver::SaveShot(m_main, Shot("tree-changed.png").c_str());
    // The new room is entered like any other.
    HTREEITEM added = m_tree->Find("新房(4人)");
    ASSERT_TRUE(added);
    m_tree->DoubleClick(added);
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return FindPage(m_main, kWaitTitle) != nullptr; }, 10000))
        << Describe();
    const std::vector<std::string> lines = Close();
    const auto sent = [&](const char* name) {
        return std::count(lines.begin(), lines.end(), std::string("SENT ") + Form() + " " + name);
    };
    EXPECT_EQ(1, sent("AddRoom"));
    EXPECT_EQ(1, sent("RemoveRoom"));
    EXPECT_EQ(2, sent("PlayerCount"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(105)));
}

// Rooms whose ids lie beyond the tree's group range each show as a group of
// their own beside the rooms of small ids: in packets, which carry no group
// key, as in the text, whose group keys differ.
TEST_P(RoomEntry, RoomsOfAnyIdShowInGroupsOfTheirOwn) {
    const char* const ids[] = {"1", "59999", "60000", "119999"};
    std::string pushes = "--push pause:1500";
    std::vector<std::string> captions;
    int count = 1;
    for (const char* id : ids) {
        pushes += std::string(" --push addroom:") + id + "|R" + id + "|127.0.0.1|9001|false|" +
                  std::to_string(count) + "|0|2|1||1|" + std::to_string(30 + count);
        captions.push_back("    R" + std::string(id) + "(" + std::to_string(count) + "人)");
        ++count;
    }
    ASSERT_NO_FATAL_FAILURE(Open(pushes, false));
    std::vector<std::string> lines;
    const auto allShown = [&] {
        lines = m_tree->Lines();
        for (const std::string& caption : captions)
            if (std::count(lines.begin(), lines.end(), caption) != 1) return false;
        return true;
    };
    EXPECT_TRUE(lobbydriver::WaitUntil(allShown, 20000)) << ::testing::PrintToString(lines);
    lobbydriver::SaveShot(m_main, Shot("tree-room-ids.png").c_str());
    const std::vector<std::string> served = Close();
    EXPECT_EQ(4,
              std::count(served.begin(), served.end(), std::string("SENT ") + Form() + " AddRoom"));
}

// A ticket that is not one word would shift the client's later fields: no
// client starts, a box says so.
TEST_P(RoomEntry, TicketThatIsNoWordStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open("--enter 101:ready:gbkhex=" + lobbydriver::Hex("T K")));
    HTREEITEM group = m_tree->Find(FirstGroup());
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    HWND box = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = m_lobby->Box("提示")) != nullptr; }, 20000));
    EXPECT_FALSE(std::filesystem::exists(m_install.Folder() + "qtz-command-line.txt"));
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(101)));
}

// Without the category file the tree keeps the first game node only and a
// box asks for a new download.
TEST_P(RoomEntry, MissingCategoryFileIsReported) {
    std::filesystem::remove(m_install.Folder() + "QTZRoomTree.ini");
    ASSERT_NO_FATAL_FAILURE(Open("", false));
    HWND box = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = m_lobby->Find("错误")) != nullptr; }, 20000));
    EXPECT_EQ("找不到QTZRoomTree.ini,请重新下载客户端!",
              lobbydriver::CaptionOf(::GetDlgItem(box, 0xFFFF)));
    EXPECT_EQ(m_tree->Lines(), std::vector<std::string>{"斗地主"});
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    Close();
}

} // namespace

namespace {

HWND FindRoomPage(HWND main) {
    return FindPage(main, "游戏房间");
}

// A room that answers with its desks opens the room page and ends the walk
// over its group: a later group is walked again.
TEST_P(RoomEntry, DeskListOpensTheRoomPageAndEndsTheWalk) {
    // The room page connects to the room's game server: one that answers.
    const testpeers::Peer game = m_host.Start("game_server.py --room");
    // The second group's room refuses once the test has seen its waiting
    // page: on a busy machine the page can come later than a fixed delay.
    ASSERT_NO_FATAL_FAILURE(Open("--enter-delay 1500 --enter 101:desks:true --enter 103:fail:full"
                                 " --enter-await 103 --game-port " +
                                 std::to_string(game.port)));
    HTREEITEM group = m_tree->Find(FirstGroup());
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return FindRoomPage(m_main); }, kRoomPageWait))
        << Describe();
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(m_main, kWaitTitle); }, 10000))
        << "the waiting page closes";
    lobbydriver::WaitUntil([] { return false; }, 800);
    lobbydriver::SaveShot(m_main, Shot("room-page-titled.png").c_str());

    HTREEITEM other = m_tree->Find("普通房(5人)");
    ASSERT_TRUE(other);
    m_tree->DoubleClick(other);
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return FindPage(m_main, kWaitTitle) != nullptr; }, 10000))
        << Describe();
    m_host.Tell(m_server, "refuse");
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(m_main, kWaitTitle); }, 15000))
        << "the refusal ends the walk: " << Describe();
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(101)));
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), Entered(102)))
        << "the desks answered: the walk does not go on";
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(103)))
        << "the next group is walked";
    EXPECT_EQ(1,
              std::count(lines.begin(), lines.end(), std::string("SENT ") + Form() + " DeskList"));
}

INSTANTIATE_TEST_SUITE_P(Forms, RoomEntry, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Packets" : "Text";
                         });

// Tests of the lobby as a whole that speak the text form only.
class LobbyProgram : public RoomEntry {};

using lobbyviews::AccountShown;
using lobbyviews::Drawn;

// The lobby server ends (its system closes the connection in order) while
// the main window shows a room page: the lobby says it lost the server,
// tries again every ten seconds, and once a server answers on the same port
// again it logs in again, says so and shows that server's game tree. The
// player loses nothing: the room page stays open and seats through the new
// connection, and the account shows the same values.
TEST_P(LobbyProgram, ALostServerIsNoticedAndRejoinedWhenItComesBack) {
    const testpeers::Peer game = m_host.Start("game_server.py --room");
    const std::string rooms = " --enter 101:desks:true --game-port " + std::to_string(game.port);
    ASSERT_NO_FATAL_FAILURE(Open(rooms));
    HWND left = ::GetParent(FindDescendant(m_main, "SysTreeView32", nullptr));
    ASSERT_TRUE(left);
    const std::vector<std::vector<uint32_t>> account = AccountShown(left);
    ASSERT_EQ(5u, account.size());
    EXPECT_TRUE(Drawn(account[0]) && Drawn(account[1])) << "money and name are shown";
    HTREEITEM group = m_tree->Find(FirstGroup());
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    HWND page = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (page = FindRoomPage(m_main)); }, kRoomPageWait));
    const int port = m_server.port;
    const std::vector<std::string> first = m_host.Stop(m_server);
    EXPECT_EQ(1, std::count(first.begin(), first.end(), "RECV text RequestRoomList"));
    EXPECT_EQ(1, std::count(first.begin(), first.end(), Entered(101)));

    // Noticed at the next look of the lobby's 50 ms pump, which may still be
    // busy with the new room page: on a loaded machine that takes seconds.
    HWND lost = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return (lost = m_lobby->Box("错误")) != nullptr; },
                                       kRoomPageWait))
        << "the lobby did not notice the server's close";
    lobbydriver::SaveScreenShot({m_main, lost}, "server-lost.png");

    // The same port again, with a different count for one room.
    m_server = m_host.Start("lobby_server.py --user alice:secret --rooms --port " +
                            std::to_string(port) + " --push count:101|9" + rooms);
    ASSERT_EQ(m_server.port, port);
    HWND back = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (back = m_lobby->Box("提示")) != nullptr; }, 30000))
        << "no reconnection";
    std::vector<std::string> fresh = kScriptedTree;
    fresh[2] = "    新手一房(11人)"; // 9 in room 101, 2 in room 102
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_tree->Lines() == fresh; }, 20000))
        << ::testing::PrintToString(m_tree->Lines());
    EXPECT_TRUE(::IsWindow(m_main));

    // The new tree's selection brings the main page to the front; the room
    // page is still open behind its tab. Choosing the room again shows it
    // (nothing is asked), and its quick seat asks the new connection: the
    // room's desks answer, no second page opens.
    EXPECT_TRUE(::IsWindow(page));
    ::PostMessageA(m_main, 6579, 4, 101);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return FindRoomPage(m_main) == page; }, 10000))
        << "the room page is gone";
    lobbydriver::Click(page, 10201);
    EXPECT_FALSE(lobbydriver::WaitUntil([&] { return FindRoomPage(m_main) != page; }, 2000))
        << "the room page is replaced";
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "server-back-room.png");

    // Leaving the room brings the left pane back with the same account.
    lobbydriver::Click(page, 10202);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(page) && ::IsWindowVisible(left); },
                                       10000));
    EXPECT_EQ(AccountShown(left), account);
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "server-back.png");

    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "VALIDATE text id=alice ok"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "RECV text RequestRoomList"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(101)))
        << "the quick seat goes out on the new connection";
    m_host.Stop(game);
}

} // namespace

namespace {

// Pixels of a picture of the installation's skin, read with GDI+.
class SkinPicture {
public:
    SkinPicture(const Installation& install, const char* section, const char* key) {
        static ULONG_PTR token = [] {
            ULONG_PTR t = 0;
            Gdiplus::GdiplusStartupInput input;
            Gdiplus::GdiplusStartup(&t, &input, nullptr);
            return t;
        }();
        (void)token;
        const std::string folder = install.Folder() + "Skin\\Style1\\";
        char name[MAX_PATH] = "";
        ::GetPrivateProfileStringA(section, key, "", name, sizeof(name),
                                   (folder + "Skin.ini").c_str());
        const std::string path = folder + name;
        wchar_t wide[MAX_PATH] = L"";
        ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        m_bitmap.reset(Gdiplus::Bitmap::FromFile(wide));
    }
    bool Loaded() const {
        return m_bitmap && m_bitmap->GetLastStatus() == Gdiplus::Ok && m_bitmap->GetWidth() > 0;
    }
    COLORREF At(int x, int y) const {
        Gdiplus::Color c;
        m_bitmap->GetPixel(x, y, &c);
        return RGB(c.GetR(), c.GetG(), c.GetB());
    }

private:
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};

RECT ScreenRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

COLORREF ScreenPixel(int x, int y) {
    const wintest::Image image = wintest::CaptureScreen(RECT{x, y, x + 1, y + 1});
    return image.width ? image.At(0, 0) : CLR_INVALID;
}

bool Shown(HWND window) {
    return window && ::IsWindowVisible(window);
}

// The lobby as its own start-up wires it: the skin reaches the tab strip,
// the player list's header and the top bar's buttons; the room page puts
// the right pane's arrows in and out of use; a status record renews the
// account's optional value; a lost game server with the client still
// running closes the room page and enters the room again.
TEST_P(LobbyProgram, TheProgramsOwnStartWiresSkinPanesAccountAndLostServer) {
    // The room page connects to the room's game server: one that answers.
    const testpeers::Peer game = m_host.Start("game_server.py --room");
    // A room whose seats the player picks: its page goes with its game
    // server (a room that seats its players itself keeps it).
    ASSERT_NO_FATAL_FAILURE(
        Open("--enter 101:desks:false --game-port " + std::to_string(game.port)));
    // The left pane (the tree's parent), while it shows.
    HWND left = ::GetParent(FindDescendant(m_main, "SysTreeView32", nullptr));
    ASSERT_TRUE(left);
    HTREEITEM group = m_tree->Find("新手一房(5人)");
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    HWND page = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (page = FindRoomPage(m_main)); }, kRoomPageWait));
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(m_main, kWaitTitle); }, 10000));

    // The tab strip (control 0xE900 of the middle pane) shows the skin's
    // tab background right of its tabs.
    HWND mid = ::GetParent(page);
    HWND strip = ::GetDlgItem(mid, 0xE900);
    ASSERT_TRUE(strip);
    const SkinPicture tabBack(m_install, "TabCtrl", "tab_bk");
    ASSERT_TRUE(tabBack.Loaded());
    // The header of the player list in the right pane shows the skin's
    // list top.
    // The right pane lays its list out after the page has come.
    HWND header = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return (header = FindDescendant(m_main, "SysHeader32", nullptr)) != nullptr; },
        10000));
    const SkinPicture listTop(m_install, "bk", "list_top");
    ASSERT_TRUE(listTop.Loaded());
    // A top-bar button's transparent corner shows the bar's background, as
    // the bar shows it in the gap before the button.
    HWND bbs = FindDescendant(m_main, "Button", "论  坛");
    ASSERT_TRUE(bbs);
    // Each look reads the places again: the panes settle after the page came.
    RECT stripAt = ScreenRect(strip), headerAt = ScreenRect(header), bbsAt = ScreenRect(bbs);
    auto skinShown = [&] {
        stripAt = ScreenRect(strip);
        headerAt = ScreenRect(header);
        bbsAt = ScreenRect(bbs);
        for (int y : {2, 12, 25})
            if (ScreenPixel(stripAt.right - 20, stripAt.top + y) != tabBack.At(15, y)) return false;
        return ScreenPixel(headerAt.left + 14, headerAt.top + 2) == listTop.At(14, 2) &&
               ScreenPixel(bbsAt.left, bbsAt.top) == ScreenPixel(bbsAt.left - 2, bbsAt.top);
    };
    EXPECT_TRUE(lobbydriver::WaitUntil(skinShown, 5000))
        << std::hex << ScreenPixel(stripAt.right - 20, stripAt.top + 2) << " " << tabBack.At(15, 2)
        << " " << ScreenPixel(headerAt.left + 14, headerAt.top + 2) << " " << listTop.At(14, 2)
        << " " << ScreenPixel(bbsAt.left, bbsAt.top) << " "
        << ScreenPixel(bbsAt.left - 2, bbsAt.top);

    // The mouse over the button shows its hover look; leaving ends it.
    const POINT centre{(bbsAt.left + bbsAt.right) / 2, (bbsAt.top + bbsAt.bottom) / 2};
    const COLORREF normal = ScreenPixel(centre.x, centre.y + 8);
    roadinput::MoveTo(POINT{centre.x, bbsAt.bottom + 200});
    roadinput::MoveTo(centre);
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return ScreenPixel(centre.x, centre.y + 8) != normal; }, 5000))
        << "the hover look";
    lobbydriver::SaveShot(m_main, "wiring-hover.png");
    roadinput::MoveTo(POINT{centre.x, bbsAt.bottom + 200});
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            return ScreenPixel(centre.x, centre.y + 8) == normal &&
                   ScreenPixel(bbsAt.left, bbsAt.top) == ScreenPixel(bbsAt.left - 2, bbsAt.top);
        },
        5000))
        << "the hover look is gone";

    // The room page's tab: the right pane with its hide arrow (1019).
    HWND right = ::GetParent(::GetParent(header));
    EXPECT_TRUE(Shown(right));
    EXPECT_TRUE(Shown(::GetDlgItem(mid, 1019)));
    EXPECT_FALSE(Shown(::GetDlgItem(mid, 1017)));
    lobbydriver::SaveShot(m_main, "wiring-room-page.png");
    // The main page's tab (the first): the right pane goes, its show arrow
    // (1017) comes; the left pane is back.
    ::PostMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 14));
    ::PostMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(30, 14));
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            return !Shown(right) && Shown(::GetDlgItem(mid, 1017)) &&
                   !Shown(::GetDlgItem(mid, 1019)) && Shown(left);
        },
        5000));

    // A status record of the table for this user with a second amount:
    // the account's optional value (position 9) shows it, position 8 stays.
    RECT leftAt{};
    // The pane painted to its end before it is read.
    auto settle = [&] {
        ::RedrawWindow(left, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        leftAt = ScreenRect(left);
    };
    settle();
    auto area = [&](int l, int t, int r, int b) {
        return wintest::CaptureScreen(
                   RECT{leftAt.left + l, leftAt.top + t, leftAt.left + r, leftAt.top + b})
            .pixels;
    };
    // Read once two readings agree (the pane has settled).
    auto steady = [&](int l, int t, int r, int b) {
        std::vector<uint32_t> last;
        lobbydriver::WaitUntil(
            [&] {
                settle();
                std::vector<uint32_t> now = area(l, t, r, b);
                const bool same = now == last;
                last = now;
                return same;
            },
            5000);
        return last;
    };
    const std::vector<uint32_t> eighth = steady(156, 63, 239, 76), ninth = steady(156, 79, 239, 97);
    HWND table = ::CreateWindowExA(0, "STATIC", kTableTitle, WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_TRUE(table);
    unsigned char record[272] = {};
    std::strcpy(reinterpret_cast<char*>(record), "alice");
    const double money = 0, second = 12.5;
    std::memcpy(record + 256, &money, 8);
    std::memcpy(record + 264, &second, 8);
    COPYDATASTRUCT data{2, sizeof(record), record};
    ::SendMessageA(m_main, WM_COPYDATA, reinterpret_cast<WPARAM>(table),
                   reinterpret_cast<LPARAM>(&data));
    ::DestroyWindow(table);
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            settle();
            return area(156, 79, 239, 97) != ninth;
        },
        5000))
        << "position 9 shows the second amount";
    EXPECT_EQ(steady(156, 63, 239, 76), eighth) << "position 8 stays";
    lobbydriver::SaveShot(m_main, "wiring-account.png");

    // The game server is lost while the client runs: the room page closes
    // and the room is entered again, which opens a new page.
    HANDLE client = ::CreateSemaphoreA(nullptr, 1, 1, "VeskQTZ");
    ASSERT_TRUE(client);
    ::PostMessageA(m_main, 6579, 3, 0);
    HWND again = nullptr;
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            again = FindRoomPage(m_main);
            return !::IsWindow(page) && again && again != page;
        },
        kRoomPageWait))
        << "a new room page";
    lobbydriver::WaitUntil([] { return false; }, 800);
    lobbydriver::SaveShot(m_main, "wiring-room-again.png");
    ::CloseHandle(client);

    // The room is left: no arrow can bring its pane back.
    ::PostMessageA(m_main, 6579, 0, 0);
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            return !FindRoomPage(m_main) && !Shown(::GetDlgItem(mid, 1017)) &&
                   !Shown(::GetDlgItem(mid, 1019)) && !Shown(right);
        },
        10000));
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "ENTER text id=alice room=101"));
}

// A server that keeps the connection open and stops answering after the
// login: the lobby owes nothing while idle, but its room list goes
// unanswered, so after the answer wait (4 s here) it counts the server as
// lost, logs in again on a new connection and shows the tree that this one
// sends. The new connection answers the room list slowly but within the
// wait, which raises no alarm, and nor does the quiet that follows. Then
// that connection leaves a room entry unanswered: lost again, and once the
// lobby is back the room entry goes on there.
TEST_P(LobbyProgram, ASilentServerIsNoticedAndTheLobbyLogsInAgain) {
    const DWORD wait = 4000;
    m_install.SetConfig("SYSTEM", "answerwait", std::to_string(wait).c_str());
    // The room list is asked for after the lobby starts, and on a busy
    // machine long before its main window is ready: the alarm may come no
    // sooner than the wait after the start.
    const DWORD started = ::GetTickCount();
    ASSERT_NO_FATAL_FAILURE(Open("--mute-at RequestRoomList --mute-at RequestEnterRoom "
                                 "--list-delay 2500 --enter *:fail:full",
                                 false));
    HWND lost = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return (lost = m_lobby->Box("错误")) != nullptr; },
                                       wait + 4000))
        << "the lobby did not notice the silence";
    EXPECT_GE(::GetTickCount() - started, wait) << "noticed before the wait was over";
    lobbydriver::SaveScreenShot({m_main, lost}, "server-silent.png");

    HWND back = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (back = m_lobby->Box("提示")) != nullptr; }, 15000))
        << "no reconnection";
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_tree->Lines() == ScriptedTree(); }, 10000))
        << ::testing::PrintToString(m_tree->Lines());
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "server-silent-back.png");
    // Idle for longer than the wait: no second alarm.
    auto newAlarm = [&] {
        HWND box = m_lobby->Box("错误");
        return box && box != lost;
    };
    EXPECT_FALSE(lobbydriver::WaitUntil(newAlarm, wait + 1500)) << "a false alarm";

    // A room group's entry that the server leaves unanswered.
    HTREEITEM group = m_tree->Find(FirstGroup());
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return FindPage(m_main, kWaitTitle); }, 10000));
    ASSERT_TRUE(lobbydriver::WaitUntil(newAlarm, wait + 4000))
        << "the lobby did not notice the unanswered room entry";
    // Back on a new connection, the waiting page asks for the room again
    // (every ten seconds) and the walk goes on: both rooms refuse.
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_lobby->Box("失败") != nullptr; }, 25000))
        << "the room entry is not asked again";
    // The box is asked for just before the waiting page is closed.
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !FindPage(m_main, kWaitTitle); }, 5000));

    const std::vector<std::string> lines = Close();
    EXPECT_EQ(3, std::count(lines.begin(), lines.end(), "VALIDATE text id=alice ok"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "RECV text RequestRoomList muted"));
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "RECV text RequestRoomList"));
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "SENT text GameList"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "RECV text RequestEnterRoom muted"));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(101)));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), Entered(102)));
}

// The game's picture in the tree without its client (2 with it).
const int kGameMissing = 1;

// The client download through the lobby program, built with the tests'
// update key (which signs the served archives) and copied over the scratch
// installation's Tovarin.exe; no client is installed.
class LobbyDownload : public RoomEntry {
protected:
    void SetUp() override {
        RoomEntry::SetUp();
        std::filesystem::remove(Folder() / "qtz.exe");
        std::filesystem::copy_file(lobbydriver::TestProgram("lobby_tovarin_testkey.exe"),
                                   Folder() / "Tovarin.exe",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path Folder() const { return m_install.Folder(); }
    // The update service for the file, named in the updater's settings.
    testpeers::Peer ServeUpdate(const char* file) {
        const testpeers::Peer update = m_host.Start(std::string("update_server.py --file ") + file);
        ::WritePrivateProfileStringA("system", "system",
                                     ("<config><value ip=\"127.0.0.1\" port=\"" +
                                      std::to_string(update.port) + "\" comport=\"1\"/></config>")
                                         .c_str(),
                                     (Folder() / "Updater" / "config.ini").string().c_str());
        return update;
    }
    // The game node shows no client; a double click offers the download,
    // which is answered with button (null when no offer came).
    HWND OpenGameAndAnswer(int button) {
        HTREEITEM game = m_tree->Find("斗地主");
        if (!game) return nullptr;
        EXPECT_EQ(m_tree->Image(game), kGameMissing) << "the client counts as installed";
        m_tree->DoubleClick(game);
        HWND offer = nullptr;
        lobbydriver::WaitUntil([&] { return (offer = m_lobby->Box("提示")) != nullptr; }, 20000);
        if (offer) lobbydriver::Click(offer, button);
        return offer;
    }
    // Entries of the archive have landed, wherever the lobby unpacks them.
    bool WaitForUnpacking() {
        return lobbydriver::WaitUntil(
            [&] {
                return std::filesystem::exists(Folder() / "~update" / "many" / "0100.txt") ||
                       std::filesystem::exists(Folder() / "many" / "0100.txt");
            },
            60000);
    }
    DWORD LobbyProcess() const {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(m_main, &pid);
        return pid;
    }
};

// The lobby ended (its process killed) while the downloaded client archive
// is being unpacked: started again, it does not count the client as
// installed, and opening the game offers the download again. The archive's
// first entry is "qtz.exe".
TEST_P(LobbyDownload, ALobbyEndedWhileTheClientIsUnpackedOffersItAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const testpeers::Peer update = ServeUpdate("many.zip");
    ASSERT_TRUE(OpenGameAndAnswer(IDOK));
    ASSERT_TRUE(WaitForUnpacking()) << "the unpacking did not start";
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, LobbyProcess());
    ASSERT_TRUE(process);
    ::TerminateProcess(process, 1);
    EXPECT_EQ(::WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
    ::CloseHandle(process);
    m_host.Stop(update);

    ASSERT_NO_FATAL_FAILURE(StartLobby());
    EXPECT_TRUE(OpenGameAndAnswer(IDCANCEL)) << "the game opened without offering the download";
    Close();
}

// The download window cancelled while the client is unpacked: the window
// goes, every thread the download started has ended, nothing of the client
// is in the program folder, and a new download then installs it.
TEST_P(LobbyDownload, ACancelWhileTheClientIsUnpackedLeavesNoClientAndAFreshDownloadWorks) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const testpeers::Peer update = ServeUpdate("many.zip");
    const int threadsBefore = wintest::ThreadCount(LobbyProcess());
    const std::vector<HWND> before = m_lobby->Windows();
    ASSERT_TRUE(OpenGameAndAnswer(IDOK));
    ASSERT_TRUE(WaitForUnpacking()) << "the unpacking did not start";
    HWND download = nullptr;
    for (HWND h : m_lobby->Windows())
        if (std::find(before.begin(), before.end(), h) == before.end() && ::GetDlgItem(h, IDCANCEL))
            download = h;
    ASSERT_TRUE(download);
    lobbydriver::Click(download, IDCANCEL);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(download); }, 5000))
        << "the window waited for a step that ignored the cancel";
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return wintest::ThreadCount(LobbyProcess()) <= threadsBefore; }, 5000))
        << wintest::ThreadCount(LobbyProcess()) << " threads, " << threadsBefore << " before";
    for (const char* name : {"qtz.exe", "many", "~update", "many.zip"})
        EXPECT_FALSE(fs::exists(Folder() / name)) << name;
    m_host.Stop(update);

    const testpeers::Peer again = ServeUpdate("good.zip");
    HWND offer = OpenGameAndAnswer(IDOK);
    ASSERT_TRUE(offer);
    // The box that tells the download is complete.
    HWND done = nullptr;
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            done = m_lobby->Box("提示");
            return done && done != offer;
        },
        30000))
        << (m_lobby->Box("错误") ? "the download failed" : "no box");
    if (done) lobbydriver::Click(done, IDOK);
    EXPECT_TRUE(fs::exists(Folder() / "readme.txt"));
    EXPECT_FALSE(fs::exists(Folder() / "~update"));
    m_host.Stop(again);
    Close();
}

INSTANTIATE_TEST_SUITE_P(Text, LobbyDownload, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Text"; });

INSTANTIATE_TEST_SUITE_P(Text, LobbyProgram, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Text"; });

} // namespace

// ---- the room connection ---------------------------------------------------

namespace {

const int kViewId = 10200, kLeaveId = 10202, kFirstSeatId = 60000;
const int kInputId = 1018, kSendId = 1019;

bool StartsWith(const std::string& line, const std::string& start) {
    return line.compare(0, start.size(), start) == 0;
}

int CountStarting(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return StartsWith(l, start); }));
}

// The index of the first line that starts so; -1 when none.
int FirstStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (StartsWith(lines[i], start)) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// A press on a seat button of the room page's desk view, as the mouse gives it.
void PressSeat(HWND page, int desk, int seat) {
    HWND button = ::GetDlgItem(::GetDlgItem(page, kViewId), kFirstSeatId + 3 * (desk - 1) + seat);
    ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

// Rooms whose players pick their seats, served by the scripted game server
// with its room service.
class RoomConnection : public RoomEntry {
protected:
    // The game server with these arguments after "--room", and the lobby
    // logged in with rooms that answer with their desks and name that
    // server (or the servers that rooms names, when given).
    void OpenRooms(const std::string& gameArguments, const std::string& rooms = "") {
        m_game = m_host.Start("game_server.py --room" + gameArguments);
        Open("--enter *:desks:false " +
             (rooms.empty() ? "--game-port " + std::to_string(m_game.port) : rooms));
    }
    // Double-clicks the room group and waits for the room page.
    HWND Enter(const char* group) {
        HTREEITEM item = m_tree->Find(group);
        if (!item) return nullptr;
        m_tree->DoubleClick(item);
        HWND page = nullptr;
        const DWORD start = ::GetTickCount();
        lobbydriver::WaitUntil([&] { return (page = FindRoomPage(m_main)) != nullptr; },
                               kRoomPageWait);
        std::printf("room page of %s after %lu ms%s\n", group,
                    static_cast<unsigned long>(::GetTickCount() - start),
                    page ? "" : (" (none); " + Describe()).c_str());
        return page;
    }
    std::string Chat() const { return lobbyviews::RoomChat(m_main); }
    // Sends the line from the right pane and waits for the room's echo.
    bool ChatEchoed(const char* line) {
        HWND pane = lobbydriver::RightPane(m_main);
        if (!pane) return false;
        lobbydriver::SetItemText(pane, kInputId, line);
        lobbydriver::Click(pane, kSendId);
        const std::string echo = std::string("[牌友]: ") + line;
        return lobbydriver::WaitUntil([&] { return Chat().find(echo) != std::string::npos; },
                                      20000);
    }
    std::vector<HWND> Boxes(const char* title) const { return lobbyviews::Boxes(*m_lobby, title); }

    testpeers::Peer m_game;
};

} // namespace

// The room page connects to the room's game server and names the player
// with the login's ticket; a seat press asks that server for the seat, its
// answer starts the client with the seat's eleven fields, and chat lines go
// through it and come back.
TEST_P(RoomConnection, ASeatPressOnTheRoomConnectionStartsTheClient) {
    ASSERT_NO_FATAL_FAILURE(OpenRooms(""));
    HWND page = Enter("新手一房(5人)");
    ASSERT_TRUE(page);
    ASSERT_TRUE(ChatEchoed("hello/x")) << Chat();

    PressSeat(page, 1, 2);
    const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return std::filesystem::exists(lineFile); }, 20000));
    lobbydriver::WaitUntil([&] { return !ReadFile(lineFile).empty(); }, 5000);
    const std::string line = ReadFile(lineFile);
    lobbydriver::SaveShot(m_main, "room-seated.png");
    const std::vector<std::string> lines = Close();
    const std::vector<std::string> gameLines = m_host.Stop(m_game);

    // The room connection's first frame: the player and the login's ticket.
    const std::string named = "ROOM 1 PlayerValidate id=alice ticket=";
    const int at = FirstStarting(gameLines, named);
    ASSERT_GE(at, 0) << ::testing::PrintToString(gameLines);
    const std::string ticket = gameLines[at].substr(named.size());
    EXPECT_EQ(ticket.size(), 32u);
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 RequestEnterDesk room=101 desk=1 seat=2 ok"))
        << ::testing::PrintToString(gameLines);
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 Chat hello%40_5x"));
    // The seat path's line: one blank, then eleven one-word fields with
    // single blanks between them and none at the end.
    const std::vector<std::string> fields = Words(line);
    EXPECT_EQ(fields, (std::vector<std::string>{"127.0.0.1", "alice", std::to_string(m_game.port),
                                                "101", ticket, "0", "0", "0", "0", "1", "2"}))
        << line;
    std::string joined;
    for (const std::string& w : fields)
        joined += " " + w;
    EXPECT_EQ(line, joined);
    EXPECT_EQ(1, CountStarting(lines, "ENTER text id=alice room=101"));
}

// The room's first game server refuses: the room connection goes to the
// second one, and nothing is reported lost.
TEST_P(RoomConnection, TheRoomConnectionTriesTheSecondServer) {
    const testpeers::Peer refusing = m_host.Start("lobby_server.py --refuse");
    m_game = m_host.Start("game_server.py --room");
    ASSERT_NO_FATAL_FAILURE(Open("--enter *:desks:false --game-ports " +
                                 std::to_string(refusing.port) + "," +
                                 std::to_string(m_game.port)));
    ASSERT_TRUE(Enter("新手一房(5人)"));
    EXPECT_TRUE(ChatEchoed("second")) << Chat();
    EXPECT_TRUE(Boxes("错误").empty());
    Close();
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    m_host.Stop(refusing);
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 PlayerValidate id=alice"));
}

// The room's game server drops the room connection: the desk view's watch
// tells the player once, the room page closes and the room is entered
// again, with a new connection.
TEST_P(RoomConnection, ALostRoomServerIsNoticedAndTheRoomEnteredAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenRooms(" --room-cut 1500"));
    HWND first = Enter("新手一房(5人)");
    ASSERT_TRUE(first);
    // The player keeps talking: the loss shows at the latest when a line
    // goes out on the dropped connection (where the engine does not report
    // the reset itself). The line is handed over without waiting for a busy
    // lobby, which would hold this look and so lengthen the pause after it.
    std::vector<HWND> boxes;
    DWORD lastLine = 0;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            if (!(boxes = Boxes("错误")).empty()) return true;
            if (::GetTickCount() - lastLine > 1000) {
                lastLine = ::GetTickCount();
                HWND pane = lobbydriver::RightPane(m_main);
                ::SendMessageTimeoutA(::GetDlgItem(pane, kInputId), WM_SETTEXT, 0,
                                      reinterpret_cast<LPARAM>("ping"), SMTO_NORMAL, 100, nullptr);
                lobbydriver::Click(pane, kSendId);
            }
            return false;
        },
        20000))
        << "the watch's box";
    // The box painted, for the picture.
    lobbydriver::WaitUntil([] { return false; }, 700);
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "room-server-lost.png");
    EXPECT_EQ(boxes.size(), 1u);
    HWND second = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            second = FindRoomPage(m_main);
            return second && second != first && !::IsWindow(first);
        },
        20000))
        << "a new room page";
    // The new page's connection carries chat again.
    EXPECT_TRUE(ChatEchoed("back")) << Chat();
    EXPECT_LE(Boxes("错误").size(), 1u) << "the watch tells once";
    const std::vector<std::string> lines = Close();
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(2, CountStarting(lines, "ENTER text id=alice room=101"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 CUT"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 2 PlayerValidate id=alice"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 2 Chat back"));
}

// Leaving a room ends its connection; the next room gets a new one, on
// which its page's seat requests and chat go.
TEST_P(RoomConnection, LeavingTheRoomEndsItsConnectionAndTheNextRoomHasItsOwn) {
    ASSERT_NO_FATAL_FAILURE(OpenRooms(""));
    HWND page = Enter("新手一房(5人)");
    ASSERT_TRUE(page);
    ASSERT_TRUE(ChatEchoed("one")) << Chat();
    lobbydriver::Click(page, kLeaveId);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(page); }, 10000));

    page = Enter("普通房(5人)");
    ASSERT_TRUE(page);
    ASSERT_TRUE(ChatEchoed("two")) << Chat();
    PressSeat(page, 2, 1);
    const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return std::filesystem::exists(lineFile); }, 20000));
    Close();
    EXPECT_EQ(0u, m_lobby->ExitCode()) << "the lobby ended cleanly";
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    // The first connection ended when the room was left, before the second.
    EXPECT_GE(FirstStarting(gameLines, "CLOSED 1"), 0) << ::testing::PrintToString(gameLines);
    EXPECT_LT(FirstStarting(gameLines, "CLOSED 1"),
              FirstStarting(gameLines, "ROOM 2 PlayerValidate id=alice"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 Chat one"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 2 Chat two"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 2 RequestEnterDesk room=103 desk=2 seat=1 ok"));
    EXPECT_EQ(0, CountStarting(gameLines, "ROOM 1 RequestEnterDesk"));
}

// The game server refuses the player's ticket ("ValidateFailed") while the
// room page is open: the lobby says so, closes and deletes the room
// connection and ends, its desk view holding nothing of it.
TEST_P(RoomConnection, ValidateFailedOnTheRoomConnectionEndsTheLobbyCleanly) {
    ASSERT_NO_FATAL_FAILURE(OpenRooms(" --room-refuse"));
    m_tree->DoubleClick(m_tree->Find("新手一房(5人)"));
    HWND box = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            const std::vector<HWND> boxes = Boxes("提示");
            return FindRoomPage(m_main) && !boxes.empty() && (box = boxes[0]);
        },
        20000));
    lobbydriver::SaveScreenShot(m_lobby->Windows(), "room-validate-failed.png");
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_lobby->Ended(20000)) << "the lobby ends after the box";
    EXPECT_EQ(0u, m_lobby->ExitCode());
    m_host.Stop(m_server);
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 SENT ValidateFailed"));
}

INSTANTIATE_TEST_SUITE_P(Text, RoomConnection, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Text"; });

// ---- the lobby under faults ---------------------------------------------------

namespace {

const char kRoomLost[] = "错误";
// The lobby's box: the label that counts down beside its button.
const int kCountdownId = 1020;

// The whole screen, for pictures of boxes over the lobby.
void SaveWholeScreen(const char* name) {
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    wintest::SavePng(wintest::CaptureScreen(screen), wintest::OutputDir("lobby") + name);
}

// The lobby's servers falter: the lobby connection, the room connection and
// the numbers the servers send.
class LobbyFaults : public RoomConnection {
protected:
    // The lobby server again on the port of the one that ended, refusing
    // every request that comes before a login's success.
    void RestartStrict(int port, const std::string& arguments) {
        m_server =
            m_host.Start("lobby_server.py --user alice:secret --rooms --strict-login --port " +
                         std::to_string(port) + " " + arguments);
        ASSERT_EQ(m_server.port, port);
    }
    // Waits for the lobby's box that says the lobby server is lost.
    bool LobbyLost() {
        return lobbydriver::WaitUntil([&] { return m_lobby->Box("错误") != nullptr; }, 10000);
    }
    std::string RoomArgs() const {
        return "--enter *:desks:false --game-port " + std::to_string(m_game.port);
    }
    // The stand-in client's window closed and gone.
    void EndClient() {
        if (HWND table = ::FindWindowA(nullptr, kTableTitle)) ::PostMessageA(table, WM_CLOSE, 0, 0);
        lobbydriver::WaitUntil([] { return !::FindWindowA(nullptr, kTableTitle); }, 10000);
    }
};

bool SeatShown(HWND page, int desk, int seat) {
    return ::IsWindowVisible(::GetDlgItem(::GetDlgItem(page, kViewId),
                                          kFirstSeatId + 3 * (desk - 1) + seat)) != FALSE;
}

} // namespace

// The lobby server goes away while a room page is open and a seat is asked
// for. The room's server answers during the outage with a chat line, the
// desk change and the seat's confirmation: the room page shows them and the
// client starts with the seat's eleven fields. The lobby server comes back
// refusing anything asked before a login's success: the reconnection still
// logs in, brings a fresh tree, and the room page goes on working.
TEST_P(LobbyFaults, TheRoomKeepsItsMessagesWhileTheLobbyReconnects) {
    m_game =
        m_host.Start("game_server.py --room --room-seat-delay 3000 --room-late-chat late-line");
    ASSERT_NO_FATAL_FAILURE(Open("--strict-login " + RoomArgs()));
    HWND page = Enter("新手一房(5人)");
    ASSERT_TRUE(page);
    ASSERT_TRUE(ChatEchoed("before")) << Chat();
    ASSERT_TRUE(SeatShown(page, 1, 2));
    const int port = m_server.port;
    PressSeat(page, 1, 2);
    const std::vector<std::string> first = m_host.Stop(m_server);
    ASSERT_TRUE(LobbyLost()) << "the lobby did not notice the server's end";

    // The room's answers, during the outage.
    const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return std::filesystem::exists(lineFile); }, 15000))
        << "the seat's confirmation was lost";
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return Chat().find("late-line") != std::string::npos; }, 5000))
        << Chat();
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !SeatShown(page, 1, 2); }, 5000))
        << "the desk does not show the player";
    EXPECT_TRUE(m_lobby->Box("提示") == nullptr) << "reconnected without a server";
    lobbydriver::WaitUntil([&] { return !ReadFile(lineFile).empty(); }, 5000);
    const std::vector<std::string> fields = Words(ReadFile(lineFile));
    ASSERT_EQ(fields.size(), 11u) << ReadFile(lineFile);
    EXPECT_EQ(fields[3], "101");
    EXPECT_EQ(fields[9], "1");
    EXPECT_EQ(fields[10], "2");
    SaveWholeScreen("outage-room.png");
    EndClient();

    ASSERT_NO_FATAL_FAILURE(RestartStrict(port, RoomArgs()));
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return m_lobby->Box("提示") != nullptr; }, 30000))
        << "no reconnection";
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_tree->Lines() == ScriptedTree(); }, 20000))
        << ::testing::PrintToString(m_tree->Lines());
    // The new tree's selection brings the main page to the front; the room
    // page is still open behind its tab, and its connection carries chat.
    EXPECT_TRUE(::IsWindow(page));
    ::PostMessageA(m_main, 6579, 4, 101);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return FindRoomPage(m_main) == page; }, 10000))
        << "the room page is gone";
    EXPECT_TRUE(ChatEchoed("after")) << Chat();
    SaveWholeScreen("outage-back.png");
    const std::vector<std::string> lines = Close();
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(0, CountStarting(first, "EARLY")) << ::testing::PrintToString(first);
    EXPECT_EQ(0, CountStarting(lines, "EARLY")) << ::testing::PrintToString(lines);
    EXPECT_EQ(1, CountStarting(lines, "VALIDATE text id=alice ok"));
    EXPECT_EQ(1, CountStarting(lines, "RECV text RequestRoomList"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 LATE"));
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 Chat after"));
}

// A room asked for while the lobby server is away waits for the new
// connection's login: the server, which closes on anything asked before a
// login's success, sees it only after the login (here a slow one), and the
// room opens.
TEST_P(LobbyFaults, ARoomAskedForDuringTheOutageWaitsForTheLogin) {
    m_game = m_host.Start("game_server.py --room");
    ASSERT_NO_FATAL_FAILURE(Open(RoomArgs()));
    const int port = m_server.port;
    m_host.Stop(m_server);
    ASSERT_TRUE(LobbyLost());
    ASSERT_NO_FATAL_FAILURE(RestartStrict(port, "--login-delay 6000 " + RoomArgs()));
    HTREEITEM group = m_tree->Find("新手一房(5人)");
    ASSERT_TRUE(group);
    m_tree->DoubleClick(group);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return FindPage(m_main, kWaitTitle); }, 5000))
        << "the waiting page";
    HWND page = nullptr;
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return (page = FindRoomPage(m_main)) != nullptr; }, 45000))
        << "the room did not open after the new login";
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(0, CountStarting(lines, "EARLY")) << ::testing::PrintToString(lines);
    EXPECT_EQ(1, CountStarting(lines, "VALIDATE text id=alice ok"));
    EXPECT_GE(CountStarting(lines, "ENTER text id=alice room=101"), 1);
    // The request came after the login's success.
    EXPECT_LT(FirstStarting(lines, "VALIDATE text id=alice ok"),
              FirstStarting(lines, "ENTER text id=alice room=101"));
    m_host.Stop(m_game);
}

// A lobby server that answers a room entry with one unrelated frame (a
// player count) and then says nothing is noticed within the answer wait.
TEST_P(LobbyFaults, ASilenceAfterAnUnrelatedFrameIsNoticed) {
    const DWORD wait = 4000;
    m_install.SetConfig("SYSTEM", "answerwait", std::to_string(wait).c_str());
    ASSERT_NO_FATAL_FAILURE(Open("--mute-at RequestEnterRoom --mute-with count:101|9"
                                 " --enter *:fail:full"));
    HTREEITEM group = m_tree->Find("新手一房(5人)");
    ASSERT_TRUE(group);
    const DWORD asked = ::GetTickCount();
    m_tree->DoubleClick(group);
    std::vector<std::string> counted = kScriptedTree;
    counted[2] = "    新手一房(11人)"; // 9 in room 101, 2 in room 102
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return m_tree->Lines() == counted; }, wait))
        << "the unrelated frame: " << ::testing::PrintToString(m_tree->Lines());
    HWND lost = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return (lost = m_lobby->Box("错误")) != nullptr; },
                                       wait + 4000))
        << "the lobby did not notice the silence";
    EXPECT_GE(::GetTickCount() - asked, wait) << "noticed before the wait was over";
    SaveWholeScreen("silent-after-count.png");
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(1, CountStarting(lines, "RECV text RequestEnterRoom muted"));
    EXPECT_EQ(1, CountStarting(lines, "SENT text PlayerCount"));
}

// The room's game server refuses at once: the room is entered again 2, 4
// and 8 seconds after each failure, with one box at the first; after the
// third retry the room closes with one box, and the lobby is free to use.
TEST_P(LobbyFaults, ARefusingRoomServerIsRetriedSpacedThenLeft) {
    const testpeers::Peer refusing = m_host.Start("lobby_server.py --refuse");
    ASSERT_NO_FATAL_FAILURE(
        Open("--stamp --enter *:desks:false --game-port " + std::to_string(refusing.port)));
    HTREEITEM group = m_tree->Find("新手一房(5人)");
    ASSERT_TRUE(group);
    const DWORD asked = ::GetTickCount();
    m_tree->DoubleClick(group);
    size_t mostBoxes = 0;
    HWND first = nullptr, last = nullptr;
    // The first box comes after the first failure and counts down from 5
    // seconds (its countdown shows); the last comes after the retries (2 + 4
    // + 8 seconds), with no countdown and no page. They are told apart by
    // the countdown, not by when they come: on a busy machine the first may
    // come only after 12 s, or still be up then. The countdown label's own
    // style says which: the last box hides its label, the first keeps it
    // shown until it goes. A box that ends is hidden, and its label with
    // it, at any moment between two looks, so a box counts only if it is
    // still shown after its label was read.
    enum class Kind { Gone, CountsDown, Last };
    const auto kindOf = [](HWND box) {
        HWND label = ::GetDlgItem(box, kCountdownId);
        const bool shown = label && (::GetWindowLongA(label, GWL_STYLE) & WS_VISIBLE) != 0;
        if (!label || !::IsWindowVisible(box)) return Kind::Gone;
        return shown ? Kind::CountsDown : Kind::Last;
    };
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            const size_t boxes = Boxes(kRoomLost).size() + Boxes("提示").size();
            mostBoxes = std::max(mostBoxes, boxes);
            HWND box = m_lobby->Box(kRoomLost);
            if (!box) return false;
            const Kind kind = kindOf(box);
            if (kind == Kind::Gone) return false;
            if (kind == Kind::CountsDown) {
                if (!first) SaveWholeScreen("room-refused-first.png");
                first = box;
                return false;
            }
            last = box;
            return !FindRoomPage(m_main);
        },
        // The retries' waits and four rounds of entering.
        14000 + 4 * kRoomPageWait))
        << "no last box; " << Describe();
    EXPECT_TRUE(first) << "no first box with its countdown";
    EXPECT_GE(::GetTickCount() - asked, 14000u) << "the last box before the retries' waits";
    EXPECT_LE(mostBoxes, 1u) << "boxes stacked";
    lobbydriver::WaitUntil([] { return false; }, 500);
    SaveWholeScreen("room-refused-last.png");
    // No further round.
    EXPECT_FALSE(lobbydriver::WaitUntil([&] { return FindRoomPage(m_main) != nullptr; }, 3000));
    ::PostMessageA(last, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !::IsWindow(last); }, 5000));
    EXPECT_TRUE(::IsWindowEnabled(m_main));
    // The lobby is usable: another room is asked for.
    HTREEITEM other = m_tree->Find("普通房(5人)");
    ASSERT_TRUE(other);
    m_tree->DoubleClick(other);
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return FindRoomPage(m_main) != nullptr; }, kRoomPageWait));
    const std::vector<std::string> lines = Close();
    m_host.Stop(refusing);
    // The entry and three retries, spaced 2, 4 and 8 seconds at least.
    std::vector<long long> at;
    const std::string entered = "ENTER text id=alice room=101 at=";
    for (const std::string& line : lines)
        if (StartsWith(line, entered)) at.push_back(std::atoll(line.c_str() + entered.size()));
    ASSERT_EQ(at.size(), 4u) << ::testing::PrintToString(lines);
    // Each gap is the wait plus one round of entering, building the room
    // page and failing to connect, which takes seconds on a busy machine
    // (up to 7 s seen with a busy process on each core): only the waits are
    // the lobby's own.
    for (size_t i = 1; i < at.size(); ++i) {
        const long long gap = at[i] - at[i - 1], wanted = 2000LL << (i - 1);
        EXPECT_GE(gap, wanted) << "retry " << i;
    }
    // (Its room server refuses too: its own retries may have begun.)
    EXPECT_GE(CountStarting(lines, "ENTER text id=alice room=103"), 1);
}

// Numbers from the servers that are out of range: a player seated at a desk
// whose id is at an int limit is not taken to be seated (the seat pressed is
// asked for, desk 1), and a room's port outside 1..65535 is refused with a
// box and no connection (65536 more than the game server's own port would
// reach that server once cut to 16 bits).
TEST_P(LobbyFaults, ServerNumbersOutOfRangeAreRefused) {
    m_game = m_host.Start("game_server.py --room");
    const std::string nick = "gbkhex=c5c6d3d1"; // the login's nickname
    for (const char* desk : {"2147483647", "-2147483648", "2147483648"}) {
        SCOPED_TRACE(desk);
        ASSERT_NO_FATAL_FAILURE(
            Open(RoomArgs() + " --enter-desks 1/false/;" + desk + "/false/" + nick + ".x.0.1.0"));
        HWND page = Enter("新手一房(5人)");
        ASSERT_TRUE(page);
        ASSERT_TRUE(ChatEchoed(desk)) << Chat();
        PressSeat(page, 1, 0);
        const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
        EXPECT_TRUE(
            lobbydriver::WaitUntil([&] { return std::filesystem::exists(lineFile); }, 15000));
        EXPECT_TRUE(Boxes("提示").empty()) << "the player taken as seated";
        Close();
        EndClient();
        std::filesystem::remove(lineFile);
    }
    // Each session asked for the seat pressed, on its own room connection.
    const std::vector<std::string> seats = m_host.Stop(m_game);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(1, CountStarting(seats, "ROOM " + std::to_string(n) +
                                              " RequestEnterDesk room=101 desk=1 seat=0 ok"))
            << ::testing::PrintToString(seats);
    EXPECT_EQ(3, std::count_if(seats.begin(), seats.end(), [](const std::string& l) {
                  return l.find("RequestEnterDesk") != std::string::npos;
              }));
    m_game = m_host.Start("game_server.py --room");
    for (const std::string& port :
         {std::string("0"), std::string("abc"), std::to_string(65536 + m_game.port)}) {
        SCOPED_TRACE(port);
        ASSERT_NO_FATAL_FAILURE(Open("--enter *:desks:false --game-port " + port));
        HTREEITEM group = m_tree->Find("新手一房(5人)");
        ASSERT_TRUE(group);
        m_tree->DoubleClick(group);
        bool pageSeen = false;
        EXPECT_TRUE(lobbydriver::WaitUntil(
            [&] {
                pageSeen = pageSeen || FindRoomPage(m_main) != nullptr;
                return !Boxes("错误").empty();
            },
            15000))
            << "no box";
        EXPECT_FALSE(pageSeen || FindRoomPage(m_main)) << "a room page without its server";
        EXPECT_FALSE(FindPage(m_main, kWaitTitle)) << "the waiting page stays";
        SaveWholeScreen(("bad-port-" + port + ".png").c_str());
        const std::vector<std::string> lines = Close();
        EXPECT_EQ(1, CountStarting(lines, "ENTER text id=alice room=101")) << "asked again";
    }
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(0, CountStarting(gameLines, "ROOM ")) << ::testing::PrintToString(gameLines);
}

// A seat confirmation that nobody asked for starts nothing.
TEST_P(LobbyFaults, AnUnaskedSeatConfirmationIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(OpenRooms(" --room-unasked-ak"));
    HWND page = Enter("新手一房(5人)");
    ASSERT_TRUE(page);
    // The room's server confirms a seat just before it echoes the chat
    // line, on the same connection: the echo shows once the confirmation
    // has been handled.
    ASSERT_TRUE(ChatEchoed("after-ak")) << Chat();
    // A client started would write its line and show its window soon.
    const std::string lineFile = m_install.Folder() + "qtz-command-line.txt";
    EXPECT_FALSE(lobbydriver::WaitUntil(
        [&] { return std::filesystem::exists(lineFile) || ::FindWindowA(nullptr, kTableTitle); },
        5000))
        << "the client was started";
    Close();
    const std::vector<std::string> gameLines = m_host.Stop(m_game);
    EXPECT_EQ(1, CountStarting(gameLines, "ROOM 1 SENT EnterDeskAK"));
}

// The loaders report "done" a second time while a login runs: the login
// window's OK stays disabled (no second login can be started).
TEST_P(LobbyFaults, ASecondLoadersDoneChangesNothingDuringALogin) {
    m_server = m_host.Start("lobby_server.py --silent");
    m_install.UseServer(m_server.port, false);
    m_lobby.reset(new Lobby(m_install));
    HWND login = m_lobby->WaitFor(kLoginTitle, 30000);
    ASSERT_TRUE(login);
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 30000));
    lobbydriver::SetItemText(login, 1001, "alice");
    lobbydriver::SetItemText(login, 1002, "secret");
    lobbydriver::Click(login, IDOK);
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return !lobbydriver::IsItemEnabled(login, IDOK); }, 5000));
    ::PostMessageA(login, WM_USER + 1, 1, 0);
    ::PostMessageA(login, WM_USER + 1, 1, 0);
    EXPECT_FALSE(
        lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 2000))
        << "start enabled during the login";
    lobbydriver::SaveShot(login, "second-done-login.png");
    m_lobby->Kill();
    const std::vector<std::string> lines = m_host.Stop(m_server);
    EXPECT_EQ(1, CountStarting(lines, "CONNECTED"));
}

// The same in the web login's window after the server refused its login: no
// second login goes out.
TEST_P(LobbyFaults, ASecondLoadersDoneDoesNotRepeatARefusedWebLogin) {
    m_server = m_host.Start("lobby_server.py --user alice:other");
    m_install.UseServer(m_server.port, false);
    // The digest of "pw1" with the lobby's salt: not alice's pass phrase here.
    m_lobby.reset(new Lobby(
        m_install, "\"javascript:veskgame_run_client('alice,8111C31C91849296C410B177B3D87125')\""));
    HWND window = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            for (HWND h : m_lobby->Windows())
                if (::GetDlgItem(h, IDCANCEL) && !::GetDlgItem(h, IDOK)) window = h;
            return window != nullptr;
        },
        30000));
    // The refusal: the server's line, read when it is stopped; meanwhile the
    // window stays and its login has ended.
    lobbydriver::WaitUntil([] { return false; }, 4000);
    ASSERT_TRUE(::IsWindow(window));
    ::PostMessageA(window, WM_USER + 1, 1, 0);
    ::PostMessageA(window, WM_USER + 1, 1, 0);
    lobbydriver::WaitUntil([] { return false; }, 3000);
    lobbydriver::SaveShot(window, "second-done-web-login.png");
    m_lobby->Kill();
    const std::vector<std::string> lines = m_host.Stop(m_server);
    EXPECT_EQ(1, CountStarting(lines, "VALIDATE text id=alice bad"))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(1, CountStarting(lines, "LOGIN text id=alice"));
}

INSTANTIATE_TEST_SUITE_P(Text, LobbyFaults, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "Text"; });
