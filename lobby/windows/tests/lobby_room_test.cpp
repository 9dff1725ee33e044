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
#include <array>
#include <string>
#include <vector>

namespace {

using lobbydriver::Installation;
using lobbydriver::Lobby;

const char kRoomTitle[] = "游戏房间";
const int kViewId = 10200;
const int kFirstDeskId = 10000;

std::vector<HWND> RoomPages(HWND main) {
    return lobbydriver::Pages(main, kRoomTitle);
}

// The first room page's desk view once the page is made whole and shown:
// the desks come after the page's window, in the same message of the
// lobby's, and the tab strip shows the page last.
HWND DeskView(HWND main) {
    const std::vector<HWND> pages = RoomPages(main);
    if (pages.empty() || !::IsWindowVisible(pages[0])) return nullptr;
    HWND view = ::GetDlgItem(pages[0], kViewId);
    return view && ::GetDlgItem(view, kFirstDeskId) ? view : nullptr;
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
    HWND view = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return (view = DeskView(main)) != nullptr; },
                                       lobbydriver::kRoomPageWait));
    // Desk 3 shows a game throughout and desk 2 none: desk 1 looks like
    // desk 3 from the game start and like desk 2 again from the game end.
    HWND desks[3] = {::GetDlgItem(view, kFirstDeskId), ::GetDlgItem(view, kFirstDeskId + 1),
                     ::GetDlgItem(view, kFirstDeskId + 2)};
    ASSERT_TRUE(desks[0] && desks[1] && desks[2]);
    // What the screen shows at the middle of each desk, from one picture of
    // the view taken once the lobby has painted what it had to paint: the
    // screen shows a page some time after the page is made, and a picture
    // taken between two desks' paints would mix old and new looks.
    auto middles = [&] {
        ::RedrawWindow(view, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::SendMessageTimeoutA(view, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
        RECT all;
        ::GetWindowRect(view, &all);
        const wintest::Image image = wintest::CaptureScreen(all);
        std::array<COLORREF, 3> found{};
        for (int i = 0; i < 3; ++i) {
            RECT r;
            ::GetWindowRect(desks[i], &r);
            const int x = (r.left + r.right) / 2 - all.left, y = (r.top + r.bottom) / 2 - all.top;
            found[i] = x >= 0 && y >= 0 && x < image.width && y < image.height ? image.At(x, y)
                                                                               : CLR_INVALID;
        }
        return found;
    };
    auto looks = [&](bool firstLikeThird) {
        const std::array<COLORREF, 3> m = middles();
        return m[1] != m[2] && (firstLikeThird ? m[0] == m[2] : m[0] == m[1]);
    };
    // Until the page is painted the desks look alike.
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            const std::array<COLORREF, 3> m = middles();
            return m[1] != m[2];
        },
        20000))
        << "a game changes the look of a desk";
    ASSERT_TRUE(lobbydriver::WaitUntil([&] { return looks(true); }, 20000))
        << "the game start shows on desk 1";
    lobbydriver::SaveShot(main, GetParam() ? "room-page-lobby-packet.png" : "room-page-lobby.png");
    // The game start comes after the second list, which has been handled.
    EXPECT_EQ(RoomPages(main).size(), 1u) << "the second desk list opens no page";
    EXPECT_TRUE(::IsWindow(desks[0])) << "nor replaces the page";
    // The game ends once the start has been seen: a busy machine may take
    // longer than any fixed pause to show it.
    m_host.Tell(server, "gameover");
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return looks(false); }, 20000))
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
    // The seat is shown once the view has laid out its desks.
    HWND seat = nullptr;
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            HWND view = DeskView(main);
            seat = view ? ::GetDlgItem(view, 60000) : nullptr;
            return seat && ::IsWindowVisible(seat);
        },
        lobbydriver::kRoomPageWait));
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
