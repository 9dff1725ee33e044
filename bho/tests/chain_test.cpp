// The whole chain from a web page to the lobby: "Tovarin.exe reg" of a copy
// of the installation puts the library into the Windows folder and registers
// that copy; the class then created as the browser creates it is the copy,
// and a navigation to the lobby's marker starts the real lobby, which logs in
// with the handed-over pair against the scripted lobby server and opens its
// main window.
#include "CBoxCloser.h"
#include "CFakeBrowser.h"
#include "LobbyDriver.h"
#include "PagewardenTestSupport.h"
#include "PeerHost.h"
#include "WindowTest.h"

#include <windows.h>
#include <exdispid.h>
#include <initguid.h>

#include "Pagewarden_h.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kLobbyKey[] = "SOFTWARE\\Tovarin";
const char kMainTitle[] = "游戏大厅";
// The digest of "pw1" with the lobby's salt, as the web page hands it over.
const wchar_t kAddress[] = L"http://www.example.test/go?javascript:veskgame_run_client('Alice,"
                           L"8111C31C91849296C410B177B3D87125')";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RegistryText(HKEY root, const std::string& key, const char* value) {
    char text[1024] = "";
    DWORD size = sizeof(text) - 1;
    if (::RegGetValueA(root, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return "";
    return text;
}

std::string ClassKey() {
    wchar_t wide[40] = {};
    ::StringFromGUID2(CLSID_IPagewarden, wide, 40);
    char text[40] = {};
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return std::string("CLSID\\") + text;
}

std::string WindowsCopy() {
    char folder[MAX_PATH] = "";
    ::GetWindowsDirectoryA(folder, sizeof(folder));
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + "Pagewarden.dll";
}

HWND VisibleWindow(const char* title) {
    HWND window = ::FindWindowA(nullptr, title);
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

// The lobby key and the library's registration as they were before the
// test, put back after it.
class PagewardenChain : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        m_hadPath = !RegistryText(HKEY_LOCAL_MACHINE, kLobbyKey, "path").empty();
        m_path = RegistryText(HKEY_LOCAL_MACHINE, kLobbyKey, "path");
    }
    void TearDown() override {
        lobbydriver::EndProgramsIn(m_install.Folder());
        pagewardentest::RunProgram("regsvr32.exe /s /u \"" + WindowsCopy() + "\"");
        ::DeleteFileA(WindowsCopy().c_str());
        if (m_hadPath)
            ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, kLobbyKey, "path", REG_SZ, m_path.c_str(),
                              static_cast<DWORD>(m_path.size() + 1));
        else
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kLobbyKey);
        ::CoUninitialize();
    }

    testpeers::PeerHost m_host;
    lobbydriver::Installation m_install;
    bool m_hadPath = false;
    std::string m_path;
};

TEST_F(PagewardenChain, RegInstallsTheHelperAndANavigationLogsTheLobbyIn) {
    const testpeers::Peer server = m_host.Start("lobby_server.py --user alice:pw1");
    m_install.UseServer(server.port, false);
    // The lobby's own folder is its working folder: this marker there lets
    // it run beside the lobbies of other tests.
    m_install.AddDeveloperMarker();
    ::DeleteFileA(WindowsCopy().c_str());

    {
        lobbydriver::Lobby reg(m_install, "reg");
        ASSERT_TRUE(reg.Started());
        ASSERT_TRUE(reg.Ended(30000));
        EXPECT_TRUE(reg.Windows().empty());
    }
    const std::string library = ReadFile(m_install.Folder() + "Pagewarden.dll");
    ASSERT_FALSE(library.empty());
    EXPECT_TRUE(library == ReadFile(WindowsCopy())) << "no copy in the Windows folder";
    EXPECT_EQ(
        0, _stricmp(
               WindowsCopy().c_str(),
               RegistryText(HKEY_CLASSES_ROOT, ClassKey() + "\\InprocServer32", nullptr).c_str()));
    EXPECT_EQ(0, _stricmp((m_install.Folder() + "Tovarin.exe").c_str(),
                          RegistryText(HKEY_LOCAL_MACHINE, kLobbyKey, "path").c_str()));

    // The browser creates the registered class: the copy is what loads.
    IObjectWithSite* object = nullptr;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_IPagewarden, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IObjectWithSite, reinterpret_cast<void**>(&object)));
    char loaded[MAX_PATH] = "";
    ::GetModuleFileNameA(::GetModuleHandleA("Pagewarden.dll"), loaded, sizeof(loaded));
    EXPECT_EQ(0, _stricmp(WindowsCopy().c_str(), loaded)) << loaded;

    CFakeBrowser* browser = new CFakeBrowser(true);
    ASSERT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(browser)));
    CFakeBrowser::FireResult fired{};
    std::vector<CBoxCloser::Box> boxes;
    {
        CBoxCloser closer;
        fired = browser->Fire(DISPID_BEFORENAVIGATE2, kAddress);
        boxes = closer.Boxes();
    }
    object->SetSite(nullptr);
    object->Release();
    browser->Release();
    EXPECT_EQ(S_OK, fired.m_result);
    EXPECT_TRUE(fired.m_cancelled);
    EXPECT_TRUE(boxes.empty());

    HWND main = nullptr;
    wintest::WaitFor([&] { return (main = VisibleWindow(kMainTitle)) != nullptr; }, 90000, true);
    ASSERT_NE(nullptr, main) << "the lobby did not open its main window";
    DWORD lobbyProcess = 0;
    ::GetWindowThreadProcessId(main, &lobbyProcess);
    EXPECT_NE(::GetCurrentProcessId(), lobbyProcess);
    wintest::WaitFor([] { return false; }, 1500, true);
    wintest::SavePng(wintest::CaptureWindow(main),
                     wintest::OutputDir("pagewarden") + "chain-main-window.png");

    lobbydriver::EndProgramsIn(m_install.Folder());
    const std::vector<std::string> lines = m_host.Stop(server);
    std::vector<std::string> validations;
    for (const std::string& line : lines)
        if (line.compare(0, 9, "VALIDATE ") == 0) validations.push_back(line);
    ASSERT_EQ(1u, validations.size());
    EXPECT_EQ("VALIDATE text id=alice ok", validations[0]);
}

} // namespace
