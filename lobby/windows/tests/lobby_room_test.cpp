// The room page of the lobby program under Wine and Xvfb, fed by the
// scripted lobby server: a desk list opens the page "游戏房间", a second one
// opens nothing, and a game start and end at a desk show and clear the
// desk's game picture. The lobby speaks text or packets, and the server
// answers in the same form.
#include "LobbyDriver.h"
#include "PeerHost.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lobbydriver::Installation;
using lobbydriver::Lobby;

const char kRoomTitle[] = "游戏房间";
const int kViewId = 10200;
const int kFirstDeskId = 10000;

BOOL CALLBACK CollectRoomPage(HWND child, LPARAM data) {
    if (lobbydriver::TextOf(child) == kRoomTitle)
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

std::vector<HWND> RoomPages(HWND main) {
    std::vector<HWND> found;
    ::EnumChildWindows(main, &CollectRoomPage, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The parameter: the lobby speaks packets.
class LobbyRoom : public ::testing::TestWithParam<bool> {
protected:
    testpeers::PeerHost m_host;
};

TEST_P(LobbyRoom, DeskListOpensTheRoomOnceAndGamesMarkTheirDesks) {
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:500"
        " --push desklist:false:101:1/false/a.gbkhex=b0a2b7c9.0.true.1,b.Bob.2.false.0;3/true/"
        " --push pause:2500 --push desklist:false:101:2/false/ --push pause:2500"
        " --push gamestart:101:1 --push await --push gameover:101:1");
    Installation install;
    install.UseServer(server.port, GetParam());
    install.AddDeveloperMarker();
    Lobby lobby(install);
    HWND main = lobbydriver::LogIn(lobby, "alice", "secret");
    ASSERT_TRUE(main);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !RoomPages(main).empty(); }, 20000));
    HWND page = RoomPages(main)[0];
    HWND view = ::GetDlgItem(page, kViewId);
    ASSERT_TRUE(view);
    // Desk 3 shows a game throughout and desk 2 none: desk 1 looks like
    // desk 3 from the game start and like desk 2 again from the game end.
    HWND desks[3] = {::GetDlgItem(view, kFirstDeskId), ::GetDlgItem(view, kFirstDeskId + 1),
                     ::GetDlgItem(view, kFirstDeskId + 2)};
    ASSERT_TRUE(desks[0] && desks[1] && desks[2]);
    EXPECT_TRUE(::IsWindowVisible(page));
    auto middle = [](HWND desk) {
        RECT r;
        ::GetWindowRect(desk, &r);
        const wintest::Image image = wintest::CaptureScreen(r);
        return image.width ? image.At(image.width / 2, image.height / 2) : CLR_INVALID;
    };
    ASSERT_NE(middle(desks[1]), middle(desks[2])) << "a game changes the look of a desk";
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return middle(desks[0]) == middle(desks[2]); }, 20000))
        << "the game start shows on desk 1";
    lobbydriver::SaveShot(main, GetParam() ? "room-page-lobby-packet.png" : "room-page-lobby.png");
    // The game start comes after the second list, which has been handled.
    EXPECT_EQ(RoomPages(main).size(), 1u) << "the second desk list opens no page";
    EXPECT_TRUE(::IsWindow(desks[0])) << "nor replaces the page";
    // The game ends once the start has been seen: a busy machine may take
    // longer than any fixed pause to show it.
    m_host.Tell(server, "gameover");
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return middle(desks[0]) == middle(desks[1]); }, 20000))
        << "the game end clears desk 1";

    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(lobby.Ended(20000));
    const std::vector<std::string> lines = m_host.Stop(server);
    const std::string form = GetParam() ? "packet " : "text ";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SENT " + form + "DeskList"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SENT " + form + "GameStart"), 1);
}

// A room whose game server the lobby does not know (no room list here):
// the room page has no room connection, and a seat press tells the player
// so instead of doing nothing.
TEST_P(LobbyRoom, ASeatPressWithoutARoomConnectionTellsThePlayer) {
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:500 --push desklist:false:101:1/false/");
    Installation install;
    install.UseServer(server.port, GetParam());
    install.AddDeveloperMarker();
    Lobby lobby(install);
    HWND main = lobbydriver::LogIn(lobby, "alice", "secret");
    ASSERT_TRUE(main);
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return !RoomPages(main).empty(); }, 20000));
    HWND seat = ::GetDlgItem(::GetDlgItem(RoomPages(main)[0], kViewId), 60000);
    ASSERT_TRUE(seat && ::IsWindowVisible(seat));
    ::PostMessageA(seat, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    ::PostMessageA(seat, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    HWND box = nullptr;
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return (box = lobby.Find("提示")) != nullptr; }, 10000))
        << "the player is told";
    lobbydriver::SaveScreenShot(lobby.Windows(), GetParam() ? "room-seat-no-connection-packet.png"
                                                            : "room-seat-no-connection.png");
    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(lobby.Ended(20000));
    const std::vector<std::string> lines = m_host.Stop(server);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("RequestEnterDesk"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Forms, LobbyRoom, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Packets" : "Text";
                         });

} // namespace
