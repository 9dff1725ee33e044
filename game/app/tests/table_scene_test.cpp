// What the table draws, seen on the screen: qtz.exe from the installation
// folder, started by the lobby's stand-in against the scripted game server.
// The dimmed scene after a sweep over my cards against the same scene drawn
// whole, and a button whose hover picture carries the key colour where its
// normal picture has none. A bomb film cut by a lost link, and the next
// bomb's film, which starts again from its first frame with its sound.
#include "LobbyStandIn.h"
#include "PeerHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string DistDir() {
    return CLobbyStandIn::InstalledFolder();
}

std::vector<std::string> Fields(int port) {
    return {"127.0.0.1", "tester", std::to_string(port), "5", "ticket", "0", "0", "0", "0",
            "1",         "0"};
}

// Pixels of a and b (the same size) that differ, outside skip.
int DifferingPixels(const wintest::Image& a, const wintest::Image& b, RECT skip = RECT{}) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const POINT p{x, y};
            n += a.At(x, y) != b.At(x, y) && !::PtInRect(&skip, p);
        }
    return n;
}

int MagentaPixels(const wintest::Image& image) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            n += image.At(x, y) == RGB(255, 0, 255);
    return n;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t Le32(const std::string& d, size_t at) {
    return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8) |
           (static_cast<unsigned char>(d[at + 2]) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24);
}

// Counts the magenta pixels of a 24-bit BMP inside area (picture
// coordinates, top-down), painting them magenta first when paint is set.
int MagentaInBmp(const std::string& path, RECT area, bool paint) {
    std::string d = ReadFile(path);
    if (d.size() < 54 || d.compare(0, 2, "BM") != 0) return -1;
    const uint32_t offset = Le32(d, 10);
    const int width = static_cast<int>(Le32(d, 18));
    const int height = static_cast<int>(Le32(d, 22));
    if (static_cast<unsigned char>(d[28]) != 24 || width <= 0 || height <= 0) return -1;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    int n = 0;
    for (int y = area.top; y < area.bottom && y < height; ++y)
        for (int x = area.left; x < area.right && x < width; ++x) {
            const size_t at = offset + static_cast<size_t>(height - 1 - y) * stride + x * 3;
            if (at + 3 > d.size()) return -1;
            if (paint) {
                d[at] = static_cast<char>(255);
                d[at + 1] = 0;
                d[at + 2] = static_cast<char>(255);
            }
            n += static_cast<unsigned char>(d[at]) == 255 && d[at + 1] == 0 &&
                 static_cast<unsigned char>(d[at + 2]) == 255;
        }
    if (paint) std::ofstream(path, std::ios::binary) << d;
    return n;
}

// The Linux path of a Windows path, from Wine's own mapping: a scripted
// peer runs outside Wine and needs it. "" outside Wine.
std::string UnixPath(const std::string& windowsPath) {
    using Mapper = char*(CDECL*)(const wchar_t*);
    auto map = reinterpret_cast<Mapper>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    if (!map) return std::string();
    std::wstring wide(windowsPath.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, &wide[0],
                                        static_cast<int>(wide.size()));
    if (n <= 0) return std::string();
    char* unix = map(wide.c_str());
    if (!unix) return std::string();
    std::string result(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
}

// Puts the program files of the installation (its top folder's files) in
// folder beside the copy of its data, linked where the file system can. The
// client opens its sounds relative to its own folder first. Returns the names
// that could not be put there.
std::string AddProgramFiles(const std::string& folder) {
    const std::string dist = DistDir();
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((dist + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return "the installation folder";
    std::string failed;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string source = dist + "\\" + found.cFileName;
        const std::string target = folder + "\\" + found.cFileName;
        if (!::CreateHardLinkA(target.c_str(), source.c_str(), nullptr) &&
            !::CopyFileA(source.c_str(), target.c_str(), FALSE))
            failed +=
                std::string(" ") + found.cFileName + " (" + std::to_string(::GetLastError()) + ")";
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return failed;
}

// Lines "OPEN <name>" of the file watch's log that name file.
int Opens(const std::string& log, const std::string& file) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line == "OPEN " + file;
    return n;
}

// Lines "OPEN <name>" of the file watch's log, whatever the file.
int AllOpens(const std::string& log) {
    std::ifstream in(log);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.compare(0, 5, "OPEN ") == 0;
    return n;
}

// A copy of the installation of this run's own, with the program files beside
// its data, and a watch on its sound folder: the client opens its sounds in
// its own copy, and the log tells which. An empty folder when it failed.
struct SoundWatch {
    std::string folder;
    std::string log;
    testpeers::Peer watch;
};

std::string StartSoundWatch(testpeers::PeerHost& host, const std::string& name, SoundWatch& w) {
    // A folder of this run's own: one of an earlier process with the same
    // id may hold links to files that are in use and cannot be replaced.
    w.folder = CLobbyStandIn::CopyInstallation(name + "_" + std::to_string(::GetTickCount()));
    if (w.folder.empty()) return "no copy of the installation";
    const std::string failed = AddProgramFiles(w.folder);
    if (!failed.empty()) return "program files not copied:" + failed;
    const std::string sounds = UnixPath(w.folder + "\\qtz\\sound");
    w.log = w.folder + "\\sound-opens.txt";
    if (sounds.empty()) return "no Wine path mapping";
    w.watch = host.Start("file_watch.py '" + sounds + "' '" + UnixPath(w.log) + "'");
    return "";
}

// A card element of the game's messages.
std::string Card(int number, int suit) {
    return "<card number=\"" + std::to_string(number) + "\" suit=\"" + std::to_string(suit) +
           "\"/>";
}

struct TableSceneTest : ::testing::Test {
    testpeers::PeerHost host;
};

const char kDesk[] =
    R"(send <GameMessage game="QTZ"><Message name="DeskPlayerInfo" type="Request">)"
    R"(<desk stake="5" memberId="tester" visible="1" ShowCard="0"/>)"
    R"(<player id="tester" seat="0" money="1000" ready="True" ip="16777343" IPLocation="loopback" IPDetail="127.0.0.1" sex="1" nickName="ptester"/>)"
    R"(<player id="2002" seat="1" money="1000" ready="True" ip="16777343" IPLocation="loopback" IPDetail="127.0.0.1" sex="1" nickName="p2002"/>)"
    R"(<player id="2003" seat="2" money="1000" ready="True" ip="16777343" IPLocation="loopback" IPDetail="127.0.0.1" sex="1" nickName="p2003"/>)"
    R"(</Message></GameMessage>)";

// The desk, the game's start and my 17 cards (no nine among them).
std::string DeskAndDeal() {
    const int cards[17][2] = {{3, 0},  {3, 1},  {4, 2},  {5, 0},  {6, 3},  {7, 1},
                              {8, 0},  {8, 2},  {10, 3}, {10, 1}, {11, 0}, {12, 1},
                              {12, 2}, {13, 0}, {14, 3}, {15, 1}, {16, 0}};
    std::string hand;
    for (const auto& card : cards)
        hand += Card(card[0], card[1]);
    return std::string(kDesk) +
           ";; send <GameMessage game=\"QTZ\"><Message name=\"GameStart\" type=\"Request\">"
           "<player RoomID=\"test\" DeskID=\"1\"/></Message></GameMessage>"
           ";; send <GameMessage game=\"QTZ\"><Message name=\"SendCard\" type=\"Request\">"
           "<player id=\"tester\"/>" +
           hand + "</Message></GameMessage>";
}

} // namespace

// After a result the scene is dimmed once. A sweep over the cards I still
// hold marks overlapping rectangles; the scene it leaves on the screen is
// the same, pixel by pixel, as the whole scene drawn again with one dim.
TEST_F(TableSceneTest, ASweepOverTheDimmedResultDimsEachPixelOnce) {
    std::string cards;
    for (int value = 3; value <= 12; ++value)
        cards += Card(value, 1);
    const std::string script =
        std::string("expect RequestDesk;; ") + kDesk +
        ";; send <GameMessage game=\"QTZ\"><Message name=\"GameResult\" type=\"Request\">"
        "<player id=\"tester\" score=\"-10\" Bomb=\"0\" ChunTianState=\"0\" Tax=\"0\">" +
        cards +
        "</player><player id=\"2002\" score=\"20\" Bomb=\"0\" ChunTianState=\"0\" Tax=\"0\"/>"
        "<player id=\"2003\" score=\"-10\" Bomb=\"0\" ChunTianState=\"0\" Tax=\"0\"/>"
        "</Message></GameMessage>";
    testpeers::Peer server = host.Start("game_server.py --do '" + script + "'");
    const std::string out = wintest::OutputDir("qtz");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(), Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        // The result shows over the dimmed scene with my ten cards; the table
        // goes on by itself 5 s later, so what follows takes less.
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.ResultDialog() != nullptr; }, 40000));
        lobby.WaitFor([] { return false; }, 300);
        const DWORD shown = ::GetTickCount();

        RECT client;
        ::GetClientRect(table, &client);
        const int w = client.right, h = client.bottom, n = 10;
        const int x0 = (w - 18 * n - 253) / 2;
        const RECT hand{x0 - 4, h - 176 - 44, x0 + 18 * n + 71 + 4, h - 176 + 96 + 24};
        // A press on the second card, a sweep to the seventh, the release.
        const int y = h - 176 + 50;
        ::PostMessageA(table, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0 + 18 + 5, y));
        for (int card = 2; card <= 6; ++card)
            ::PostMessageA(table, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x0 + 18 * card + 5, y));
        ::PostMessageA(table, WM_LBUTTONUP, 0, MAKELPARAM(x0 + 18 * 6 + 5, y));
        lobby.WaitFor([] { return false; }, 400);
        const wintest::Image swept = CLobbyStandIn::ClientShot(table, hand);

        // The whole scene again, dimmed once.
        ::RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        lobby.WaitFor([] { return false; }, 400);
        const wintest::Image whole = CLobbyStandIn::ClientShot(table, hand);
        // Both pictures were taken while the result stood.
        const DWORD taken = ::GetTickCount() - shown;
        const bool resultStood = lobby.ResultDialog() != nullptr;
        EXPECT_TRUE(wintest::SavePng(swept, out + "result-swept.png"));
        EXPECT_TRUE(wintest::SavePng(whole, out + "result-redrawn.png"));
        EXPECT_TRUE(lobby.SaveShot(out + "result-table.png"));
        ASSERT_LT(taken, 4000u);
        ASSERT_TRUE(resultStood);
        // Where the sweep's rectangles overlapped, a second dim would have
        // left darker strips. The turn clock under the result window counts
        // its seconds meanwhile: its place is left out.
        RECT result;
        ::GetWindowRect(lobby.ResultDialog(), &result);
        POINT below{0, result.bottom};
        ::ScreenToClient(table, &below);
        const int clockX = (w - 200) / 2;
        RECT clock{clockX - 45, below.y - 10, clockX + 45, below.y + 75};
        ::OffsetRect(&clock, -hand.left, -hand.top);
        EXPECT_EQ(DifferingPixels(swept, whole, clock), 0);
        // The clock's place is not all of the hand.
        EXPECT_LT((clock.right - clock.left) * (clock.bottom - clock.top),
                  swept.width * swept.height / 3);
    }
    host.Stop(server);
}

// The key colour of the buttons' pictures holds for every picture a button
// shows: a hover picture with magenta where the normal picture has none
// shows what lies under the button there, never magenta.
TEST_F(TableSceneTest, AHoverPictureKeepsItsKeyColourTransparent) {
    const std::string folder = CLobbyStandIn::CopyInstallation("keycolour");
    ASSERT_FALSE(folder.empty());
    const std::string button = folder + "\\qtz\\image\\button\\";
    // The "1分" button: its normal picture has no magenta in the middle;
    // its hover picture gets a block of it there.
    const RECT block{20, 10, 50, 25};
    ASSERT_EQ(MagentaInBmp(button + "OnePointUp.bmp", block, false), 0);
    ASSERT_EQ(MagentaInBmp(button + "OnePointOn.bmp", block, true), 30 * 15);

    testpeers::Peer server = host.Start("game_server.py --script game_scenarios/my_turn.txt");
    const std::string out = wintest::OutputDir("qtz");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(DistDir(), folder, Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        const int kOnePoint = 1007;
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Ready(kOnePoint); }, 40000));
        HWND onePoint = ::GetDlgItem(table, kOnePoint);
        RECT r;
        ::GetWindowRect(onePoint, &r);
        lobby.WaitFor([] { return false; }, 300);
        const wintest::Image normal = wintest::CaptureScreen(r);
        EXPECT_EQ(MagentaPixels(normal), 0);

        // The pointer over the button, as a player moves it.
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::SetCursorPos(middle.x, middle.y);
        POINT inButton = middle;
        ::ScreenToClient(onePoint, &inButton);
        ::PostMessageA(onePoint, WM_MOUSEMOVE, 0, MAKELPARAM(inButton.x, inButton.y));
        lobby.WaitFor([] { return false; }, 600);
        const wintest::Image hover = wintest::CaptureScreen(r);
        EXPECT_TRUE(wintest::SavePng(normal, out + "keycolour-normal.png"));
        EXPECT_TRUE(wintest::SavePng(hover, out + "keycolour-hover.png"));
        EXPECT_TRUE(lobby.SaveShot(out + "keycolour-table.png"));
        // The hover picture shows (it differs from the normal one) and its
        // key colour does not.
        EXPECT_GT(DifferingPixels(normal, hover), 0);
        EXPECT_EQ(MagentaPixels(hover), 0);
    }
    host.Stop(server);
}

// A lost link cuts a bomb film in the middle; after the reconnection the
// next bomb's film starts from its first frame, and its sound plays. There
// is no sound device here: the sound is seen as the table's opening of
// "qtz\\sound\\bomb.wav" in its own installation copy, which it does for
// every play whether a device takes the sound or not.
TEST_F(TableSceneTest, ABombFilmCutByALostLinkLeavesTheNextOneWhole) {
    SoundWatch sound;
    ASSERT_EQ(StartSoundWatch(host, "films", sound), "");
    const std::string& folder = sound.folder;
    const std::string& log = sound.log;

    // Every connection: a desk, a deal, p2002's bomb of four nines, then the
    // test's go-ahead, and the server closes the connection.
    const std::string script =
        "expect RequestDesk;; " + DeskAndDeal() +
        ";; send <GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\">"
        "<player id=\"2002\"/><card number=\"9\" suit=\"0\"/><card number=\"9\" suit=\"1\"/>"
        "<card number=\"9\" suit=\"2\"/><card number=\"9\" suit=\"3\"/></Message></GameMessage>"
        ";; await;; close";
    testpeers::Peer server = host.Start("game_server.py --do '" + script + "'");
    const std::string out = wintest::OutputDir("qtz");
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(folder, folder, Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        // The first film has started: its sound came with its first frame.
        if (!lobby.WaitFor([&] { return Opens(log, "bomb.wav") > 0; }, 40000)) {
            lobby.SaveShot(out + "bomb-first.png");
            FAIL() << "the first bomb's film never started";
        }
        const DWORD started = ::GetTickCount();
        host.Tell(server, "go");
        // The lost link stops the table's films where they are; the film
        // lasts 1.2 s, and the box comes at once.
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Box(1) != nullptr; }, 20000))
            << "the lost link was not noticed";
        const DWORD noticed = ::GetTickCount() - started;
        std::cout << "the lost link was noticed " << noticed << " ms into the film\n";
        EXPECT_TRUE(lobby.SaveShot(out + "bomb-cut.png"));
        // Only a loss inside the film (1.2 s) cuts it: one noticed later
        // proves nothing about the next film.
        ASSERT_LT(noticed, 1200u) << "the link was lost after the film had ended";
        const int before = Opens(log, "bomb.wav");

        // The table connects again and the next desk's bomb comes.
        const bool played = lobby.WaitFor([&] { return Opens(log, "bomb.wav") > before; }, 60000);
        EXPECT_TRUE(lobby.SaveShot(out + "bomb-after-reconnection.png"));
        EXPECT_TRUE(played) << "the bomb after the reconnection had no sound: its film "
                               "went on from the frame where the cut one stopped";
    }
    host.Stop(server);
    host.Stop(sound.watch);
}

namespace {

// The desk and the deal, then p2003 (the seat before mine) plays the three
// of diamonds and the turn is mine.
std::string DealAndMyTurn() {
    return DeskAndDeal() +
           ";; send <GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\">"
           "<player id=\"2003\"/>" +
           Card(3, 2) +
           "</Message></GameMessage>"
           ";; send <GameMessage game=\"QTZ\"><Message name=\"BeginChuPai\" type=\"Request\">"
           "<player id=\"tester\" remainTime=\"30\"/></Message></GameMessage>";
}

int CountLines(const std::vector<std::string>& lines, const std::string& start) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.compare(0, start.size(), start) == 0;
    return n;
}

} // namespace

// The server refuses my play ("ChuPaiFailed") and accepts my next one in
// the same turn: the refusal's box says why, the play, pass and hint buttons
// come back with my card still raised, and my second press plays it.
TEST_F(TableSceneTest, ARefusedPlayGivesTheTurnBackAndTheNextPressPlays) {
    const std::string script =
        "expect RequestDesk;; " + DealAndMyTurn() +
        ";; expect ChuPai;; send <GameMessage game=\"QTZ\"><Message name=\"ChuPaiFailed\" "
        "type=\"Request\"><player id=\"tester\"/></Message></GameMessage>"
        ";; expect ChuPai 2;; send <GameMessage game=\"QTZ\"><Message name=\"ChuPai\" "
        "type=\"Request\"><player id=\"tester\"/>" +
        Card(4, 2) +
        "</Message></GameMessage>"
        ";; send <GameMessage game=\"QTZ\"><Message name=\"BeginChuPai\" type=\"Request\">"
        "<player id=\"2002\" remainTime=\"20\"/></Message></GameMessage>";
    testpeers::Peer server = host.Start("game_server.py --do '" + script + "'");
    const std::string out = wintest::OutputDir("qtz");
    const int kPlay = 1004, kPass = 1005, kHint = 1006;
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(DistDir(), DistDir(), Fields(server.port)));
        ASSERT_NE(lobby.WaitTable(30000), nullptr);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Ready(kPlay) && lobby.Ready(kHint); }, 40000))
            << "my turn never came";
        EXPECT_TRUE(lobby.Ready(kPass));
        // The hint raises the lowest single that beats the three: my four.
        lobby.Click(kHint);
        lobby.Click(kPlay);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Box(1) != nullptr; }, 20000))
            << "no box for the refusal";
        EXPECT_TRUE(lobby.SaveShot(out + "refused-play-box.png"));
        // The box closes itself after 2 s; the turn is mine again.
        const bool back = lobby.WaitFor(
            [&] {
                return lobby.Box(1) == nullptr && lobby.Ready(kPlay) && lobby.Ready(kPass) &&
                       lobby.Ready(kHint);
            },
            10000);
        lobby.WaitFor([] { return false; }, 300);
        EXPECT_TRUE(lobby.SaveShot(out + "refused-play-buttons-back.png"));
        ASSERT_TRUE(back) << "the play, pass and hint buttons did not come back";
        // The same card, still raised, goes out with one press.
        lobby.Click(kPlay);
        EXPECT_TRUE(
            lobby.WaitFor([&] { return !lobby.Shown(kPlay) && !lobby.Shown(kHint); }, 10000))
            << "the game did not go on";
        lobby.WaitFor([] { return false; }, 300);
        EXPECT_TRUE(lobby.SaveShot(out + "refused-play-then-played.png"));
    }
    const std::vector<std::string> lines = host.Stop(server);
    EXPECT_EQ(CountLines(lines, "RECV text ChuPai tester,4,2"), 2);
    EXPECT_EQ(CountLines(lines, "RECV text ChuPai"), 2);
}

// My pass by hand, then the next player's bomb: its film starts with its
// sound, and once it ends the multiple shown under my hand has doubled.
TEST_F(TableSceneTest, AfterMyPassTheNextPlayersBombHasItsFilmAndCounts) {
    SoundWatch sound;
    ASSERT_EQ(StartSoundWatch(host, "passbomb", sound), "");
    const std::string script =
        "expect RequestDesk;; " + DealAndMyTurn() +
        ";; expect ChuPai;; send <GameMessage game=\"QTZ\"><Message name=\"ChuPai\" "
        "type=\"Request\"><player id=\"tester\"/></Message></GameMessage>"
        ";; send <GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\">"
        "<player id=\"2002\"/>" +
        Card(9, 0) + Card(9, 1) + Card(9, 2) + Card(9, 3) + "</Message></GameMessage>";
    testpeers::Peer server = host.Start("game_server.py --do '" + script + "'");
    const std::string out = wintest::OutputDir("qtz");
    const int kPass = 1005;
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(sound.folder, sound.folder, Fields(server.port)));
        HWND table = lobby.WaitTable(30000);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Ready(kPass); }, 40000))
            << "my turn never came";
        lobby.WaitFor([] { return false; }, 300);
        // The multiple, drawn under the middle of my hand.
        RECT client;
        ::GetClientRect(table, &client);
        const int mx = (client.right - 200) / 2;
        const RECT multiple{mx - 60, client.bottom - 60, mx + 60, client.bottom - 5};
        const wintest::Image before = CLobbyStandIn::ClientShot(table, multiple);
        const int bombs = Opens(sound.log, "bomb.wav");
        lobby.Click(kPass);
        if (!lobby.WaitFor([&] { return Opens(sound.log, "bomb.wav") > bombs; }, 20000)) {
            lobby.SaveShot(out + "pass-then-bomb.png");
            FAIL() << "the bomb after my pass had no film";
        }
        // The film lasts 1.2 s; the bomb counts when it ends.
        wintest::Image after;
        const bool counted = lobby.WaitFor(
            [&] {
                after = CLobbyStandIn::ClientShot(table, multiple);
                return DifferingPixels(before, after) > 0;
            },
            8000);
        EXPECT_TRUE(lobby.SaveShot(out + "pass-then-bomb.png"));
        EXPECT_TRUE(wintest::SavePng(before, out + "pass-then-bomb-multiple-before.png"));
        EXPECT_TRUE(wintest::SavePng(after, out + "pass-then-bomb-multiple-after.png"));
        EXPECT_TRUE(counted) << "the multiple shown did not take the bomb";
    }
    host.Stop(server);
    host.Stop(sound.watch);
}

// With the sound switched off, a lost link and the reconnection to a desk
// that is no match: no sound file is opened after the switch, and the
// button that switches the sound on still shows, the other one not.
TEST_F(TableSceneTest, AReconnectionKeepsTheSoundOff) {
    SoundWatch sound;
    ASSERT_EQ(StartSoundWatch(host, "mute", sound), "");
    // Every connection: the deal and my turn, then the test's go-ahead, and
    // the server closes the connection.
    const std::string script = "expect RequestDesk;; " + DealAndMyTurn() + ";; await;; close";
    testpeers::Peer server = host.Start("game_server.py --do '" + script + "'");
    const std::string out = wintest::OutputDir("qtz");
    const int kPlay = 1004, kSoundOff = 1047, kSoundOn = 1058;
    {
        CLobbyStandIn lobby;
        ASSERT_TRUE(lobby.StartClient(sound.folder, sound.folder, Fields(server.port)));
        ASSERT_NE(lobby.WaitTable(30000), nullptr);
        ASSERT_TRUE(lobby.WaitFor([&] { return lobby.Ready(kPlay); }, 40000))
            << "my turn never came";
        ASSERT_TRUE(lobby.Ready(kSoundOff));
        lobby.Click(kSoundOff);
        ASSERT_TRUE(
            lobby.WaitFor([&] { return lobby.Ready(kSoundOn) && !lobby.Shown(kSoundOff); }, 5000));
        const int opened = AllOpens(sound.log);
        host.Tell(server, "go");
        ASSERT_TRUE(lobby.WaitFor([&] { return !lobby.Ready(kPlay); }, 20000))
            << "the lost link was not noticed";
        // Back at the desk: the second deal and my turn again.
        const bool again = lobby.WaitFor([&] { return lobby.Ready(kPlay); }, 60000);
        lobby.WaitFor([] { return false; }, 300);
        EXPECT_TRUE(lobby.SaveShot(out + "mute-after-reconnection.png"));
        ASSERT_TRUE(again) << "my turn did not come back after the reconnection";
        EXPECT_EQ(AllOpens(sound.log), opened) << "sounds played after the switch";
        EXPECT_TRUE(lobby.Ready(kSoundOn));
        EXPECT_FALSE(lobby.Shown(kSoundOff));
    }
    host.Stop(server);
    host.Stop(sound.watch);
}
