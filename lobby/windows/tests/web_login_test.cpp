// The web login window under Xvfb against the scripted lobby server
// (tests/peers/lobby_server.py): the login with the handed-over credential,
// a refused login, a skin without its second frame, and a newer version that
// starts the updater.
#include "DlgAliLogin.h"
#include "DownloadTestSupport.h"
#include "LobbyData.h"
#include "LoginRoad.h"
#include "LoginTicket.h"
#include "SkinTestFiles.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using downloadtest::Box;
using downloadtest::Boxes;
using downloadtest::ThreadScript;
using loginroad::Lines;

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, the
// same as an empty file, so a caller can simply ask again until text arrives.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of a system message box of this thread titled caption (empty
// when there is none); closes it.
bool CloseSystemBox(const char* caption, std::string& text) {
    for (HWND box : wintest::ThreadWindows(::GetCurrentThreadId())) {
        char title[64] = {};
        ::GetWindowTextA(box, title, sizeof title);
        // The caption becomes a std::string so that the characters are compared and not two
        // pointers.
        if (caption != std::string(title)) continue;
        // 0xFFFF is the id a system message box gives its text control. Text beyond 255 characters
        // would be cut.
        char body[256] = {};
        ::GetDlgItemTextA(box, 0xFFFF, body, sizeof body);
        text = body;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        // The box may still be up at this point: IDOK was only posted, and the box's own message
        // loop acts on it later.
        return true;
    }
    return false;
}

// A test calls Install first, which starts the servers and fills the store, then Prepare, then
// DoModal. DoModal blocks, so whatever has to happen while the window is open goes into a
// ThreadScript made before it. The script returns false to be called again and true once it is
// done.
class WebLogin : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorded boxes are shared by the tests, so those of an earlier one must go.
        Boxes().clear();
        CDlgAliLogin::SetModalBox(&Ask);
        // The installation: settings, servers and the skin's login pictures.
        const fs::path installed(skintest::GeneratedSkinFolder());
        const fs::path skin = fs::path(m_inst.Folder()) / "Skin" / "Style1";
        fs::create_directories(skin);
        // The skin is copied so that a test can edit Skin.ini without touching the generated skin.
        fs::copy_file(installed / "Skin.ini", skin / "Skin.ini");
        fs::copy(installed / "login", skin / "login", fs::copy_options::recursive);
        m_skinFile = m_inst.Folder() + "Skin\\Style1\\Skin.ini";
    }
    // The box hook and both singletons outlive the fixture. Left in place, a user name from one
    // test would still be in the store for the next, where an empty name means that no login was
    // started.
    void TearDown() override {
        CDlgAliLogin::SetModalBox(nullptr);
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
    }
    // Static, to serve as a plain function pointer. The box is recorded instead of shown, so no
    // one has to close it.
    static int Ask(const char* text, const char* caption, int) {
        return downloadtest::RecordBox(text, caption);
    }

    // A lobby server with these arguments as the current server, a notice
    // page, and the store as the start-up leaves it.
    testpeers::Peer Install(const std::string& arguments) {
        // The lobby server starts first because its port goes into the server list and the
        // updater's settings below.
        const testpeers::Peer lobby = m_host.Start("lobby_server.py " + arguments);
        const testpeers::Peer notice = m_host.Start("lobby_server.py --http --notice Welcome");
        m_inst.system["notice_url"] = "http://127.0.0.1:" + std::to_string(notice.port) + "/n.htm";
        // The login test expects this to read 1 while the login runs and 0 again afterwards.
        m_inst.system["time4"] = "0";
        m_inst.WriteConfig();
        m_inst.WriteServers({loginroad::Loopback(lobby.port)});
        m_inst.WriteUpdater("127.0.0.1", lobby.port + 1, lobby.port);
        // Loading comes after all the writes, so the store sees the finished files.
        m_inst.LoadIntoFreshStore();
        return lobby;
    }
    // The web text passed last also holds the credential, as in ('alice,<credential>'). That lets
    // the updater test check that none of it reaches the updater's command line.
    void Prepare(CDlgAliLogin& dialog, const std::string& user, const std::string& credential) {
        dialog.SetProgramFolder(m_inst.Folder().c_str());
        dialog.SetParams(
            user.c_str(), credential.c_str(), m_skinFile.c_str(),
            ("javascript:veskgame_run_client('" + user + "," + credential + "')").c_str());
    }
    // Reads config.ini itself, not the store, so it shows what has been written to disk. A missing
    // key gives an empty string.
    std::string Time4() const {
        char value[16] = {};
        ::GetPrivateProfileStringA("SYSTEM", "time4", "", value, sizeof value,
                                   (m_inst.Folder() + "config.ini").c_str());
        return value;
    }

    loginroad::Servers m_host;
    loginroad::Installation m_inst;
    std::string m_skinFile;
};

// The name goes in as "Alice " and must reach both the store and the server as "alice", while the
// credential is stored unchanged.
TEST_F(WebLogin, LogsInWithTheCredentialAsHandedOver) {
    const testpeers::Peer lobby = Install("--user alice:pw1");
    const std::string credential = CredentialDigest("pw1", LoginSalt());
    ASSERT_EQ(credential.size(), 32u);
    CDlgAliLogin dialog;
    Prepare(dialog, "Alice ", credential);
    std::string time4During;
    ThreadScript script([&]() -> bool {
        // Once the login runs: the setting asks for a server choice.
        if (!dialog.GetSafeHwnd() || CLobbyData::Instance()->m_userName.empty()) return false;
        // Taken while the window is open, since the setting is back at 0 when DoModal returns.
        time4During = Time4();
        wintest::SavePng(wintest::CaptureWindow(dialog.GetSafeHwnd()),
                         wintest::OutputDir("download") + "web-login.png");
        return true;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CLobbyData* store = CLobbyData::Instance();
    EXPECT_EQ(store->m_userName, "alice");
    EXPECT_EQ(store->m_digest, credential);
    EXPECT_EQ(store->m_netType, 0);
    EXPECT_EQ(time4During, "1");
    EXPECT_EQ(Time4(), "0");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Lines(m_host.Stop(lobby), "VALIDATE"),
              std::vector<std::string>{"VALIDATE text id=alice ok"});
}

// The server knows alice with another password than the one behind the credential, so it answers
// bad.
TEST_F(WebLogin, ARefusedLoginStopsOnTheSecondFrameWithItsText) {
    const testpeers::Peer lobby = Install("--user alice:other");
    CDlgAliLogin dialog;
    Prepare(dialog, "alice", CredentialDigest("pw1", LoginSalt()));
    DWORD stoppedAt = 0;
    // Stays -1 if the script never gets as far as its second look, which fails the check below.
    int framesAfter = -1;
    CString statusAtStop;
    ThreadScript script([&]() -> bool {
        if (!dialog.GetSafeHwnd() || dialog.AnimationState() != CDlgAliLogin::kStopped)
            return false;
        // The first sight of the stopped animation only notes the time and the status text. Later
        // calls wait until 1500 ms have passed and then compare against them.
        if (stoppedAt == 0) {
            stoppedAt = ::GetTickCount();
            statusAtStop = dialog.StatusText();
            return false;
        }
        // A while later nothing has moved or restarted.
        if (::GetTickCount() - stoppedAt < 1500) return false;
        framesAfter = dialog.AnimationState();
        EXPECT_EQ(std::string(dialog.StatusText()), std::string(statusAtStop));
        wintest::SavePng(wintest::CaptureWindow(dialog.GetSafeHwnd()),
                         wintest::OutputDir("download") + "web-login-refused.png");
        ::SendMessageA(::GetDlgItem(dialog.GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
        return true;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(framesAfter, CDlgAliLogin::kStopped);
    EXPECT_FALSE(statusAtStop.IsEmpty());
    // The status must have moved on from the text for initialising.
    EXPECT_NE(std::string(statusAtStop), "初始化中。。。");
    const std::vector<std::string> lines = m_host.Stop(lobby);
    EXPECT_EQ(Lines(lines, "LOGIN").size(), 1u) << "the login was not started again";
    EXPECT_EQ(Lines(lines, "VALIDATE"), std::vector<std::string>{"VALIDATE text id=alice bad"});
}

// A null value makes WritePrivateProfileStringA remove the key, so the copied Skin.ini no longer
// names a second frame.
TEST_F(WebLogin, ASkinWithoutTheSecondFrameEndsWithABox) {
    Install("--user alice:pw1");
    ::WritePrivateProfileStringA("login_dlg", "ali_login_l2", nullptr, m_skinFile.c_str());
    CDlgAliLogin dialog;
    Prepare(dialog, "alice", CredentialDigest("pw1", LoginSalt()));
    std::string text;
    // This box is a real system box that doesn't pass through Ask, so the script has to find and
    // close it before DoModal can return.
    ThreadScript script([&]() -> bool { return CloseSystemBox("错误", text); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(text, "载入资源失败,请重新下载客户端!");
    EXPECT_TRUE(CLobbyData::Instance()->m_userName.empty()) << "no login was started";
}

TEST_F(WebLogin, ANewerVersionStartsTheUpdaterWithoutTheWebText) {
    const testpeers::Peer lobby = Install("--user alice:pw1 --low-version");
    // The stand-in updater records its arguments beside itself.
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    const fs::path updater = fs::path(m_inst.Folder()) / "Updater";
    // The stub goes to both places an updater may be started from. It writes arguments.txt beside
    // itself, so the folder that file appears in tells which copy ran.
    fs::copy_file(fs::path(self).parent_path() / "updater_stub.exe", updater / "Updater.exe");
    fs::copy_file(fs::path(self).parent_path() / "updater_stub.exe",
                  fs::path(m_inst.Folder()) / "Updater.exe");
    const std::string credential = CredentialDigest("pw1", LoginSalt());
    CDlgAliLogin dialog;
    Prepare(dialog, "alice", credential);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The box, when the poll saw the state first; the posted notice alone
    // starts the updater without one.
    ASSERT_LE(Boxes().size(), 1u);
    if (!Boxes().empty()) {
        EXPECT_EQ(Boxes()[0], (Box{"当前客户的版本过低!\r\n 将为您更新为最新版本...", "提示"}));
    }
    // Without a box the copy in the installation folder ran, with one the copy in its Updater
    // folder.
    const fs::path recorded =
        Boxes().empty() ? fs::path(m_inst.Folder()) / "arguments.txt" : updater / "arguments.txt";
    ASSERT_TRUE(testwait::WaitFor([&] { return fs::exists(recorded); }, 10000));
    std::string arguments;
    // The stub creates the file before it writes to it, so the file can exist and still be empty.
    // Reading is repeated until there is text.
    testwait::WaitFor(
        [&] {
            arguments = ReadText(recorded);
            return !arguments.empty();
        },
        2000);
    EXPECT_EQ(arguments, CDlgAliLogin::kUpdaterArgument);
    EXPECT_EQ(arguments.find(credential), std::string::npos);
    m_host.Stop(lobby);
}

} // namespace
