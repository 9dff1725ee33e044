// qtz.exe from the installation folder against the scripted game server:
// the table opens at the desk's size, lays its buttons out once the images
// have loaded, reports to a window titled as the lobby's, and ends through
// its error boxes when its settings are incomplete.
#include "PeerHost.h"
#include "WindowTest.h"
#include "box_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

const char kTableTitle[] = "Vesk斗地主";
const char kLobbyTitle[] = "游戏大厅";

std::string DistDir() {
    return testenv::InstalledFolder();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

unsigned Be32(const std::string& d, size_t at) {
    return (static_cast<unsigned char>(d[at]) << 24) |
           (static_cast<unsigned char>(d[at + 1]) << 16) |
           (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
}
unsigned Le32(const std::string& d, size_t at) {
    return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8) |
           (static_cast<unsigned char>(d[at + 2]) << 16) |
           (static_cast<unsigned char>(d[at + 3]) << 24);
}

// The size of an installed picture, read from its file header (PNG or BMP).
SIZE PictureSize(const std::string& relative) {
    const std::string d = ReadFile(DistDir() + "\\" + relative);
    if (d.size() > 24 && d.compare(1, 3, "PNG") == 0)
        return SIZE{static_cast<LONG>(Be32(d, 16)), static_cast<LONG>(Be32(d, 20))};
    if (d.size() > 26 && d.compare(0, 2, "BM") == 0)
        return SIZE{static_cast<LONG>(Le32(d, 18)), static_cast<LONG>(Le32(d, 22))};
    return SIZE{0, 0};
}

// ---- the lobby's window: records every status report

struct Report {
    ULONG_PTR kind;
    std::string name;
    double money, second;
};
std::vector<Report> g_reports;

LRESULT CALLBACK LobbyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data->cbData == 272) {
            const char* p = static_cast<const char*>(data->lpData);
            Report r;
            r.kind = data->dwData;
            r.name.assign(p, strnlen(p, 256));
            std::memcpy(&r.money, p + 256, 8);
            std::memcpy(&r.second, p + 264, 8);
            g_reports.push_back(r);
        }
        return TRUE;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

struct LobbyWindow {
    HWND hwnd;
    LobbyWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LobbyProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClientTestLobby";
        ::RegisterClassA(&wc);
        hwnd = ::CreateWindowExA(0, "ClientTestLobby", kLobbyTitle, WS_OVERLAPPED, -2000, -2000, 50,
                                 50, nullptr, nullptr, wc.hInstance, nullptr);
        g_reports.clear();
    }
    ~LobbyWindow() { ::DestroyWindow(hwnd); }
};

// ---- the client process

struct Client {
    PROCESS_INFORMATION pi{};
    bool started = false;

    Client(const std::string& arguments, const std::string& folder) {
        std::string line = "\"" + DistDir() + "\\qtz.exe\" " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        started = ::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder.c_str(), &si, &pi) != FALSE;
    }
    ~Client() {
        if (!started) return;
        wintest::EndProgram(pi.hProcess, pi.dwProcessId);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    bool Ended(int ms) {
        bool ended = false;
        wintest::WaitFor(
            [&] { return ended = ::WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; }, ms,
            true);
        return ended;
    }
    std::vector<HWND> Windows() const { return wintest::ProcessWindows(pi.dwProcessId, false); }
    HWND Table() const {
        for (HWND h : Windows()) {
            char title[64] = "";
            ::GetWindowTextA(h, title, sizeof(title));
            if (std::strcmp(title, kTableTitle) == 0) return h;
        }
        return nullptr;
    }
    // A message box of the client: a visible dialog with an OK button (1).
    HWND Box() const {
        for (HWND h : Windows()) {
            char cls[32] = "";
            ::GetClassNameA(h, cls, sizeof(cls));
            char title[64] = "";
            ::GetWindowTextA(h, title, sizeof(title));
            RECT r;
            ::GetWindowRect(h, &r);
            if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(h) &&
                std::strcmp(title, kTableTitle) != 0 && ::GetDlgItem(h, 1))
                return h;
        }
        return nullptr;
    }
    HWND WaitTable(int ms) {
        HWND table = nullptr;
        wintest::WaitFor([&] { return (table = Table()) != nullptr && ::IsWindowVisible(table); },
                         ms, true);
        return table;
    }
    HWND WaitBox(int ms) {
        HWND box = nullptr;
        wintest::WaitFor([&] { return (box = Box()) != nullptr; }, ms, true);
        return box;
    }
};

std::string Arguments(int port, const char* extra = "") {
    return std::string(" 127.0.0.1  tester ") + std::to_string(port) + " 5 ticket 0 0 0 0 1 0" +
           extra;
}

RECT ClientRectOf(HWND child, HWND table) {
    RECT r;
    ::GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ::ScreenToClient(table, &tl);
    ::ScreenToClient(table, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

// The pictures of the table window itself, below "qtz\\image\\".
const char* const kWindowPictures[] = {
    "desk\\bg.jpg",         "button\\MinizUp.bmp", "button\\MinizOn.bmp", "button\\CloseUp.bmp",
    "button\\CloseOn.bmp",  "button\\SoundUp.png", "button\\SoundOn.png", "button\\SilentUp.png",
    "button\\SilentOn.png", "desk\\RigthBg.png",   "desk\\PeopleNum.png", "desk\\PeopleNum2.png",
};

// An installation folder of its own: the settings (changed by edit), the
// message-id table and the pictures of the window; none of the image
// table's pictures.
std::string SmallInstallation(const char* name, const std::map<std::string, std::string>& edit) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root =
        std::string(temp) + "qtz_client_" + name + "_" + std::to_string(::GetCurrentProcessId());
    // Made anew: process ids come back, and a folder left by an earlier run
    // may hold what that run put there ("110.txt").
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    for (const char* sub :
         {"", "\\qtz", "\\qtz\\image", "\\qtz\\image\\desk", "\\qtz\\image\\button"})
        ::CreateDirectoryA((root + sub).c_str(), nullptr);
    const std::string dist = DistDir();
    ::CopyFileA((dist + "\\qtz\\QTZMsg.ini").c_str(), (root + "\\qtz\\QTZMsg.ini").c_str(), FALSE);
    for (const char* picture : kWindowPictures)
        EXPECT_TRUE(::CopyFileA((dist + "\\qtz\\image\\" + picture).c_str(),
                                (root + "\\qtz\\image\\" + picture).c_str(), FALSE))
            << picture;
    std::istringstream in(ReadFile(dist + "\\qtz\\config.ini"));
    std::string line, out;
    while (std::getline(in, line)) {
        const std::string key = line.substr(0, line.find('='));
        auto it = edit.find(key);
        if (it == edit.end()) {
            out += line + "\n";
        } else if (!it->second.empty()) {
            out += key + "=" + it->second + "\n";
        }
    }
    WriteFile(root + "\\qtz\\config.ini", out);
    return root;
}

SIZE BoxSizeFor(const std::string& text) {
    int textW = 0, textH = 0;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = text.find('\n', from);
        const std::string piece =
            text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!piece.empty()) {
            const SIZE s = boxtest::MeasureLine(piece);
            textW = std::max<int>(textW, s.cx);
            textH += s.cy + 3;
        }
        if (end == std::string::npos) break;
        from = end + 1;
    }
    const boxtest::Layout l = boxtest::ExpectedLayout(textW, textH, 0, 0);
    return SIZE{l.width, l.height};
}

// The client's box, waited for and checked to be sized for text; null when
// none came.
HWND BoxSizedFor(Client& client, const std::string& text) {
    HWND box = client.WaitBox(30000);
    if (!box) return nullptr;
    RECT r;
    ::GetWindowRect(box, &r);
    const SIZE want = BoxSizeFor(text);
    EXPECT_EQ(r.right - r.left, want.cx);
    EXPECT_EQ(r.bottom - r.top, want.cy);
    return box;
}

void AnswerOk(HWND box) {
    ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
}

struct ClientTest : ::testing::Test {
    testpeers::PeerHost host;
};

} // namespace

TEST_F(ClientTest, OpensAtTheDeskSizeAndLaysOutItsButtons) {
    LobbyWindow lobby;
    testpeers::Peer server = host.Start("game_server.py");
    Client client(Arguments(server.port), DistDir());
    ASSERT_TRUE(client.started);
    HWND table = client.WaitTable(30000);
    ASSERT_NE(table, nullptr);

    // The client area is the desk picture's size.
    const SIZE desk = PictureSize("qtz\\image\\desk\\bg.jpg");
    ASSERT_GT(desk.cx, 0);
    RECT m_client{};
    ::GetClientRect(table, &m_client);
    EXPECT_EQ(m_client.right, desk.cx);
    EXPECT_EQ(m_client.bottom, desk.cy);

    const int actionIds[] = {1000, 1004, 1005, 1006, 1007, 1008, 1009,
                             1010, 1059, 1060, 1065, 1066, 1078, 1079};
    for (int id : actionIds)
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(table, id))) << id;

    // The first report: not laid out, money -1.0, the player id.
    ASSERT_TRUE(wintest::WaitFor([] { return !g_reports.empty(); }, 10000, true));
    EXPECT_EQ(g_reports[0].kind, 1u);
    EXPECT_EQ(g_reports[0].money, -1.0);
    EXPECT_EQ(g_reports[0].second, 0.0);
    EXPECT_EQ(g_reports[0].name, "tester");

    // Laid out once the images have loaded: every button by the layout table.
    HWND play = ::GetDlgItem(table, 1004);
    const SIZE outcard = PictureSize("qtz\\image\\button\\OutcardUp.bmp");
    ASSERT_TRUE(wintest::WaitFor(
        [&] {
            RECT r;
            ::GetWindowRect(play, &r);
            return r.right - r.left == outcard.cx && r.bottom - r.top == outcard.cy;
        },
        30000, true));
    const int W = desk.cx, H = desk.cy;
    const SIZE passUp = PictureSize("qtz\\image\\button\\PassUp.bmp");
    const SIZE twoCard = PictureSize("qtz\\image\\button\\TwoCardUp.bmp");
    const SIZE autoPlay = PictureSize("qtz\\image\\button\\AutoPlayUp.png");
    const SIZE cancelAuto = PictureSize("qtz\\image\\button\\CancelAutoPlayUp.png");
    const SIZE sort = PictureSize("qtz\\image\\button\\SortUp.png");
    const SIZE ready = PictureSize("qtz\\image\\button\\ReadyUp.bmp");
    const SIZE prompt = PictureSize("qtz\\image\\desk\\PromptBg.png");
    const SIZE goOn = PictureSize("qtz\\image\\button\\GoOnGameUp.bmp");
    const int b = twoCard.cx, s = b + b / 2, row = H - passUp.cy - 196;
    const int x1 = (W - 4 * b - 200) / 2, x2 = (W - 3 * b / 2 - 4 * b - 200) / 2,
              x3 = (W - b / 2 - 2 * b - 200) / 2;
    const int x4 = (W - prompt.cx - 200) / 2 - goOn.cx - 50 + prompt.cx;
    const int y4 = (H - prompt.cy) / 2 - goOn.cy - 15 + prompt.cy;
    struct Place {
        int id, x, y;
    };
    const Place places[] = {
        // Sort stands 10 pixels after the wider of auto-play and its cancel.
        {1039, autoPlay.cx + 30, H - autoPlay.cy - 10},
        {1016, autoPlay.cx + 30, H - cancelAuto.cy - 10},
        {1057, autoPlay.cx + 30 + (std::max)(autoPlay.cx, cancelAuto.cx) + 10, H - sort.cy - 10},
        {1061, -1000, -1000},
        {1062, -1000, -1000},
        {1000, (W - ready.cx - 200) / 2, row},
        {1004, x1, row},
        {1005, x1 + s, row},
        {1006, x1 + 2 * s, row},
        {1007, x2, row},
        {1008, x2 + s, row},
        {1009, x2 + 2 * s, row},
        {1010, x2 + 3 * s, row},
        {1059, x3, row},
        {1065, x3, row},
        {1078, x3, row},
        {1060, x3 + s, row},
        {1066, x3 + s, row},
        {1079, x3 + s, row},
        {1003, x4, y4},
        {1002, x4 - goOn.cx - 5, y4},
    };
    for (const Place& p : places) {
        const RECT r = ClientRectOf(::GetDlgItem(table, p.id), table);
        EXPECT_EQ(r.left, p.x) << p.id;
        EXPECT_EQ(r.top, p.y) << p.id;
    }
    const RECT close = ClientRectOf(::GetDlgItem(table, 1063), table);
    const SIZE closeUp = PictureSize("qtz\\image\\button\\CloseUp.bmp");
    EXPECT_EQ(close.left, W - closeUp.cx - 10);
    EXPECT_EQ(close.top, 2);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(table, 1063)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(table, 1047))); // the sound is on
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(table, 1058)));
    for (int id : actionIds)
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(table, id))) << id;

    // The picture a player sees once the game flow shows its buttons: the
    // test shows the play row, auto-play and sort as the table will.
    for (int id : {1004, 1005, 1006, 1039, 1057}) {
        HWND button = ::GetDlgItem(table, id);
        ::ShowWindow(button, SW_SHOWNA);
        ::PostMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    }
    wintest::WaitFor([] { return false; }, 800, true);
    ::RedrawWindow(table, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    wintest::WaitFor([] { return false; }, 500, true);
    // Xvfb runs no window manager to keep the owned panel over the table
    // once the table is mapped: raise it as one would.
    for (HWND h : client.Windows()) {
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (::GetWindow(h, GW_OWNER) == table && std::strcmp(cls, "#32770") == 0 &&
            ::IsWindowVisible(h)) {
            ::SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    wintest::WaitFor([] { return false; }, 500, true);
    RECT shot;
    ::GetWindowRect(table, &shot);
    const wintest::Image image = wintest::CaptureScreen(shot);
    EXPECT_TRUE(wintest::SavePng(image, wintest::OutputDir("qtz") + "table-laid-out.png"));
    // The felt shows in the middle of the desk.
    const COLORREF middle = image.At(W / 3, H / 3);
    EXPECT_GT(GetGValue(middle), GetRValue(middle) + 40);
    host.Stop(server);
}

TEST_F(ClientTest, EachMissingSettingShowsItsTextAndEndsTheTable) {
    struct Case {
        const char* key;
        const char* value; // "" removes the key
        const char* text;
    };
    const Case cases[] = {
        {"ping", "", "错误:\n打开config.ini文件时缺少了ping字段,\n强烈建议您重新安装!"},
        {"time1", "", "错误:\n打开config.ini文件时缺少了time1字段,\n强烈建议您重新安装!"},
        {"time2", "-5", "错误:\n打开config.ini文件时缺少了time2字段,\n强烈建议您重新安装!"},
        {"soundon", "2", "错误:\n打开config.ini文件时缺少了soundon字段,\n强烈建议您重新安装!"},
        {"advulr", "", "错误:\n打开config.ini文件时缺少了advulr字段,\n强烈建议您重新安装!"},
    };
    testpeers::Peer server = host.Start("game_server.py");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        LobbyWindow lobby;
        const std::string folder = SmallInstallation(c.key, {{c.key, c.value}});
        Client client(Arguments(server.port), folder);
        ASSERT_TRUE(client.started);
        HWND box = BoxSizedFor(client, c.text);
        ASSERT_NE(box, nullptr);
        AnswerOk(box);
        // One box, then the table ends: no question follows.
        EXPECT_TRUE(client.Ended(15000));
        ASSERT_FALSE(g_reports.empty());
        EXPECT_EQ(g_reports.back().money, -1.0);
    }
    host.Stop(server);
}

// The tick starts once the settings have been read: while a missing
// setting's box waits for OK, a server that never answers brings no box of
// the tick (no "你网络速度过慢" over it with time limits of 0).
TEST_F(ClientTest, AMissingSettingsBoxStandsAloneBeforeTheTickRuns) {
    testpeers::Peer server = host.Start("game_server.py --no-validate");
    LobbyWindow lobby;
    const std::string folder = SmallInstallation("silent", {{"time2", ""}});
    Client client(Arguments(server.port), folder);
    ASSERT_TRUE(client.started);
    HWND box =
        BoxSizedFor(client, "错误:\n打开config.ini文件时缺少了time2字段,\n强烈建议您重新安装!");
    ASSERT_NE(box, nullptr);
    // Two seconds with the box open: the same box still asks, alone.
    wintest::WaitFor([] { return false; }, 2000, true);
    EXPECT_TRUE(::IsWindowVisible(box));
    EXPECT_EQ(client.Box(), box);
    AnswerOk(box);
    EXPECT_TRUE(client.Ended(15000));
    host.Stop(server);
}

// Set-up shows one box and ends the table once: the loader starts only
// after the settings have been read, so its report (here a load whose
// settings lack "advulr", which would end the table with a box of its own)
// never comes inside a missing setting's box. The lobby hears one -1.0.
TEST_F(ClientTest, SetUpShowsOneBoxAndSendsOneReport) {
    testpeers::Peer server = host.Start("game_server.py");
    LobbyWindow lobby;
    const std::string folder = SmallInstallation("onebox", {{"ping", ""}, {"advulr", ""}});
    Client client(Arguments(server.port), folder);
    ASSERT_TRUE(client.started);
    HWND box =
        BoxSizedFor(client, "错误:\n打开config.ini文件时缺少了ping字段,\n强烈建议您重新安装!");
    ASSERT_NE(box, nullptr);
    // A small installation loads within a second: long enough for a
    // second box to come.
    std::vector<HWND> boxes{box};
    wintest::WaitFor(
        [&] {
            HWND now = client.Box();
            if (now && std::find(boxes.begin(), boxes.end(), now) == boxes.end())
                boxes.push_back(now);
            return false;
        },
        4000, true);
    EXPECT_EQ(boxes.size(), 1u) << "a second box came over the first";
    // OK to whatever box is open, until the table has ended.
    const bool ended = wintest::WaitFor(
        [&] {
            if (HWND open = client.Box()) AnswerOk(open);
            return ::WaitForSingleObject(client.pi.hProcess, 0) == WAIT_OBJECT_0;
        },
        15000, true);
    ASSERT_TRUE(ended);
    int quits = 0;
    for (const Report& r : g_reports)
        quits += r.money == -1.0;
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(g_reports.size(), 1u);
    host.Stop(server);
}

TEST_F(ClientTest, AMissingDeskPictureShowsTheReinstallText) {
    LobbyWindow lobby;
    testpeers::Peer server = host.Start("game_server.py");
    const std::string folder = SmallInstallation("nodesk", {});
    ::DeleteFileA((folder + "\\qtz\\image\\desk\\bg.jpg").c_str());
    Client client(Arguments(server.port), folder);
    HWND box = client.WaitBox(30000);
    ASSERT_NE(box, nullptr);
    RECT r;
    ::GetWindowRect(box, &r);
    const SIZE want = BoxSizeFor("安装目录下可能缺少了文件,强烈建议您重新安装!");
    EXPECT_EQ(r.right - r.left, want.cx);
    AnswerOk(box);
    EXPECT_TRUE(client.Ended(15000));
    host.Stop(server);
}

// Every picture of the window itself is needed: each one missing ends the
// table with the reinstall text. With all of them (and none of the image
// table's pictures, which the buttons take empty) the table lays out.
TEST_F(ClientTest, EachMissingWindowPictureShowsTheReinstallText) {
    testpeers::Peer server = host.Start("game_server.py");
    const std::string folder = SmallInstallation("windowpictures", {});
    const std::string text = "安装目录下可能缺少了文件,强烈建议您重新安装!";
    for (const char* missing : kWindowPictures) {
        SCOPED_TRACE(missing);
        LobbyWindow lobby;
        const std::string path = folder + "\\qtz\\image\\" + missing;
        const std::string aside = path + ".aside";
        ASSERT_TRUE(::MoveFileA(path.c_str(), aside.c_str()));
        Client client(Arguments(server.port), folder);
        ASSERT_TRUE(client.started);
        HWND box = BoxSizedFor(client, text);
        ASSERT_NE(box, nullptr);
        AnswerOk(box);
        EXPECT_TRUE(client.Ended(15000));
        ASSERT_FALSE(g_reports.empty());
        EXPECT_EQ(g_reports.back().money, -1.0);
        ASSERT_TRUE(::MoveFileA(aside.c_str(), path.c_str()));
    }

    // All of them there: laid out, no box.
    Client client(Arguments(server.port), folder);
    HWND table = client.WaitTable(30000);
    ASSERT_NE(table, nullptr);
    HWND ready = ::GetDlgItem(table, 1000);
    RECT desk;
    ::GetClientRect(table, &desk);
    ASSERT_TRUE(wintest::WaitFor(
        [&] { return ClientRectOf(ready, table).left == (desk.right - 200) / 2; }, 30000, true));
    EXPECT_EQ(client.Box(), nullptr);
    host.Stop(server);
}

TEST_F(ClientTest, OtherTokenCountsEndSilently) {
    testpeers::Peer server = host.Start("game_server.py");
    for (const char* count : {"ten", "twelve"}) {
        SCOPED_TRACE(count);
        const std::string base =
            "127.0.0.1 tester " + std::to_string(server.port) + " 5 ticket 0 0 0 0 1";
        Client client(std::string(count) == "ten" ? base : base + " 0 extra", DistDir());
        ASSERT_TRUE(client.started);
        EXPECT_TRUE(client.Ended(20000));
        EXPECT_EQ(client.Table(), nullptr);
    }
    const std::vector<std::string> lines = host.Stop(server);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("CONNECTED"), std::string::npos) << line;
}

TEST_F(ClientTest, ASecondClientRunsOnlyWith110Txt) {
    testpeers::Peer server = host.Start("game_server.py");
    Client first(Arguments(server.port), DistDir());
    ASSERT_NE(first.WaitTable(30000), nullptr);

    const std::string without = SmallInstallation("second", {});
    Client refused(Arguments(server.port), without);
    EXPECT_TRUE(refused.Ended(20000));
    EXPECT_EQ(refused.Table(), nullptr);

    WriteFile(without + "\\110.txt", "allow\n");
    Client allowed(Arguments(server.port), without);
    EXPECT_NE(allowed.WaitTable(30000), nullptr);
    host.Stop(server);
}
