// The update downloader against the scripted update service
// (tests/peers/update_server.py) on loopback: the request frame, the 0xA70
// sequences, the signature check and the unpacking with UNZDLL.DLL.

#include "MyHttpDownloader.h"
#include "PeerHost.h"
#include "TestFiles.h"
#include "TestText.h"
#include "UpdateNotifyWindow.h"

#include "FolderTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;
using testfiles::Tree;

typedef UpdateNotifyWindow::Code Code;

fs::path FilesFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path() / "updatefiles";
}

LPARAM SizeOf(const std::string& name) {
    return static_cast<LPARAM>(fs::file_size(FilesFolder() / name));
}

class UpdateDownload : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        m_previous = cwd;
        // The work folder holds the downloaded file; the destination is a
        // folder inside it that does not exist yet.
        m_work = fs::path(m_scratch.Path()) / "work";
        fs::create_directories(m_work);
        m_dest = m_work / "dest" / "qtz";
        ASSERT_TRUE(SetCurrentDirectoryA(m_work.string().c_str()));
        // An earlier test's request lets go when WinINet sees its server's
        // connection close, which may be well after that test ended: each
        // test starts with none left, so its counts are its own.
        ASSERT_TRUE(m_window->PumpUntil([] { return HttpDownloader::LiveRequests() == 0; }, 20000))
            << "an earlier download's request never let go";
    }
    void TearDown() override { SetCurrentDirectoryA(m_previous.c_str()); }

    testpeers::Peer StartService(const std::string& arguments) {
        return m_host.Start("update_server.py " + arguments);
    }
    int HttpPort(const testpeers::Peer& peer) const { return std::atoi(peer.extra.c_str()); }

    // One downloader, started against the service, until its final code.
    void Run(const testpeers::Peer& peer, int unzip = 1) {
        CMyHttpDownloader downloader;
        downloader.SetNotifyWindow(m_window->Handle(), unzip);
        downloader.Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
        EXPECT_TRUE(m_window->PumpUntilFinal()) << "no final code";
    }

    std::vector<Code> Success(LPARAM size) const {
        return {{5, 0}, {6, 1}, {1, size}, {2, size}, {3, size}};
    }

    lobbytest::ScratchFolder m_scratch;
    testpeers::PeerHost m_host;
    std::unique_ptr<UpdateNotifyWindow> m_window = std::make_unique<UpdateNotifyWindow>();
    // Empties the work folder (the current folder, so it stays).
    void ClearWork() {
        for (const auto& e : fs::directory_iterator(m_work))
            fs::remove_all(e.path());
    }
    void NewWindow() {
        m_window.reset();
        m_window = std::make_unique<UpdateNotifyWindow>();
    }
    std::string m_previous;
    fs::path m_work, m_dest;
};

TEST_F(UpdateDownload, SendsTheExactRequestFrameAndWritesAPlainFile) {
    const testpeers::Peer peer = StartService("--file plain.bin");
    Run(peer);
    const LPARAM size = SizeOf("plain.bin");
    EXPECT_EQ(m_window->Stages(), Success(size));
    const std::vector<LPARAM> progress = m_window->Progress();
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(ReadAll(m_work / "plain.bin"), ReadAll(FilesFolder() / "plain.bin"));
    EXPECT_FALSE(fs::exists(m_dest)) << "a file that is no archive is not unpacked";

    const std::string text = "<GetApplicationMessage name=\"QTZ\" version=\"0.0.0.0\"/>";
    ASSERT_EQ(text.size(), 53u);
    const std::string frame = std::string("\x35\0\0\0\x01", 5) + text;
    ASSERT_EQ(frame.size(), 58u);
    EXPECT_EQ(CMyHttpDownloader::RequestFrame("QTZ", "0.0.0.0"), frame);
    const std::vector<std::string> lines = m_host.Stop(peer);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "REQUEST " + testtext::Hex(frame));
}

TEST_F(UpdateDownload, AGoodArchiveIsUnpackedIntoTheDestinationAndDeleted) {
    Run(StartService("--file good.zip"));
    EXPECT_EQ(m_window->Stages(), Success(SizeOf("good.zip")));
    EXPECT_TRUE(m_window->ZipErrors().empty());
    EXPECT_EQ(Tree(m_work),
              (std::set<std::string>{"dest/", "dest/qtz/", "dest/qtz/readme.txt", "dest/qtz/data/",
                                     "dest/qtz/data/big.txt", "dest/qtz/data/deep/",
                                     "dest/qtz/data/deep/empty.txt"}));
    EXPECT_EQ(ReadAll(m_dest / "readme.txt"), "stored entry\r\n");
}

TEST_F(UpdateDownload, WithoutTheUnzipFlagTheArchiveIsOnlyWritten) {
    Run(StartService("--file good.zip"), 0);
    EXPECT_EQ(m_window->Stages(), Success(SizeOf("good.zip")));
    EXPECT_EQ(Tree(m_work), std::set<std::string>{"good.zip"});
}

// Each case: the served file, further service arguments, whether the length
// is announced (code 1), the final code (lParam -1 stands for the file's
// size) and the files left in the work folder.
struct Sequence {
    const char* name;
    const char* file;
    const char* arguments;
    bool lengthKnown;
    Code final;
    std::set<std::string> files;
};

TEST_F(UpdateDownload, SequencesOfTheNotifyWindow) {
    const LPARAM kSize = -1;
    const Sequence cases[] = {
        {"http 404", "plain.bin", "--http 404", false, {4, 1}, {}},
        {"zero length", "empty.bin", "", true, {3, 0}, {"empty.bin"}},
        {"short body", "plain.bin", "--http short", true, {4, 1}, {}},
        {"surplus body", "plain.bin", "--http surplus", true, {3, kSize}, {"plain.bin"}},
        {"bad signature", "good.zip", "--sign bad", true, {4, 2}, {}},
        {"no signature", "plain.bin", "--sign none", true, {4, 2}, {}},
        {"split reply", "plain.bin", "--reply split", true, {3, kSize}, {"plain.bin"}},
        {"too long reply skipped", "plain.bin", "--reply toolong", true, {3, kSize}, {"plain.bin"}},
        {"traversal name skipped",
         "plain.bin",
         "--reply traversal",
         true,
         {3, kSize},
         {"plain.bin"}},
        // The signature covers the name: the file cannot be handed out
        // under another one.
        {"signed under another name", "plain.bin", "--reply renamed", true, {4, 2}, {}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWork();
        NewWindow();
        const testpeers::Peer peer =
            StartService(std::string("--file ") + c.file + " " + c.arguments);
        Run(peer);
        const LPARAM size = SizeOf(c.file);
        std::vector<Code> stages = m_window->Stages();
        ASSERT_GE(stages.size(), 3u);
        EXPECT_EQ(stages[0], Code(5, 0));
        EXPECT_EQ(stages[1], Code(6, 1));
        if (c.lengthKnown) {
            EXPECT_EQ(stages[2], Code(1, size));
        }
        const Code final(c.final.first, c.final.second == kSize ? size : c.final.second);
        EXPECT_EQ(stages.back(), final);
        for (size_t i = 2; i + 1 < stages.size(); ++i) {
            EXPECT_TRUE(stages[i].first == 1 || stages[i].first == 2) << stages[i].first;
            if (stages[i].first == 2) {
                EXPECT_LE(stages[i].second, size);
            }
        }
        EXPECT_EQ(Tree(m_work), c.files);
        EXPECT_EQ(Tree(m_scratch.Path()).count("escaped.bin"), 0u);
        if (c.final.first == 3) {
            EXPECT_EQ(ReadAll(m_work / c.file), ReadAll(FilesFolder() / c.file));
        }
        m_host.Stop(peer);
    }
}

TEST_F(UpdateDownload, AServerThatCannotBeReachedEndsWithSixAndZero) {
    const testpeers::Peer peer = StartService("");
    m_host.Stop(peer); // its port is closed now
    Run(peer);
    EXPECT_EQ(m_window->Codes(), (std::vector<Code>{{5, 0}, {6, 0}}));
}

TEST_F(UpdateDownload, AnEmptyAddressStartsNothingAndClosesTheConnection) {
    const testpeers::Peer peer = StartService("--file plain.bin --reply emptyaddr");
    CMyHttpDownloader downloader;
    downloader.SetNotifyWindow(m_window->Handle(), 1);
    downloader.Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
    ASSERT_TRUE(m_window->PumpUntil([this] { return m_window->Codes().size() >= 2; }, 10000));
    // Nothing is to come: wait a while for anything unexpected.
    m_window->PumpUntil([] { return false; }, 1000);
    EXPECT_EQ(m_window->Codes(), (std::vector<Code>{{5, 0}, {6, 1}}));
    const std::vector<std::string> lines = m_host.Stop(peer);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CLOSED"), 1);
    EXPECT_TRUE(Tree(m_work).empty());
}

TEST_F(UpdateDownload, ACancelEndsTheTransferAndASecondDownloadFailsAtOnce) {
    const testpeers::Peer peer = StartService("--file big.bin --http slow");
    CMyHttpDownloader downloader;
    downloader.SetNotifyWindow(m_window->Handle(), 1);
    downloader.Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
    ASSERT_TRUE(m_window->PumpUntil([this] { return !m_window->Progress().empty(); }, 20000));
    downloader.Cancel();
    ASSERT_TRUE(m_window->PumpUntilFinal());
    EXPECT_EQ(m_window->Codes().back(), Code(4, 0));
    EXPECT_LT(m_window->Progress().back(), SizeOf("big.bin"));

    const size_t before = m_window->Codes().size();
    downloader.Download("http://127.0.0.1:" + std::to_string(HttpPort(peer)) + "/big.bin");
    ASSERT_TRUE(m_window->PumpUntil([&] { return m_window->Codes().size() > before; }, 10000));
    EXPECT_EQ(std::vector<Code>(m_window->Codes().begin() + before, m_window->Codes().end()),
              std::vector<Code>{Code(4, 0)});
    EXPECT_TRUE(Tree(m_work).empty());
}

TEST_F(UpdateDownload, DestroyingTheDownloaderWaitsForItsThreads) {
    const testpeers::Peer peer = StartService("--file big.bin --http slow");
    auto downloader = std::make_unique<CMyHttpDownloader>();
    downloader->SetNotifyWindow(m_window->Handle(), 1);
    downloader->Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
    ASSERT_TRUE(m_window->PumpUntil([this] { return !m_window->Progress().empty(); }, 20000));
    downloader.reset();
    // Every message was posted before the destructor returned.
    m_window->PumpQueued();
    const std::vector<Code> seen = m_window->Codes();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Code(4, 0));
    m_window->PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_window->Codes(), seen);
}

// Unpacking that fails: the archive is kept, none of its entries lands in
// the destination (not even the sound ones), and the window is told with 4.
struct Unpacking {
    const char* file;
    std::vector<std::string> zipErrors; // prefixes of the posted texts
    std::set<std::string> files;        // below the work folder
};

TEST_F(UpdateDownload, AnArchiveThatDoesNotUnpackWholeIsKept) {
    const std::string refused = "Zip error 1:\nrefused unsafe name: ";
    const Unpacking cases[] = {
        {"traversal.zip",
         {refused + "../x.txt", refused + "C:\\x.txt", refused + "\\x.txt", refused + "/abs.txt",
          refused + "a/../../y.txt", refused + "D:y.txt"},
         {"traversal.zip", "dest/", "dest/qtz/"}},
        {"damaged.zip",
         {"Zip error 2:\ndamaged entry broken.txt"},
         {"damaged.zip", "dest/", "dest/qtz/"}},
        {"notzip.zip", {"Zip error 4:\n"}, {"notzip.zip", "dest/", "dest/qtz/"}},
    };
    for (const Unpacking& c : cases) {
        SCOPED_TRACE(c.file);
        ClearWork();
        NewWindow();
        const testpeers::Peer peer = StartService(std::string("--file ") + c.file);
        Run(peer);
        const LPARAM size = SizeOf(c.file);
        EXPECT_EQ(m_window->Stages().back(), Code(4, 3));
        ASSERT_EQ(m_window->ZipErrors().size(), c.zipErrors.size());
        for (size_t i = 0; i < c.zipErrors.size(); ++i)
            EXPECT_EQ(m_window->ZipErrors()[i].substr(0, c.zipErrors[i].size()), c.zipErrors[i]);
        EXPECT_EQ(Tree(m_work), c.files);
        EXPECT_EQ(static_cast<LPARAM>(fs::file_size(m_work / c.file)), size);
        EXPECT_EQ(Tree(m_scratch.Path()).count("x.txt"), 0u);
        m_host.Stop(peer);
    }
}

TEST_F(UpdateDownload, WithoutTheUnzipLibraryNothingIsExtractedAndTheArchiveKept) {
    // The library is found through PATH (the installation folder): hide it.
    char path[32768] = {};
    GetEnvironmentVariableA("PATH", path, sizeof path);
    const std::string saved = path;
    SetEnvironmentVariableA("PATH", "C:\\windows\\system32;C:\\windows");
    ASSERT_EQ(LoadLibraryA("UNZDLL.DLL"), nullptr) << "the library is still on the search path";
    Run(StartService("--file good.zip"));
    SetEnvironmentVariableA("PATH", saved.c_str());
    EXPECT_EQ(m_window->Stages().back(), Code(4, 3));
    EXPECT_TRUE(m_window->ZipErrors().empty());
    EXPECT_EQ(Tree(m_work), (std::set<std::string>{"good.zip", "dest/", "dest/qtz/"}));
}

} // namespace

// ------------------------------------------- servers that do not play along

TEST(UpdateBodySize, IsComputedIn32BitsAndNeverWraps) {
    const uint32_t limit = HttpDownloader::kDefaultMaxLength;
    const struct {
        uint32_t length, limit, size;
    } cases[] = {
        {0, limit, 1},
        {1000, limit, 1001},
        {limit, limit, limit + 1},
        {limit + 1, limit, 0},
        {0x7FFFFFFFu, limit, 0},
        {0xFFFFFFFEu, limit, 0},
        {0xFFFFFFFFu, limit, 0}, // length + 1 is 0 in 32 bits
        // Even a limit that lets everything through never yields a size
        // that wrapped.
        {0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const uint32_t size = HttpDownloader::BodyBufferSize(c.length, c.limit);
        EXPECT_EQ(size, c.size);
        if (size != 0) {
            EXPECT_GT(size, c.length);
        }
    }
}

// A reply that never comes, a reply frame that announces nearly 2^32 bytes
// (its length wraps to 0 in 32 bits when added to the header's), bytes
// trickled faster than the receive polls that never make a reply, a download
// address that never answers or stops in the middle, a connection that ends
// before the reply and a length near 2^32: each ends in one failure code,
// without waiting for the player; the reply's time-out counts from the
// request.
TEST_F(UpdateDownload, ServersThatStopAnsweringEndInAFailure) {
    const struct {
        const char* name;
        const char* arguments;
        std::vector<Code> stages; // -1 in a value: the file's size
        bool requested;           // the download address was asked
    } cases[] = {
        {"no reply", "--reply none", {{5, 0}, {6, 1}, {4, 4}}, false},
        {"reply announces 0xFFFFFFFB bytes", "--reply wrap", {{5, 0}, {6, 1}, {4, 4}}, false},
        {"reply trickled", "--reply trickle", {{5, 0}, {6, 1}, {4, 4}}, false},
        {"closed before the reply", "--reply close", {{5, 0}, {6, 1}, {4, 1}}, false},
        {"download never answers", "--http hang", {{5, 0}, {6, 1}, {4, 4}}, true},
        {"stalls mid-body",
         "--http stall:600000",
         {{5, 0}, {6, 1}, {1, -1}, {2, -2}, {4, 4}},
         true},
        {"length near 2^32", "--http huge", {{5, 0}, {6, 1}, {4, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWork();
        NewWindow();
        const testpeers::Peer peer = StartService(std::string("--file big.bin ") + c.arguments);
        const DWORD start = GetTickCount();
        const DWORD kLimit = 1500;
        DWORD finalAt = 0;
        {
            CMyHttpDownloader downloader;
            downloader.SetReplyLimit(kLimit);
            downloader.SetWaitLimit(kLimit);
            downloader.SetNotifyWindow(m_window->Handle(), 1);
            downloader.Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
            ASSERT_TRUE(m_window->PumpUntilFinal(15000)) << "no final code";
            finalAt = GetTickCount() - start;
        }
        EXPECT_LT(GetTickCount() - start, 10000u);
        // Without a reply the failure comes once the limit has passed
        // since the request (sent 100 ms after the start), not much later.
        if (!c.requested && c.stages.back() == Code(4, 4)) {
            EXPECT_GE(finalAt, kLimit);
            EXPECT_LT(finalAt, kLimit + 2500);
        }
        std::vector<Code> expected;
        for (Code code : c.stages) {
            if (code.second == -1) code.second = SizeOf("big.bin");
            if (code.second == -2) code.second = SizeOf("big.bin") / 2;
            expected.push_back(code);
        }
        std::vector<Code> stages = m_window->Stages();
        // Before the stall at half the body, whole chunks arrive: the last
        // count lies within a chunk below half.
        for (size_t i = 0; i < stages.size() && i < expected.size(); ++i)
            if (expected[i].first == 2 && stages[i].first == 2 &&
                stages[i].second <= expected[i].second &&
                stages[i].second > expected[i].second - 8139)
                stages[i] = expected[i];
        EXPECT_EQ(stages, expected);
        EXPECT_TRUE(Tree(m_work).empty());
        const std::vector<std::string> lines = m_host.Stop(peer);
        const bool requested = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("GET ", 0) == 0;
        });
        EXPECT_EQ(requested, c.requested);
    }
}

// A cancel while a read waits for bytes: the download ends at once, and what
// WinINet may still fill (the read's chunk and its record) stays alive until
// the request's handle has reported its closing, after the stalled server
// has sent the rest.
TEST_F(UpdateDownload, ACancelDuringAPendingReadKeepsItsBufferUntilTheHandleLetsGo) {
    const long before = HttpDownloader::LiveRequests(); // none, as every test starts
    const testpeers::Peer peer = StartService("--file big.bin --http stall:3000");
    auto downloader = std::make_unique<CMyHttpDownloader>();
    downloader->SetNotifyWindow(m_window->Handle(), 1);
    downloader->Start("127.0.0.1", peer.port, "QTZ", m_dest.string().c_str());
    const LPARAM half = SizeOf("big.bin") / 2;
    ASSERT_TRUE(m_window->PumpUntil(
        [&] { return !m_window->Progress().empty() && m_window->Progress().back() > half - 8139; },
        20000));
    // The next read is pending now: the server holds the rest back.
    const DWORD cancelledAt = GetTickCount();
    downloader->Cancel();
    ASSERT_TRUE(m_window->PumpUntilFinal(5000));
    EXPECT_EQ(m_window->Codes().back(), Code(4, 0));
    downloader.reset();
    EXPECT_LT(GetTickCount() - cancelledAt, 1000u) << "the cancel waited for the server";
    EXPECT_EQ(HttpDownloader::LiveRequests(), before + 1) << "the pending read lost its buffer";

    // Blocks of the chunk's size in freed memory's place: a read completing
    // into freed memory would land in one of them.
    std::vector<std::vector<char>> spray(256, std::vector<char>(8139, 'Z'));
    ASSERT_TRUE(
        m_window->PumpUntil([&] { return HttpDownloader::LiveRequests() == before; }, 10000))
        << "the request's handle never let go";
    for (const std::vector<char>& block : spray)
        ASSERT_EQ(std::count(block.begin(), block.end(), 'Z'), 8139);
    EXPECT_TRUE(Tree(m_work).empty());
}
