// The web login through the lobby program: Tovarin.exe started with the
// text a web page hands over, in a copy of the installation whose servers
// are the scripted lobby server (tests/peers/lobby_server.py).
#include "LoginRoad.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using loginroad::Lines;

// The folder comes from VESK_DIST_DIR, or is the working folder when that is unset. A Unix path
// gets Wine's drive for the root, so "/opt/dist" becomes "Z:/opt/dist"; a path with a drive letter
// stays as it is.
fs::path Installed() {
    std::string path = std::getenv("VESK_DIST_DIR") ? std::getenv("VESK_DIST_DIR") : ".";
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    return fs::path(path);
}

class TovarinWebLogin : public ::testing::Test {
protected:
    void SetUp() override {
        // The program, its libraries and data, without the card game.
        const fs::path from = Installed();
        m_folder = fs::path(m_inst.Folder());
        for (const auto& entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory()) {
                // Skin is the one subfolder copied, with all below it; the others are skipped.
                if (name == "Skin")
                    fs::copy(entry.path(), m_folder / name, fs::copy_options::recursive);
                continue;
            }
            const std::string ext = entry.path().extension().string();
            // The comparison is case-sensitive, hence both spellings of the extension.
            if (ext == ".dll" || ext == ".DLL" || name == "Tovarin.exe")
                fs::copy_file(entry.path(), m_folder / name, fs::copy_options::overwrite_existing);
        }
    }
    // The program is still running when a test body ends, so it is ended here, before its handles
    // are closed. The process handle stays null if Start was not reached or failed.
    void TearDown() override {
        if (m_process.hProcess) {
            wintest::EndProgram(m_process.hProcess, m_process.dwProcessId);
            ::CloseHandle(m_process.hProcess);
            ::CloseHandle(m_process.hThread);
        }
    }

    // Both servers start first because the files written below need their ports. Only the lobby
    // server is returned: the tests stop it themselves to read its lines.
    testpeers::Peer Install(const std::string& arguments) {
        const testpeers::Peer lobby = m_host.Start("lobby_server.py " + arguments);
        const testpeers::Peer notice = m_host.Start("lobby_server.py --http --notice Welcome");
        m_inst.system["notice_url"] = "http://127.0.0.1:" + std::to_string(notice.port) + "/n.htm";
        m_inst.WriteConfig();
        m_inst.WriteServers({loginroad::Loopback(lobby.port)});
        m_inst.WriteUpdater("127.0.0.1", lobby.port + 1, lobby.port);
        return lobby;
    }
    // Call it after Install, which writes the settings into the same folder. The program path is
    // quoted because it may hold blanks, and with a null application name Windows takes the
    // program from this line. A failed ASSERT leaves only this function, not the test.
    void Start(const std::string& arguments) {
        std::string line = "\"" + (m_folder / "Tovarin.exe").string() + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                     m_folder.string().c_str(), &startup, &m_process));
    }
    // A visible top-level window titled title, within ms.
    HWND WaitForWindow(const char* title, int ms) {
        HWND found = nullptr;
        wintest::WaitFor(
            [&] {
                found = ::FindWindowA(nullptr, title);
                return found && ::IsWindowVisible(found);
            },
            ms);
        return found;
    }

    loginroad::Servers m_host;
    loginroad::Installation m_inst;
    fs::path m_folder;
    PROCESS_INFORMATION m_process{};
};

TEST_F(TovarinWebLogin, TheHandedOverPairLogsInAndOpensTheLobby) {
    const testpeers::Peer lobby = Install("--user alice:pw1");
    // The digest of "pw1" with the lobby's salt, as the web page hands it.
    const std::string credential = "81BEF28734CD2036345B3EBEC4D8507B";
    // The outer quotes keep the whole text one argument. The name goes over as "Alice" while the
    // server's line must say "alice", so a difference in case must not stop the login.
    Start("\"javascript:veskgame_run_client('Alice," + credential + "')\"");
    HWND main = WaitForWindow("游戏大厅", 60000);
    ASSERT_NE(main, nullptr) << "no lobby window";
    // Once the window has painted its panes.
    wintest::Image shown;
    // The height test comes first so that row 50 lies inside the picture. The result is not
    // checked: after 10 s the picture is saved as it is.
    wintest::WaitFor(
        [&] {
            shown = wintest::CaptureWindow(main);
            // The centre pane and the top bar.
            return shown.height > 60 && shown.At(shown.width / 2, shown.height / 2) != 0 &&
                   shown.At(shown.width / 2, 50) != 0;
        },
        10000);
    wintest::SavePng(shown, wintest::OutputDir("download") + "tovarin-web-login.png");
    const std::vector<std::string> lines = m_host.Stop(lobby);
    EXPECT_EQ(Lines(lines, "VALIDATE").size(), 1u);
    // "id=alice ok" has 11 characters, so only the end of the line is compared.
    EXPECT_EQ(Lines(lines, "VALIDATE")[0].substr(Lines(lines, "VALIDATE")[0].size() - 11),
              "id=alice ok");
}

TEST_F(TovarinWebLogin, AMalformedPairOpensTheNormalLogin) {
    const testpeers::Peer lobby = Install("--user alice:pw1");
    // The part after the comma has 15 hex digits and then other text, where the pair above has 32
    // digits.
    Start("\"javascript:veskgame_run_client('alice,8111C31C9184929 or 1=1')\"");
    EXPECT_NE(WaitForWindow("Tovarin", 60000), nullptr) << "no login window";
    EXPECT_EQ(::FindWindowA(nullptr, "游戏大厅"), nullptr);
    // The server is stopped after the wait for the login window, so a login sent before that
    // window showed would be among its lines.
    EXPECT_TRUE(Lines(m_host.Stop(lobby), "LOGIN").empty()) << "a login was sent";
}

} // namespace
