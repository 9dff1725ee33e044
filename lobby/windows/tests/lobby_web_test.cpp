// Tovarin.exe's web pages under Wine and Xvfb, through the browser
// stand-in's log: the main page is posted the login form, a page event asks
// for it again, and the top bar's page changes address and title (kept as a
// screenshot of the main window).
#include "LobbyDriver.h"
#include "PeerHost.h"
#include "StandinControls.h"
#include "StandinLog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lobbydriver::Installation;
using lobbydriver::Lobby;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

// The logged navigations (kind "Navigate") to address.
std::vector<std::vector<std::string>> NavigationsTo(const std::string& log,
                                                    const std::string& address) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : loom::web::ReadStandinLog(log)) {
        std::vector<std::string> f = Fields(line);
        if (f.size() >= 3 && f[0] == "browser" && f[1] == "Navigate" && f[2] == address)
            out.push_back(f);
    }
    return out;
}

struct ChildSearch {
    const char* className;
    const char* text;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    char name[64] = "", text[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    ::GetWindowTextA(hwnd, text, sizeof text);
    if (_stricmp(name, search->className) == 0 &&
        (!search->text || search->text == std::string(text)))
        search->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Children(HWND parent, const char* className, const char* text = nullptr) {
    ChildSearch search{className, text, {}};
    ::EnumChildWindows(parent, &CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The script calls (kind "Script") whose address starts with prefix.
int ScriptCalls(const std::string& log, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : loom::web::ReadStandinLog(log)) {
        std::vector<std::string> f = Fields(line);
        if (f.size() >= 3 && f[0] == "browser" && f[1] == "Script" &&
            f[2].compare(0, prefix.size(), prefix) == 0)
            ++count;
    }
    return count;
}

class LobbyWeb : public ::testing::Test {
protected:
    // The scripted server with these arguments and a lobby that logs its
    // browser stand-ins' navigations to m_log.
    void Start(const std::string& serverArguments) {
        m_server = m_host.Start("lobby_server.py --user alice:secret" + serverArguments);
        m_install.UseServer(m_server.port, false);
        m_install.AddDeveloperMarker();
        m_log = m_install.Folder() + "standin.log";
        ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", m_log.c_str());
        m_lobby = std::make_unique<Lobby>(m_install);
        ::SetEnvironmentVariableA("LOOM_STANDIN_LOG", nullptr);
    }

    testpeers::PeerHost m_host;
    testpeers::Peer m_server;
    Installation m_install;
    std::string m_log;
    std::unique_ptr<Lobby> m_lobby;
};

TEST_F(LobbyWeb, MainPageIsPostedTheFormAndTheBarSharesOnePage) {
    Start("");
    Lobby& lobby = *m_lobby;
    const std::string& log = m_log;

    HWND login = lobby.WaitFor("Tovarin", 30000);
    ASSERT_TRUE(login);
    lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 30000);
    lobbydriver::SetItemText(login, 1001, "alice");
    lobbydriver::SetItemText(login, 1002, "secret");
    lobbydriver::Click(login, IDOK);
    HWND main = lobby.WaitFor("游戏大厅", 30000);
    ASSERT_TRUE(main);

    const std::string mainPage = "http://127.0.0.1/main.htm";
    ASSERT_TRUE(
        lobbydriver::WaitUntil([&] { return !NavigationsTo(log, mainPage).empty(); }, 10000));
    std::vector<std::string> post = NavigationsTo(log, mainPage)[0];
    ASSERT_EQ(post.size(), 7u);
    EXPECT_EQ(post[5], "Content-Type: application/x-www-form-urlencoded");
    const std::string prefix = "membername=alice&memberpassword=";
    ASSERT_EQ(post[6].compare(0, prefix.size(), prefix), 0) << post[6];
    const std::string digest = post[6].substr(prefix.size());
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digest;

    // The page asks for itself again with the form (command 11); the event
    // itself is no navigation.
    std::vector<HWND> browsers = Children(main, "LoomBrowserStandin");
    ASSERT_EQ(browsers.size(), 1u);
    const char event[] = "javascript:veskgame_on_mainweb_event('1','')";
    COPYDATASTRUCT data{loom::web::kPageNavigationData, sizeof event, const_cast<char*>(event)};
    ::SendMessageA(browsers[0], WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_TRUE(
        lobbydriver::WaitUntil([&] { return NavigationsTo(log, mainPage).size() == 2; }, 10000));
    EXPECT_EQ(NavigationsTo(log, mainPage).back()[6], post[6]);

    std::vector<HWND> bbs = Children(main, "Button", "论  坛");
    std::vector<HWND> help = Children(main, "Button", "帮  助");
    ASSERT_EQ(bbs.size(), 1u);
    ASSERT_EQ(help.size(), 1u);
    ::SendMessageA(bbs[0], BM_CLICK, 0, 0);
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return NavigationsTo(log, "http://127.0.0.1/bbs.htm").size() == 1; }, 10000));
    ::SendMessageA(help[0], BM_CLICK, 0, 0);
    EXPECT_TRUE(lobbydriver::WaitUntil(
        [&] { return NavigationsTo(log, "http://127.0.0.1/help.htm").size() == 1; }, 10000));
    // One page for both: two browsers in the window, the main page's and
    // the bar's.
    EXPECT_EQ(Children(main, "LoomBrowserStandin").size(), 2u);
    lobbydriver::WaitUntil([] { return false; }, 1000);
    lobbydriver::SaveShot(main, "main-window-web.png");

    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(lobby.Ended(20000));
    m_host.Stop(m_server);
}

// A rebuild of the game tree selects the game node, whose introduction
// the main page ignores: only the player's own choices reach the page.
TEST_F(LobbyWeb, TreeRebuildsSendNoIntroductionToTheMainPage) {
    Start(" --rooms");
    Lobby& lobby = *m_lobby;
    const std::string& log = m_log;
    HWND main = lobbydriver::LogIn(lobby, "alice", "secret");
    ASSERT_TRUE(main);
    HWND tree = nullptr;
    auto root = [&] {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    };
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] {
            tree = lobbydriver::FindDescendant(main, "SysTreeView32", nullptr);
            return tree && root();
        },
        20000));
    // The player chooses the game's first category: the page hears of it
    // (so it has loaded).
    auto chooseCategory = [&] {
        const LPARAM category =
            ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root()));
        ASSERT_NE(category, 0);
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, category);
    };
    ASSERT_NO_FATAL_FAILURE(chooseCategory());
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return ScriptCalls(log, "javascript:instro(2,") == 1; }, 10000));
    // The tree is built again (the command a client download sends); then
    // the player chooses again. The page's requests are queued in order, so
    // a request of the rebuild would come before the second choice.
    ::SendMessageA(main, 6579, 5, 0);
    ASSERT_NO_FATAL_FAILURE(chooseCategory());
    ASSERT_TRUE(lobbydriver::WaitUntil(
        [&] { return ScriptCalls(log, "javascript:instro(2,") == 2; }, 10000));
    EXPECT_EQ(ScriptCalls(log, "javascript:instro(1,"), 0);

    ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(lobby.Ended(20000));
    m_host.Stop(m_server);
}

} // namespace
