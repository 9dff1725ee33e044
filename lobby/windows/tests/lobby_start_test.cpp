// Tovarin.exe from a copy of the installation folder, under Wine and Xvfb,
// against the scripted lobby server: the install command, one lobby per
// machine, the login window, the main window, the reconnection, notices and
// the kick.
#include "LobbyDriver.h"
#include "PeerHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using lobbydriver::Installation;
using lobbydriver::Lobby;

const char kLoginTitle[] = "Tovarin";
const char kMainTitle[] = "游戏大厅";
const char kTableTitle[] = "Vesk斗地主";

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, prefix.size(), prefix) == 0;
    }));
}

using lobbydriver::Hex;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Waits for the login window with its start button enabled (the start-up
// steps are done).
HWND ReadyLogin(Lobby& lobby) {
    HWND login = lobby.WaitFor(kLoginTitle, 30000);
    if (!login) return nullptr;
    lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 30000);
    return login;
}

void TypeAndStart(HWND login, const char* user, const char* pass) {
    lobbydriver::SetItemText(login, 1001, user);
    lobbydriver::SetItemText(login, 1002, pass);
    lobbydriver::Click(login, IDOK);
}

// A box of the lobby: a visible dialog with that caption and an OK button.
HWND WaitBox(Lobby& lobby, const char* caption, int ms) {
    HWND box = nullptr;
    lobbydriver::WaitUntil([&] { return (box = lobby.Box(caption)) != nullptr; }, ms);
    return box;
}

RECT ScreenRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

// What the player uses lies whole inside the login window, below the top
// window that covers its upper part, and no two of them overlap.
void ExpectLoginLaidOut(Lobby& lobby, HWND login) {
    HWND top = nullptr;
    for (HWND h : lobby.Windows())
        if (::GetWindow(h, GW_OWNER) == login) top = h;
    ASSERT_TRUE(top);
    const RECT window = ScreenRect(login);
    const RECT cover = ScreenRect(top);
    const int ids[] = {1001, 1002, IDOK, IDCANCEL, 1012, 1013, 1029, 1030, 1033, 1034, 1035, 1036};
    std::vector<RECT> rects;
    for (int id : ids) {
        const RECT r = ScreenRect(::GetDlgItem(login, id));
        EXPECT_TRUE(r.left >= window.left && r.right <= window.right && r.bottom <= window.bottom)
            << id;
        EXPECT_GE(r.top, cover.bottom) << id;
        for (size_t i = 0; i < rects.size(); ++i) {
            RECT both;
            EXPECT_FALSE(::IntersectRect(&both, &r, &rects[i])) << id << " and " << ids[i];
        }
        rects.push_back(r);
    }
    // The top window lies over the login window, not under it.
    bool topFirst = false;
    for (HWND h : lobby.Windows()) {
        if (h == top) topFirst = true;
        if (h == login) break;
    }
    EXPECT_TRUE(topFirst);
}

class LobbyStart : public ::testing::Test {
protected:
    testpeers::PeerHost m_host;
};

TEST_F(LobbyStart, RegWritesThePathAndOpensNoWindow) {
    Installation install;
    Lobby lobby(install, "reg");
    ASSERT_TRUE(lobby.Started());
    bool window = false;
    const bool ended = lobbydriver::WaitUntil(
        [&] {
            window = window || !lobby.Windows().empty();
            return lobby.Ended(0);
        },
        30000);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(window);
    // The registry view of this build: a 32-bit program in a 64-bit prefix
    // reads and writes under Wow6432Node, as the lobby did.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tovarin", 0, KEY_READ, &key));
    char path[MAX_PATH] = "";
    DWORD size = sizeof(path);
    const LONG read =
        ::RegQueryValueExA(key, "path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    ::RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, read);
    EXPECT_EQ(0, _stricmp((install.Folder() + "Tovarin.exe").c_str(), path)) << path;
}

// The browser helper in the Windows folder, as the lobby installs it.
std::string HelperInPlace() {
    char folder[MAX_PATH] = "";
    ::GetWindowsDirectoryA(folder, sizeof(folder));
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + "Pagewarden.dll";
}

bool HelperRegistered() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, "Pagewarden.IPagewarden\\CLSID", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

bool RunReg(const Installation& install) {
    Lobby lobby(install, "reg");
    return lobby.Started() && lobby.Ended(30000);
}

// A running browser holds the helper open, so the copy fails: the file in
// place is registered when it is the installation's own, never otherwise.
TEST_F(LobbyStart, RegRegistersTheHelperInPlaceWhenItIsOurs) {
    Installation install;
    const std::string helper = HelperInPlace();
    struct Case {
        const char* name;
        bool ours;
    } cases[] = {{"our helper", true}, {"another file", false}};
    for (const Case& c : cases) {
        if (c.ours) {
            ASSERT_TRUE(
                ::CopyFileA((install.Folder() + "Pagewarden.dll").c_str(), helper.c_str(), FALSE));
        } else {
            HANDLE file = ::CreateFileA(helper.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            DWORD written = 0;
            ::WriteFile(file, "not the helper", 14, &written, nullptr);
            ::CloseHandle(file);
        }
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Pagewarden.IPagewarden");
        ASSERT_FALSE(HelperRegistered());
        // Held open for reading, as a loaded library is: it cannot be
        // overwritten, and it can still be loaded.
        HANDLE held = ::CreateFileA(helper.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(RunReg(install)) << c.name;
        ::CloseHandle(held);
        EXPECT_EQ(HelperRegistered(), c.ours) << c.name;
    }
    // Nothing holds the file now: the helper is copied and registered again.
    EXPECT_TRUE(RunReg(install));
    EXPECT_TRUE(HelperRegistered());
}

TEST_F(LobbyStart, SecondLobbyIsRefusedUnlessTheDeveloperMarkerIsThere) {
    Installation install;
    Lobby first(install);
    ASSERT_TRUE(first.WaitFor(kLoginTitle, 30000));

    Lobby second(install);
    HWND box = nullptr;
    lobbydriver::WaitUntil([&] { return (box = second.Find("错误")) != nullptr; }, 30000);
    ASSERT_TRUE(box);
    EXPECT_EQ("检测到游戏大厅已经开启,请先关闭原游戏大厅!", lobbydriver::ItemText(box, 0xFFFF));
    EXPECT_FALSE(second.Find(kLoginTitle));
    lobbydriver::Click(box, IDOK);
    EXPECT_TRUE(second.Ended(20000));

    install.AddDeveloperMarker();
    Lobby third(install);
    EXPECT_TRUE(third.WaitFor(kLoginTitle, 30000));
    EXPECT_FALSE(first.Ended(0));
}

class LobbyLogin : public LobbyStart, public ::testing::WithParamInterface<bool> {};

TEST_P(LobbyLogin, LogsInAndOpensTheLobby) {
    const bool packets = GetParam();
    testpeers::Peer server = m_host.Start("lobby_server.py --user alice:secret");
    Installation install;
    install.UseServer(server.port, packets);
    install.SetConfig("SYSTEM", "time4", "1");
    install.AddDeveloperMarker();
    Lobby lobby(install);
    HWND login = ReadyLogin(lobby);
    ASSERT_TRUE(login);
    lobbydriver::SetItemText(login, 1001, "Alice ");
    lobbydriver::SetItemText(login, 1002, "secret");
    lobbydriver::WaitUntil([] { return false; }, 500);
    if (!packets) {
        ExpectLoginLaidOut(lobby, login);
        lobbydriver::SaveScreenShot(lobby.Windows(), "login-window.png");
    }
    TypeAndStart(login, "Alice ", "secret");
    HWND main = lobby.WaitFor(kMainTitle, 30000);
    ASSERT_TRUE(main);
    EXPECT_FALSE(lobby.Find(kLoginTitle));
    EXPECT_EQ("0", install.Config("SYSTEM", "time4"));
    lobbydriver::WaitUntil([] { return false; }, 1500);
    if (!packets) lobbydriver::SaveShot(main, "main-window.png");
    // Minimised, the window paints its icon without harm and comes back.
    // (Under Wine the icon itself cannot be asked for from another process:
    // WM_GETICON and WM_QUERYDRAGICON sent across processes fail.)
    ::ShowWindow(main, SW_MINIMIZE);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return ::IsIconic(main) != FALSE; }, 5000));
    ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::ShowWindow(main, SW_RESTORE);
    EXPECT_TRUE(lobbydriver::WaitUntil([&] { return !::IsIconic(main); }, 5000));
    EXPECT_FALSE(lobby.Ended(0));
    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(lobby.Ended(20000));
    const std::vector<std::string> lines = m_host.Stop(server);
    const std::string form = packets ? "packet" : "text";
    EXPECT_TRUE(HasLine(lines, "VALIDATE " + form + " id=alice ok"));
    EXPECT_TRUE(HasLine(lines, "RECV " + form + " RequestRoomList"));
}

INSTANTIATE_TEST_SUITE_P(Forms, LobbyLogin, ::testing::Values(false, true));

TEST_F(LobbyStart, RefusalEmptiesThePassPhraseAndKeepsTheWindow) {
    testpeers::Peer server = m_host.Start("lobby_server.py --user alice:secret");
    Installation install;
    install.UseServer(server.port, false);
    install.AddDeveloperMarker();
    Lobby lobby(install);
    HWND login = ReadyLogin(lobby);
    ASSERT_TRUE(login);
    TypeAndStart(login, "alice", "wrong");
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            return lobbydriver::ItemText(login, 1002).empty() &&
                   lobbydriver::IsItemEnabled(login, IDOK);
        },
        30000));
    lobbydriver::WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(lobby.Find(kLoginTitle));
    EXPECT_FALSE(lobby.Find(kMainTitle));
    const std::vector<std::string> lines = m_host.Stop(server);
    EXPECT_TRUE(HasLine(lines, "VALIDATE text id=alice bad"));
}

// The boxes of the lobby with that caption that are shown now.
int CountBoxes(const Lobby& lobby, const char* caption) {
    int count = 0;
    for (HWND h : lobby.Windows())
        if (lobbydriver::CaptionOf(h) == caption) ++count;
    return count;
}

// A start-up step that fails (the updater's settings are missing, so the
// engine step cannot load the address book) shows one box, and no other one
// when the step's 30 s time-out has passed while the box is up.
TEST_F(LobbyStart, AFailedStartUpStepShowsOneBoxPastItsTimeOut) {
    Installation install;
    Lobby lobby(install);
    ASSERT_TRUE(lobby.WaitFor(kLoginTitle, 30000));
    HWND box = WaitBox(lobby, "错误", 30000);
    ASSERT_TRUE(box);
    const DWORD shown = ::GetTickCount();
    int most = 0;
    lobbydriver::WaitUntil(
        [&] {
            most = std::max(most, CountBoxes(lobby, "错误"));
            return ::GetTickCount() - shown >= 35000;
        },
        40000);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(CountBoxes(lobby, "错误"), 1);
}

// The lobby started from another working folder (as a browser starts it)
// still finds the updater beside itself and starts it there.
TEST_F(LobbyStart, OldClientVersionStartsTheUpdaterFromTheProgramFolder) {
    testpeers::Peer server = m_host.Start("lobby_server.py --user alice:secret --low-version");
    Installation install;
    install.UseServer(server.port, false);
    install.AddUpdater();
    const std::string elsewhere = install.WorkingFolderWithMarker("elsewhere");
    Lobby lobby(install, "", elsewhere);
    HWND login = ReadyLogin(lobby);
    ASSERT_TRUE(login);
    TypeAndStart(login, "alice", "secret");
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] {
            if (HWND box = WaitBox(lobby, "提示", 0)) lobbydriver::Click(box, IDOK);
            return !install.UpdaterRecord().empty();
        },
        30000));
    const std::string record = Lower(install.UpdaterRecord());
    EXPECT_NE(std::string::npos, record.find("args: .")) << record;
    std::string folder = Lower(install.Folder());
    folder.pop_back();
    EXPECT_NE(std::string::npos, record.find("cwd: " + folder + "\n")) << record;
    EXPECT_TRUE(lobby.Ended(20000));
    EXPECT_FALSE(lobby.Find(kMainTitle));
}

// The table window of a card-game client: records the lobby's notices.
struct NoticeRecord {
    std::string text, targets;
    int kind, parameter;
};
std::vector<NoticeRecord> g_notices;

LRESULT CALLBACK TableProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data->cbData == 1032) {
            const char* p = static_cast<const char*>(data->lpData);
            NoticeRecord r;
            r.text.assign(p, strnlen(p, 512));
            r.targets.assign(p + 512, strnlen(p + 512, 512));
            std::memcpy(&r.kind, p + 1024, 4);
            std::memcpy(&r.parameter, p + 1028, 4);
            g_notices.push_back(r);
        }
        return TRUE;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

struct TableWindow {
    HWND hwnd;
    TableWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TableProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LobbyTestTable";
        ::RegisterClassA(&wc);
        hwnd = ::CreateWindowExA(0, "LobbyTestTable", kTableTitle, WS_OVERLAPPED, -2000, -2000, 50,
                                 50, nullptr, nullptr, wc.hInstance, nullptr);
        g_notices.clear();
    }
    ~TableWindow() { ::DestroyWindow(hwnd); }
};

HWND LogIn(Lobby& lobby) {
    return lobbydriver::LogIn(lobby, "alice", "secret");
}

// The parameter: the lobby speaks packets. A notice packet carries only
// the body and the style: the parameter of styles 6 and 7 is the text
// form's alone, so in packets no notice reaches the client.
class LobbyNotices : public LobbyStart, public ::testing::WithParamInterface<bool> {};

TEST_P(LobbyNotices, NoticesPopUpStackAndReachTheClient) {
    const bool packets = GetParam();
    const std::string hello = Hex("欢迎来到游戏大厅$活动,http://127.0.0.1/act$");
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:800 --push notice:2::gbkhex=" + hello +
        " --push notice:3::gbkhex=" + Hex("第二条消息") + " --push notice:5::third" +
        " --push notice:4::gbkhex=" + Hex("第四条") + " --push notice:6:12|2:skip" +
        " --push notice:6:12|3:six --push notice:7:0|30:seven --push notice:1::gbkhex=" +
        Hex("公告"));
    TableWindow table;
    Installation install;
    install.UseServer(server.port, packets);
    install.AddDeveloperMarker();
    Lobby lobby(install);
    ASSERT_TRUE(LogIn(lobby));

    std::vector<HWND> popups;
    auto finalRects = [&] {
        popups.clear();
        for (HWND h : lobby.Windows())
            if (lobbydriver::CaptionOf(h) == "Vesk系统消息") popups.push_back(h);
        return popups.size() == 4;
    };
    ASSERT_TRUE(lobbydriver::WaitUntil(finalRects, 30000)) << popups.size();
    EXPECT_TRUE(WaitBox(lobby, "公告信息", 30000));
    // Grown in full, each notice stands on the one before: the notices grow
    // at their own pace, slower on a busy machine.
    std::vector<RECT> rects;
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    auto stacked = [&] {
        rects.clear();
        for (HWND h : popups) {
            RECT r;
            ::GetWindowRect(h, &r);
            rects.push_back(r);
        }
        std::sort(rects.begin(), rects.end(),
                  [](const RECT& a, const RECT& b) { return a.bottom > b.bottom; });
        if (rects[0].bottom != work.bottom - 5) return false;
        for (size_t i = 1; i < rects.size(); ++i)
            if (rects[i - 1].top != rects[i].bottom) return false;
        return true;
    };
    lobbydriver::WaitUntil(stacked, 20000);
    EXPECT_EQ(work.bottom - 5, rects[0].bottom);
    EXPECT_EQ(work.right - 5, rects[0].right);
    for (size_t i = 1; i < rects.size(); ++i)
        EXPECT_EQ(rects[i - 1].top, rects[i].bottom) << i;
    lobbydriver::SaveScreenShot(popups, packets ? "popup-packet.png" : "popup.png");

    if (packets) {
        // The styles 6 and 7 came before the box of style 1, which is up.
        EXPECT_TRUE(g_notices.empty()) << g_notices.size();
        const std::vector<std::string> lines = m_host.Stop(server);
        EXPECT_EQ(8, CountPrefix(lines, "SENT packet Notice"));
        return;
    }
    ASSERT_TRUE(lobbydriver::WaitUntil([] { return g_notices.size() >= 2; }, 10000));
    EXPECT_EQ(2u, g_notices.size());
    EXPECT_EQ("six", g_notices[0].text);
    EXPECT_EQ("12", g_notices[0].targets);
    EXPECT_EQ(1, g_notices[0].kind);
    EXPECT_EQ(1, g_notices[0].parameter);
    EXPECT_EQ("seven", g_notices[1].text);
    EXPECT_EQ("0", g_notices[1].targets);
    EXPECT_EQ(0, g_notices[1].kind);
    EXPECT_EQ(30, g_notices[1].parameter);
}

INSTANTIATE_TEST_SUITE_P(Forms, LobbyNotices, ::testing::Values(false, true));

// A kick that asks to reconnect marks the connection lost as an error does.
TEST_F(LobbyStart, LostConnectionReconnects) {
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:300 --push kick:False:True:again");
    Installation install;
    install.UseServer(server.port, false);
    install.AddDeveloperMarker();
    Lobby lobby(install);
    ASSERT_TRUE(LogIn(lobby));
    HWND kick = WaitBox(lobby, "提示", 30000);
    ASSERT_TRUE(kick);
    lobbydriver::Click(kick, IDOK);
    HWND lost = WaitBox(lobby, "错误", 30000);
    HWND back = lost ? WaitBox(lobby, "提示", 40000) : nullptr;
    EXPECT_TRUE(lost);
    EXPECT_TRUE(back);
    EXPECT_TRUE(lobby.Find(kMainTitle));
    const std::vector<std::string> lines = m_host.Stop(server);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_EQ(2, CountPrefix(lines, "VALIDATE text id=alice ok")) << all;
    EXPECT_EQ(2, CountPrefix(lines, "RECV text RequestRoomList")) << all;
}

TEST_F(LobbyStart, KickWithCloseEndsTheLobby) {
    testpeers::Peer server = m_host.Start(
        "lobby_server.py --user alice:secret --push pause:500 --push kick:True:True:gbkhex=" +
        Hex("您已被请出大厅"));
    Installation install;
    install.UseServer(server.port, false);
    install.AddDeveloperMarker();
    Lobby lobby(install);
    ASSERT_TRUE(LogIn(lobby));
    HWND box = WaitBox(lobby, "提示", 30000);
    ASSERT_TRUE(box);
    lobbydriver::Click(box, IDOK);
    EXPECT_TRUE(lobby.Ended(20000));
    const std::vector<std::string> lines = m_host.Stop(server);
    EXPECT_EQ(1, CountPrefix(lines, "LOGIN "));
}

} // namespace
