// The library as the browser meets it: created through its registered class,
// given a fake browser as its site, and sent navigation events laid out as
// the browser sends them. The lobby is a stub program at the registry's
// "path" that records the command line it receives.
#include "CBoxCloser.h"
#include "CFakeBrowser.h"
#include "PagewardenTestSupport.h"

#include <windows.h>
#include <exdispid.h>
#include <initguid.h>

#include "Pagewarden_h.h"

#include <gtest/gtest.h>

#include "WaitFor.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using pagewardentest::LibraryPath;
using pagewardentest::RunRegsvr32;
using pagewardentest::TestFolder;

namespace {

const char kKey[] = "SOFTWARE\\Tovarin";
// The last digit tells the two failures apart: 0 when the key is absent, 1 when the key is there
// but its "path" is refused.
const char kNoKeyText[] = "Tovarin注册表信息读取失败,错误代码:0!";
const char kNoPathText[] = "Tovarin注册表信息读取失败,错误代码:1!";

// What the registry held under the lobby's key before the tests, put back
// after them.
struct SavedLobbyKey {
    bool m_existed = false;
    // Kept apart from m_existed so that a key without a "path" comes back as a key without one,
    // not with an empty value.
    bool m_hadPath = false;
    std::string m_path;
};

// Reads the key without changing it. A key that can't be opened leaves both flags false, which
// RestoreLobbyKey takes as "leave no key".
SavedLobbyKey SaveLobbyKey() {
    SavedLobbyKey saved;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return saved;
    saved.m_existed = true;
    char path[2048] = {};
    // The registry may hold a string without its terminating zero. Holding back one byte of the
    // zeroed buffer means the text assigned to m_path below always ends.
    DWORD size = sizeof(path) - 1;
    if (RegQueryValueExA(key, "path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size) ==
        ERROR_SUCCESS) {
        saved.m_hadPath = true;
        saved.m_path = path;
    }
    RegCloseKey(key);
    return saved;
}

// Converts from the ANSI code page. The result never has more characters than the input has bytes,
// so a buffer of text.size() is enough; a two-byte character shrinks to one, and the resize cuts
// off the rest. Empty or unconvertible text gives an empty string.
std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length : 0);
    return wide;
}

// Writes "path" with exactly these characters: no terminating zero is added
// (the wide call stores what it is given; the narrow one would add it).
void SetLobbyPath(const std::wstring& characters) {
    HKEY key = nullptr;
    // A failed ASSERT_EQ leaves only this function, not the calling test, which then runs on with
    // whatever the registry holds.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0,
                                             KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueExW(key, L"path", 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(characters.data()),
                             static_cast<DWORD>(characters.size() * sizeof(wchar_t))));
    RegCloseKey(key);
}

// Takes the key with everything below it. The result is ignored because a key that is already gone
// is just as good.
void DeleteLobbyKey() {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kKey);
}

void RestoreLobbyKey(const SavedLobbyKey& saved) {
    // Deleting first also removes what the tests wrote. If there was no key before, this is
    // already the whole restoration.
    DeleteLobbyKey();
    if (!saved.m_existed) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (saved.m_hadPath)
        RegSetValueExA(key, "path", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved.m_path.c_str()),
                       static_cast<DWORD>(saved.m_path.size() + 1));
    RegCloseKey(key);
}

using CanUnloadNow = HRESULT(WINAPI*)();
using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Registers the library once for the whole suite and gives each test a valid lobby path and a
// record file of its own. A test changes the real machine-wide registry, so it can't run beside
// another program that uses the same key.
class PagewardenBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        // Must come before the first SetUp, which overwrites "path".
        s_saved = SaveLobbyKey();
        // Only remembered here; SetUp asserts it, so after a failed registration every test fails
        // at once instead of testing some older registration.
        s_registered = RunRegsvr32("") == 0;
    }

    static void TearDownTestSuite() {
        RunRegsvr32("/u");
        // Runs after the last test, since each SetUp writes the key again.
        RestoreLobbyKey(s_saved);
        CoUninitialize();
    }

    void SetUp() override {
        ASSERT_TRUE(s_registered);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's name in the file name keeps one test from reading a record that another
        // test's lobby wrote late.
        m_record = TestFolder() + "pagewarden_" + name + ".txt";
        DeleteFileA(m_record.c_str());
        // Programs started from this process inherit the variable. The library runs inside this
        // process, so the stub it starts learns the file name this way.
        SetEnvironmentVariableA("VESK_STUB_RECORD", m_record.c_str());
        // SetLobbyPath adds no terminating zero, so it is part of the text here.
        SetLobbyPath(Widen(StubPath()) + L'\0');
    }

    void TearDown() override { DeleteFileA(m_record.c_str()); }

    static std::string StubPath() { return TestFolder() + "pagewarden_stub_lobby.exe"; }

    // A new object through the registered class, as the browser creates it.
    static IObjectWithSite* CreateObject() {
        IObjectWithSite* object = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_IPagewarden, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IObjectWithSite, reinterpret_cast<void**>(&object)));
        return object;
    }

    template <class Export> static Export LibraryExport(const char* name) {
        // Finds the library only while it is loaded and adds no reference to it, so an object must
        // have been created first. Otherwise the result is null.
        HMODULE module = GetModuleHandleA("Pagewarden.dll");
        return module ? reinterpret_cast<Export>(GetProcAddress(module, name)) : nullptr;
    }

    // The record the stub lobby wrote: its command line and its folder.
    bool ReadRecord(std::string* commandLine, std::string* folder, int ms) const {
        // Read until both lines are there: a loaded machine may show the
        // file a moment before it can be read.
        return testwait::WaitFor(
            [&] {
                // Opened afresh on each try, so a file that was missing or half written a moment
                // ago is read again from its start.
                std::ifstream file(m_record, std::ios::binary);
                return file && std::getline(file, *commandLine) && std::getline(file, *folder);
            },
            ms);
    }

    // Meant for checking that nothing started: a false result costs the full half second, while a
    // start seen within that time returns at once.
    bool LobbyStarted() const {
        std::string commandLine, folder;
        return ReadRecord(&commandLine, &folder, 500);
    }

    // Sets up one object in one browser, fires one event and takes both down.
    struct Navigation {
        CFakeBrowser::FireResult m_fired;
        std::vector<CBoxCloser::Box> m_boxes;
    };
    static Navigation Navigate(DISPID id, const wchar_t* address) {
        Navigation navigation = {};
        CFakeBrowser* browser = new CFakeBrowser(true);
        IObjectWithSite* object = CreateObject();
        if (object == nullptr) return navigation;
        EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(browser)));
        {
            // The closer lives only around the event, so the boxes it reports belong to that event
            // and not to SetSite before or after it. They are copied out before it is destroyed.
            CBoxCloser closer;
            navigation.m_fired = browser->Fire(id, address);
            navigation.m_boxes = closer.Boxes();
        }
        // Ends the connection and lets go of the browser before the object itself is released, in
        // the order a browser closes a window.
        object->SetSite(nullptr);
        object->Release();
        browser->Release();
        return navigation;
    }

    static SavedLobbyKey s_saved;
    static bool s_registered;
    std::string m_record;
};

SavedLobbyKey PagewardenBrowser::s_saved;
bool PagewardenBrowser::s_registered = false;

TEST_F(PagewardenBrowser, MarkerStartsTheLobbyWithTheTailAndCancels) {
    struct Case {
        const wchar_t* m_address;
        const char* m_tail;
    };
    const Case cases[] = {
        {L"javascript:veskgame_run_client('player1,5F4DCC3B')",
         "javascript:veskgame_run_client('player1,5F4DCC3B')"},
        // Only the part from the marker on reaches the lobby.
        {L"http://pay.example.test/back?to=javascript:veskgame_run_client('a,b')",
         "javascript:veskgame_run_client('a,b')"},
        {L"about:blank#javascript:veskgame_run_client", "javascript:veskgame_run_client"},
    };
    std::string folder = TestFolder();
    // TestFolder ends in a backslash but the folder the stub records does not: "C:\tests\" becomes
    // "C:\tests".
    folder.pop_back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_tail);
        // Without this, the record of the previous case would satisfy ReadRecord before the new
        // stub has written anything.
        DeleteFileA(m_record.c_str());
        const Navigation navigation = Navigate(DISPID_BEFORENAVIGATE2, c.m_address);
        EXPECT_EQ(S_OK, navigation.m_fired.m_result);
        EXPECT_TRUE(navigation.m_fired.m_cancelled);
        // A successful start shows no message box.
        EXPECT_TRUE(navigation.m_boxes.empty());
        std::string commandLine, workingFolder;
        ASSERT_TRUE(ReadRecord(&commandLine, &workingFolder, 20000));
        EXPECT_EQ(c.m_tail, commandLine);
        EXPECT_EQ(folder, workingFolder);
    }
}

// The near misses are a marker one letter short and one in capitals, so the match is exact and
// case-sensitive. The last two rows carry the full marker in events other than BeforeNavigate2,
// which must not act on it.
TEST_F(PagewardenBrowser, OtherAddressesAndOtherEventsNavigate) {
    struct Case {
        DISPID m_id;
        const wchar_t* m_address;
    };
    const Case cases[] = {
        {DISPID_BEFORENAVIGATE2, L"http://www.example.test/index.html"},
        {DISPID_BEFORENAVIGATE2, L"javascript:veskgame_run_clien('a,b')"},
        {DISPID_BEFORENAVIGATE2, L"JAVASCRIPT:VESKGAME_RUN_CLIENT('a,b')"},
        {DISPID_NAVIGATECOMPLETE2, L"javascript:veskgame_run_client('a,b')"},
        {DISPID_DOCUMENTCOMPLETE, L"javascript:veskgame_run_client('a,b')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_id);
        const Navigation navigation = Navigate(c.m_id, c.m_address);
        EXPECT_EQ(S_OK, navigation.m_fired.m_result);
        EXPECT_FALSE(navigation.m_fired.m_cancelled);
        EXPECT_TRUE(navigation.m_boxes.empty());
    }
    // One check covers all cases: the record is not deleted between them, so a start in any of
    // them would leave its file behind.
    EXPECT_FALSE(LobbyStarted());
}

TEST_F(PagewardenBrowser, RegistryFailuresShowTheirBoxAndStillCancel) {
    struct Case {
        bool m_keyExists;
        std::wstring m_path;
        const char* m_text;
    };
    // The value is read into a 1,024-byte buffer that must keep a zero at its
    // end: a value of 1,024 bytes (terminator included) is refused like a
    // missing one.
    const Case cases[] = {
        {false, L"", kNoKeyText},
        {true, L"C:\\" + std::wstring(1020, L'a') + L'\0', kNoPathText},
    };
    // The long path counts 3 characters for the drive, 1,020 letters and the zero, which makes
    // exactly 1,024 bytes as ANSI text. One letter less would fit the buffer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_text);
        // SetUp has written a usable path, which has to go before either failure can show.
        DeleteLobbyKey();
        if (c.m_keyExists) SetLobbyPath(c.m_path);
        const Navigation navigation =
            Navigate(DISPID_BEFORENAVIGATE2, L"javascript:veskgame_run_client('a,b')");
        EXPECT_TRUE(navigation.m_fired.m_cancelled);
        ASSERT_EQ(1u, navigation.m_boxes.size());
        EXPECT_EQ("错误", navigation.m_boxes[0].m_caption);
        EXPECT_EQ(c.m_text, navigation.m_boxes[0].m_text);
    }
    EXPECT_FALSE(LobbyStarted());
}

TEST_F(PagewardenBrowser, SetSiteKeepsOneConnectionAndNullLetsTheBrowserGo) {
    CFakeBrowser* first = new CFakeBrowser(true);
    CFakeBrowser* second = new CFakeBrowser(true);
    IObjectWithSite* object = CreateObject();
    ASSERT_NE(nullptr, object);

    EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(first)));
    EXPECT_EQ(1, first->Events().Connections());
    EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(first)));
    EXPECT_EQ(1, first->Events().Connections());
    // Advises counts calls and Connections counts what is still connected. Two calls with one
    // connection left show that setting the same site again dropped the earlier connection.
    EXPECT_EQ(2, first->Events().Advises());

    // One navigation starts the lobby once, however often the site was set.
    CBoxCloser closer;
    EXPECT_TRUE(first->Fire(DISPID_BEFORENAVIGATE2, L"javascript:veskgame_run_client").m_cancelled);
    // A start takes its time on a busy machine: waited for as long as the
    // other starts are.
    std::string commandLine, workingFolder;
    EXPECT_TRUE(ReadRecord(&commandLine, &workingFolder, 20000));

    // Moving to another browser leaves nothing behind in the first.
    EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(second)));
    EXPECT_EQ(0, first->Events().Connections());
    // The one reference left is the test's own from new; anything above 1 would mean that the
    // object still holds the browser.
    EXPECT_EQ(1, first->References());
    EXPECT_EQ(1, second->Events().Connections());

    EXPECT_EQ(S_OK, object->SetSite(nullptr));
    EXPECT_EQ(0, second->Events().Connections());
    // Each successful Advise on this browser has been matched by an Unadvise.
    EXPECT_EQ(second->Events().Advises(), second->Events().Unadvises());
    EXPECT_EQ(1, second->References());

    // Starts as a non-null value so that the check below proves GetSite itself wrote the null.
    void* site = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_FAIL, object->GetSite(IID_IUnknown, &site));
    EXPECT_EQ(nullptr, site);
    EXPECT_TRUE(closer.Boxes().empty());

    object->Release();
    first->Release();
    second->Release();
}

TEST_F(PagewardenBrowser, BrowserWithoutEventsShowsTheSinkingFailure) {
    CFakeBrowser* browser = new CFakeBrowser(false);
    IObjectWithSite* object = CreateObject();
    ASSERT_NE(nullptr, object);
    std::vector<CBoxCloser::Box> boxes;
    {
        CBoxCloser closer;
        // SetSite still succeeds when the browser offers no events; the box is the only sign of
        // the failure.
        EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(browser)));
        boxes = closer.Boxes();
    }
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Pagewarden", boxes[0].m_caption);
    EXPECT_EQ("Failure sinking events from IWebBrowser2", boxes[0].m_text);
    object->SetSite(nullptr);
    // Checked before the object is released, so it is SetSite(nullptr) that must give the browser
    // back, even though no connection was ever made.
    EXPECT_EQ(1, browser->References());
    object->Release();
    browser->Release();
}

TEST_F(PagewardenBrowser, LibraryMayUnloadOnceEveryObjectIsReleased) {
    CFakeBrowser* browser = new CFakeBrowser(true);
    IObjectWithSite* object = CreateObject();
    ASSERT_NE(nullptr, object);
    // Looked up after CreateObject, which loaded the library. The pointers stay usable after the
    // object's release because COM unloads a library only in CoFreeUnusedLibraries or
    // CoUninitialize, and neither runs during the test.
    const auto canUnloadNow = LibraryExport<CanUnloadNow>("DllCanUnloadNow");
    const auto getClassObject = LibraryExport<GetClassObject>("DllGetClassObject");
    ASSERT_NE(nullptr, canUnloadNow);
    ASSERT_NE(nullptr, getClassObject);

    EXPECT_EQ(S_OK, object->SetSite(static_cast<IWebBrowser2*>(browser)));
    EXPECT_EQ(S_FALSE, canUnloadNow());
    EXPECT_EQ(S_OK, object->SetSite(nullptr));
    object->Release();
    EXPECT_EQ(S_OK, canUnloadNow());

    IClassFactory* factory = nullptr;
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE,
              getClassObject(IID_IUnknown, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    EXPECT_EQ(E_POINTER, getClassObject(CLSID_IPagewarden, IID_IClassFactory, nullptr));
    ASSERT_EQ(S_OK, getClassObject(CLSID_IPagewarden, IID_IClassFactory,
                                   reinterpret_cast<void**>(&factory)));
    // With no object alive, the server lock alone must keep the library loaded.
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    EXPECT_EQ(S_FALSE, canUnloadNow());
    EXPECT_EQ(S_OK, factory->LockServer(FALSE));
    factory->Release();
    EXPECT_EQ(S_OK, canUnloadNow());
    browser->Release();
}

} // namespace
