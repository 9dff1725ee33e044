// The server address book: server list, version values, ping text and the
// updater's server entry, read from an installation folder of the test's own.
#include "LobbyData.h"
#include "ServerAddressBook.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using lobbytest::ScratchFolder;
using lobbytest::Separator;

const char kVersion[] = "<client name=\"Tovarin\" version=\"1.0.0.1\"/>";
const char kUpdater[] =
    "[system]\r\nsystem=<config><value ip=\"10.0.0.9\" port=\"81\" comport=\"8001\"/></config>\r\n";

// The index is appended to fixed digits, so each field differs: section 1 has port 81 and comport
// 901, section 20 has port 820 and comport 9020.
std::string ServerSection(int i, const std::string& ip, const std::string& type) {
    return "[server" + std::to_string(i) + "]\r\nm_strName=n" + std::to_string(i) +
           "\r\nm_strIP=" + ip + "\r\nm_strPort=8" + std::to_string(i) + "\r\nm_strComPort=90" +
           std::to_string(i) + "\r\nm_netType=" + type + "\r\n";
}

// Gives each test a new store and a new address book over an empty scratch folder. The test writes
// its files first and then loads them.
class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
        // The scratch folder's Write does not create directories, so this one must exist before
        // WriteUpdater.
        std::filesystem::create_directories(m_folder.Path() + "Updater");
        m_store = CLobbyData::Instance();
        // The version and ping text are set directly in the store, so these tests need no
        // config.ini.
        m_store->m_versionXml = kVersion;
        m_store->m_ping = "<GameMessage game=\"QTZ\"/>";
        m_book = ServerAddressBook::Instance();
        m_book->SetFolder(m_folder.Path());
    }
    void TearDown() override {
        ServerAddressBook::Destroy();
        CLobbyData::Destroy();
    }
    void WriteUpdater(const std::string& content) {
        m_folder.Write(std::string("Updater") + Separator() + "config.ini", content);
    }

    ScratchFolder m_folder;
    // Both pointers refer to process-wide objects and own nothing. After a Destroy they must be
    // fetched again.
    CLobbyData* m_store = nullptr;
    ServerAddressBook* m_book = nullptr;
};

// Each value is traced from its source to its getter. The updater's ports come back as numbers,
// while the server list keeps its ports as text.
TEST_F(AddressBookTest, LoadsEverythingAndGivesItOut) {
    m_folder.Write("serveraddr.ini",
                   "[servercount]\r\ncount=1\r\n" + ServerSection(1, "1.2.3.4", "2"));
    WriteUpdater(kUpdater);
    ASSERT_TRUE(m_book->LoadAll());
    std::string version, name, ping, host;
    int port = 0, comport = 0;
    ASSERT_TRUE(m_book->GetVersionInfo(version, name));
    EXPECT_EQ("1.0.0.1", version);
    EXPECT_EQ("Tovarin", name);
    ASSERT_TRUE(m_book->GetPingText(ping));
    EXPECT_EQ(m_store->m_ping, ping);
    ASSERT_TRUE(m_book->GetUpdaterServer(host, port, comport));
    EXPECT_EQ("10.0.0.9", host);
    EXPECT_EQ(81, port);
    EXPECT_EQ(8001, comport);
    std::vector<ServerEntry> servers;
    ASSERT_EQ(1, m_book->GetServerList(servers));
    EXPECT_EQ("n1", servers[0].name);
    EXPECT_EQ("1.2.3.4", servers[0].ip);
    EXPECT_EQ("81", servers[0].port);
    EXPECT_EQ("901", servers[0].comport);
    EXPECT_EQ("2", servers[0].netType);
}

// The count decides how many entries there are, not the sections found: section 2 is missing and
// still gives an entry with empty fields.
TEST_F(AddressBookTest, EverySectionUpToTheCountIsAnEntry) {
    m_folder.Write("serveraddr.ini", "[servercount]\r\ncount=3\r\n" + ServerSection(1, "a", "1") +
                                         ServerSection(3, "c", "1"));
    ASSERT_TRUE(m_book->LoadServerList());
    WriteUpdater(kUpdater);
    // The list was already loaded once above. A load that appended instead of replacing would now
    // give 6 entries, not 3.
    ASSERT_TRUE(m_book->LoadAll());
    std::vector<ServerEntry> servers;
    ASSERT_EQ(3, m_book->GetServerList(servers));
    std::vector<std::string> ips;
    for (const ServerEntry& s : servers)
        ips.push_back(s.ip);
    // The order of the loaded list is not fixed, so it is sorted before comparing; the empty
    // address comes first.
    std::sort(ips.begin(), ips.end());
    EXPECT_EQ((std::vector<std::string>{"", "a", "c"}), ips);
    for (const ServerEntry& s : servers)
        if (s.ip.empty()) {
            EXPECT_EQ("", s.name);
            EXPECT_EQ("", s.port);
            EXPECT_EQ("", s.comport);
            EXPECT_EQ("", s.netType);
        }
}

// With the count held at 20, a server lost in the shuffle would show up as another one appearing
// twice.
TEST_F(AddressBookTest, TheShuffleKeepsEveryServerOnce) {
    std::string ini = "[servercount]\r\ncount=20\r\n";
    for (int i = 1; i <= 20; ++i)
        ini += ServerSection(i, "h" + std::to_string(i), "1");
    m_folder.Write("serveraddr.ini", ini);
    WriteUpdater(kUpdater);
    ASSERT_TRUE(m_book->LoadAll());
    std::vector<ServerEntry> servers;
    ASSERT_EQ(20, m_book->GetServerList(servers));
    std::vector<std::string> names;
    for (const ServerEntry& s : servers)
        names.push_back(s.name);
    // adjacent_find sees only neighbouring duplicates, so the names have to be sorted first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
}

// Each row spoils one input and leaves the others valid, so a refused load has a single cause.
TEST_F(AddressBookTest, NothingIsGivenOutUnlessEverythingLoaded) {
    const struct {
        const char* what;
        // An empty text here or in updater means that the file is not written at all.
        std::string servers;
        std::string updater;
        // The last row is well-formed and has two attributes, but its 12 + 1020 + 3 = 1035
        // characters must be refused for their length.
        std::string version;
    } cases[] = {
        {"no server file", "", kUpdater, kVersion},
        {"count 0", "[servercount]\r\ncount=0\r\n", kUpdater, kVersion},
        {"count not a number", "[servercount]\r\ncount=x\r\n" + ServerSection(1, "a", "1"),
         kUpdater, kVersion},
        {"no updater file", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"), "",
         kVersion},
        {"updater without comport", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"),
         "[system]\r\nsystem=<config><value ip=\"1.1.1.1\" port=\"2\"/></config>\r\n", kVersion},
        {"version with one attribute", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"),
         kUpdater, "<client name=\"Tovarin\"/>"},
        {"version not XML", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"), kUpdater,
         "<client name=\"Tovarin\" version=\"1\""},
        {"version text too long", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"),
         kUpdater, "<c n=\"a\" v=\"" + std::string(1020, 'x') + "\"/>"},
    };
    for (const auto& c : cases) {
        // A book keeps values from an earlier successful load, so each row starts with a new one.
        ServerAddressBook::Destroy();
        m_book = ServerAddressBook::Instance();
        m_book->SetFolder(m_folder.Path());
        // Clears the previous row's files; otherwise a row that wants a file absent would still
        // find the old one. Removing a file that is not there is no error.
        std::filesystem::remove(m_folder.Path() + "serveraddr.ini");
        std::filesystem::remove(m_folder.Path() + "Updater" + Separator() + "config.ini");
        if (!c.servers.empty()) m_folder.Write("serveraddr.ini", c.servers);
        if (!c.updater.empty()) WriteUpdater(c.updater);
        // The store lives through all rows, so the version has to be set again even when it is the
        // valid one.
        m_store->m_versionXml = c.version;
        EXPECT_FALSE(m_book->LoadAll()) << c.what;
        std::string a, b;
        int p = 0, q = 0;
        std::vector<ServerEntry> list;
        // The getters must refuse even the parts that were valid in this row: a bad server file
        // also holds back the version and the ping text.
        EXPECT_FALSE(m_book->GetVersionInfo(a, b)) << c.what;
        EXPECT_FALSE(m_book->GetPingText(a)) << c.what;
        EXPECT_FALSE(m_book->GetUpdaterServer(a, p, q)) << c.what;
        EXPECT_EQ(0, m_book->GetServerList(list)) << c.what;
    }
}

// The server choice writes the winner where the login and the update program
// read it: one file in the installation folder, whatever the current
// directory is.
TEST_F(AddressBookTest, TheUpdaterEntryIsWrittenAndReadInTheInstallationFolder) {
    m_folder.Write("serveraddr.ini", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"));
    WriteUpdater(kUpdater);
    ASSERT_TRUE(m_book->LoadAll());

    ScratchFolder elsewhere;
    // With its own Updater directory, this folder would accept a write made relative to the
    // current directory, and the last check would find it.
    std::filesystem::create_directories(elsewhere.Path() + "Updater");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());

    ServerEntry winner;
    winner.ip = "192.168.7.7";
    winner.port = "8080";
    winner.comport = "9090";
    // These two checks are not fatal on purpose of order: a fatal one would leave the test before
    // the current directory is put back.
    EXPECT_TRUE(m_book->WriteUpdaterServer(winner));
    EXPECT_TRUE(m_book->LoadUpdaterConfig());
    // The current directory belongs to the whole process, so it is restored before any fatal
    // check. Windows also cannot remove a folder while it is the current one, and elsewhere is
    // removed at the end.
    std::filesystem::current_path(before);

    std::string host;
    int port = 0, comport = 0;
    ASSERT_TRUE(m_book->GetUpdaterServer(host, port, comport));
    EXPECT_EQ("192.168.7.7", host);
    EXPECT_EQ(8080, port);
    EXPECT_EQ(9090, comport);
    // Looks at the file itself and not at the book, which fixes the exact text and attribute order
    // that other readers get.
    EXPECT_NE(std::string::npos, m_folder.Read(std::string("Updater") + Separator() + "config.ini")
                                     .find("system=<config><value ip=\"192.168.7.7\" port=\"8080\" "
                                           "comport=\"9090\"/></config>"));
    // Read gives an empty string for a missing file, so this holds when nothing was written here.
    EXPECT_TRUE(elsewhere.Read(std::string("Updater") + Separator() + "config.ini").empty());
}

// A later read that finds the file damaged keeps the values it had.
TEST_F(AddressBookTest, ADamagedUpdaterFileKeepsTheLastValues) {
    m_folder.Write("serveraddr.ini", "[servercount]\r\ncount=1\r\n" + ServerSection(1, "a", "1"));
    WriteUpdater(kUpdater);
    ASSERT_TRUE(m_book->LoadAll());
    // The tag is never closed, so the value is present but cannot be parsed.
    WriteUpdater("[system]\r\nsystem=<config\r\n");
    EXPECT_FALSE(m_book->LoadUpdaterConfig());
    std::string host;
    int port = 0, comport = 0;
    // The failed reload does not shut the getters: the earlier LoadAll still counts, and the
    // address and comport are those of kUpdater.
    ASSERT_TRUE(m_book->GetUpdaterServer(host, port, comport));
    EXPECT_EQ("10.0.0.9", host);
    EXPECT_EQ(8001, comport);
}

} // namespace
