// The lobby's steps: the dotted status line of the engine step, the notice
// step and the whole start-up sequence against a scripted web server and
// the scripted lobby installation.
#include "LobbyData.h"
#include "LobbyLoading.h"
#include "LoginRoad.h"
#include "NetEngineEx.h"
#include "PeerHost.h"
#include "RecordingSequence.h"
#include "ServerChoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using loginroad::Hex;
using loginroad::Installation;
using loginroad::Lines;
using loginroad::OwnerWindow;
using loginroad::WaitFor;

namespace {

// ---------------------------------------------------------- the engine step

TEST(EngineStep, DrawingGrowsTheDottedStatusLine) {
    // The starting text has 4 bytes and a draw adds one dot, so draw 20 reaches 24 bytes. Draw 21
    // would pass that limit and leaves "abc", without the dot between b and c, and draw 22 starts
    // growing again from there.
    CLoaderRes step;
    step.SetStatusText("ab.c");
    std::vector<std::string> seen;
    for (int i = 0; i < 22; ++i) {
        step.Draw(nullptr, 0, 0, 0, 0);
        seen.push_back(step.GetStatusText());
    }
    EXPECT_EQ("ab.c.", seen[0]);
    EXPECT_EQ("ab.c" + std::string(20, '.'), seen[19]);
    // Past 24 bytes every dot goes, the text's own included.
    EXPECT_EQ("abc", seen[20]);
    EXPECT_EQ("abc.", seen[21]);
}

// ------------------------------------------------------------ the notice step

class NoticeTest : public ::testing::Test {
protected:
    // The notice address lives in the store singleton, so it is dropped on both sides of a test to
    // keep one test's address out of the next.
    void SetUp() override { CLobbyData::Destroy(); }
    void TearDown() override { CLobbyData::Destroy(); }

    // Serves the page with the arguments and fetches it with a notice step
    // alone; returns the server's lines.
    std::vector<std::string> Fetch(const std::string& serverArguments) {
        m_peer = m_host.Start("lobby_server.py --http " + serverArguments);
        // The tick count varies the path between fetches, so an answer cached under an earlier
        // address is not mistaken for this one. The test also needs the path later to check the
        // request line.
        m_path = "/notice" + std::to_string(GetTickCount()) + ".htm";
        CLobbyData::Instance()->m_noticeUrl =
            "http://127.0.0.1:" + std::to_string(m_peer.port) + m_path;
        // The observer has to be in place before StartFirst, since the report it receives is what
        // the wait below depends on.
        m_step.SetObserver(&m_seq);
        m_seq.AddLoader(&m_step);
        EXPECT_EQ(1, m_seq.StartFirst());
        EXPECT_TRUE(WaitFor([&] { return m_seq.Reports() > 0; }, 60000));
        // A report does not by itself mean that the thread is over. Joining here lets the tests
        // read the step's text and status without racing it.
        m_step.JoinThread();
        return m_host.Stop(m_peer);
    }

    loginroad::Servers m_host;
    testpeers::Peer m_peer;
    std::string m_path;
    // Members are destroyed in reverse order, so m_step goes before the sequence it holds as its
    // observer. Keep m_seq declared first.
    RecordingSequence m_seq;
    CLoaderNotice m_step;
};

// "公告：服务器维护" followed by ASCII, long enough to span several pieces.
const wchar_t kNoticeWide[] = L"公告：今晚服务器维护，请提前下线。Notice 123";
// The same notice as narrow bytes, the form in which the step hands it out. The two literals must
// be changed together.
const char kNoticeGbk[] = "公告：今晚服务器维护，请提前下线。Notice 123";

// Builds the page as the server sends it: the mark FF FE, then each character with its low byte
// first, all as hex for the command line. L"ab公" gives FF FE 61 00 62 00 6C 51, and oddByte adds a
// lone 5A. Bytes are appended one at a time because the zero high bytes would end a C string.
std::string NoticeBodyHex(const wchar_t* text, bool oddByte = false) {
    std::string bytes = "\xff\xfe";
    for (const wchar_t* p = text; *p; ++p) {
        bytes += static_cast<char>(*p & 0xff);
        bytes += static_cast<char>((*p >> 8) & 0xff);
    }
    if (oddByte) bytes += 'Z';
    return Hex(bytes);
}

TEST_F(NoticeTest, WholePageInOnePiece) {
    const auto lines = Fetch("--body-hex " + NoticeBodyHex(kNoticeWide));
    ASSERT_EQ(1u, m_seq.reports.size());
    EXPECT_EQ(1, m_seq.reports[0].ok);
    ASSERT_NE(nullptr, m_step.GetNoticeText());
    // Both sides go through Hex so that a mismatch prints as plain bytes, whatever encoding the
    // console uses.
    EXPECT_EQ(Hex(kNoticeGbk), Hex(m_step.GetNoticeText()));
    EXPECT_STREQ("读取公告成功", m_step.GetStatusText());
    ASSERT_EQ(1u, Lines(lines, "HTTP").size());
    // The agent name is compared letter for letter, its three s included.
    EXPECT_EQ("HTTP GET " + m_path + " AGENT My Sesssion", Lines(lines, "HTTP")[0]);
}

TEST_F(NoticeTest, PageArrivingInSeveralPiecesIsReadWhole) {
    // The 56 bytes of the body arrive in five pieces with pauses between them. A step that took
    // the first read for the whole page would hold just the beginning of the notice.
    Fetch("--body-hex " + NoticeBodyHex(kNoticeWide) + " --pieces 5 --piece-gap 250");
    ASSERT_EQ(1u, m_seq.reports.size());
    EXPECT_EQ(1, m_seq.reports[0].ok);
    ASSERT_NE(nullptr, m_step.GetNoticeText());
    EXPECT_EQ(Hex(kNoticeGbk), Hex(m_step.GetNoticeText()));
}

TEST_F(NoticeTest, OnlyTheMarkGivesAnEmptyText) {
    Fetch("--body-hex fffe");
    // An empty notice is a success with a non-null, empty text; null is what a failed fetch
    // leaves.
    ASSERT_NE(nullptr, m_step.GetNoticeText());
    EXPECT_STREQ("", m_step.GetNoticeText());
    EXPECT_EQ(1, m_seq.reports[0].ok);
}

TEST_F(NoticeTest, AnOddLastByteIsDropped) {
    // The body is 9 bytes: the mark, three characters and a final Z without a second byte. The Z
    // must not show up in the text.
    Fetch("--body-hex " + NoticeBodyHex(L"ab公", true));
    ASSERT_NE(nullptr, m_step.GetNoticeText());
    EXPECT_EQ(Hex("ab公"), Hex(m_step.GetNoticeText()));
}

TEST_F(NoticeTest, NotFoundIsAFailedFetch) {
    // The server does answer here, so the failure has to come from the status code. The status
    // line is the one for a failed read, not the one for a failed connection.
    Fetch("--status 404");
    ASSERT_EQ(1u, m_seq.reports.size());
    EXPECT_EQ(0, m_seq.reports[0].ok);
    EXPECT_EQ(nullptr, m_step.GetNoticeText());
    EXPECT_STREQ("读取公告失败,请登陆!", m_step.GetStatusText());
}

// A notice is a short text: a page up to 1 MiB is read whole, a longer one
// is a failed fetch and leaves no text.
TEST_F(NoticeTest, APageUpTo1MiBIsReadWhole) {
    Fetch("--body-size " + std::to_string(1 << 20));
    ASSERT_EQ(1u, m_seq.reports.size());
    EXPECT_EQ(1, m_seq.reports[0].ok);
    ASSERT_NE(nullptr, m_step.GetNoticeText());
    const std::string text = m_step.GetNoticeText();
    // Of the 1048576 bytes, 2 are the mark and the rest are two-byte characters, which leaves
    // 524287 letters, one narrow byte each.
    EXPECT_EQ(((1u << 20) - 2) / 2, text.size());
    EXPECT_EQ(std::string::npos, text.find_first_not_of('a'));
}

TEST_F(NoticeTest, ALongerPageIsAFailedFetch) {
    // Two bytes over the limit is one whole character, so the length stays even and the dropping
    // of an odd last byte plays no part.
    Fetch("--body-size " + std::to_string((1 << 20) + 2));
    ASSERT_EQ(1u, m_seq.reports.size());
    EXPECT_EQ(0, m_seq.reports[0].ok);
    EXPECT_EQ(nullptr, m_step.GetNoticeText());
    EXPECT_STREQ("读取公告失败,请登陆!", m_step.GetStatusText());
}

TEST(NoticeUnreachable, NoServerIsAFailedConnection) {
    CLobbyData::Destroy();
    loginroad::Servers host;
    const testpeers::Peer closed = host.Start("lobby_server.py --refuse");
    CLobbyData::Instance()->m_noticeUrl =
        "http://127.0.0.1:" + std::to_string(closed.port) + "/notice.htm";
    RecordingSequence seq;
    CLoaderNotice step;
    step.SetObserver(&seq);
    seq.AddLoader(&step);
    ASSERT_EQ(1, seq.StartFirst());
    ASSERT_TRUE(WaitFor([&] { return seq.Reports() > 0; }, 60000));
    EXPECT_EQ(0, seq.reports[0].ok);
    EXPECT_EQ(nullptr, step.GetNoticeText());
    // This text differs from the one for a page that could not be read, so the user can tell an
    // unreachable server from a bad answer.
    EXPECT_STREQ("连接公告服务器失败,请登陆!", step.GetStatusText());
    step.JoinThread();
    CLobbyData::Destroy();
}

// --------------------------------------------------------- the whole sequence

class SequenceTest : public ::testing::Test {
protected:
    // The address book is a singleton of its own. Left alive, it could carry one test's servers
    // into the test that installs no server list.
    void TearDown() override {
        CLobbyData::Destroy();
        ServerAddressBook::Destroy();
    }

    // Order matters: the notice server starts first because its port goes into the configuration,
    // and the store is loaded last, once the files are written. Without withServers the server
    // list is simply not written.
    void Install(const std::string& noticeArguments, bool withServers = true) {
        m_notice = m_host.Start("lobby_server.py --http " + noticeArguments);
        m_inst.system["notice_url"] = "http://127.0.0.1:" + std::to_string(m_notice.port) + "/n" +
                                      std::to_string(GetTickCount()) + ".htm";
        m_inst.WriteConfig();
        if (withServers) m_inst.WriteServers({loginroad::Loopback(1000)});
        m_inst.WriteUpdater("127.0.0.1", 1001, 1000);
        m_inst.LoadIntoFreshStore();
    }

    // Runs the sequence with a window that forwards its timer like the
    // login window; the WM_USER+1 records.
    std::vector<OwnerWindow::Record> RunSequence(CLoading& loading, OwnerWindow& owner) {
        // The timer may start before the handler is set, because WM_TIMER is delivered through the
        // message loop and the pumping comes later.
        SetTimer(owner.Handle(), static_cast<UINT_PTR>(CLoadingBase::kTimerId), 50, nullptr);
        owner.onTimer = [&](UINT_PTR id) { loading.OnTimer(static_cast<int>(id)); };
        EXPECT_EQ(1, loading.Init(owner.Handle()));
        EXPECT_TRUE(owner.PumpUntil([&] { return !owner.Of(WM_USER + 1).empty(); }, 60000));
        owner.PumpFor(400); // nothing more comes
        // The handler refers to loading, which the tests declare after the window and which is
        // therefore destroyed first. Stopping the timer keeps later ticks from reaching it.
        KillTimer(owner.Handle(), static_cast<UINT_PTR>(CLoadingBase::kTimerId));
        return owner.Of(WM_USER + 1);
    }

    loginroad::Servers m_host;
    testpeers::Peer m_notice;
    Installation m_inst;
};

TEST_F(SequenceTest, EngineThenNoticeThenOneDoneMessage) {
    Install("--body-hex " + NoticeBodyHex(kNoticeWide));
    OwnerWindow owner;
    CLoading loading;
    const auto done = RunSequence(loading, owner);
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(1u, done[0].wParam);
    EXPECT_EQ(Hex(kNoticeGbk), Hex(done[0].text));
    ASSERT_NE(nullptr, loading.m_noticeStep.GetNoticeText());
    EXPECT_EQ(Hex(kNoticeGbk), Hex(loading.m_noticeStep.GetNoticeText()))
        << "the step keeps the text it posted";
    EXPECT_STREQ("引擎加载成功", loading.m_engineStep.GetStatusText());
    EXPECT_STREQ("客户端初始化完成", loading.m_noticeStep.GetStatusText());
    EXPECT_STREQ("客户端初始化完成", loading.GetCurrentStatusText());
    CLobbyData* store = CLobbyData::Instance();
    EXPECT_NE(nullptr, store->NetEngine());
    EXPECT_NE(nullptr, store->Protocol());
    EXPECT_EQ(10000, store->m_timeValue[2]) << "the time settings are numbers now";
    // One request in all: the timer ticks that went on after completion did not start a second
    // fetch.
    EXPECT_EQ(1u, Lines(m_host.Stop(m_notice), "HTTP GET").size());
}

// The notice server is running and reachable, so an empty request log shows that the sequence
// stopped at the engine step. The window still gets its one message, with wParam 0 and the error
// text.
TEST_F(SequenceTest, AMissingServerListStopsTheSequenceBeforeTheNotice) {
    Install("--body-hex fffe", /*withServers=*/false);
    OwnerWindow owner;
    CLoading loading;
    const auto done = RunSequence(loading, owner);
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(0u, done[0].wParam);
    EXPECT_EQ(std::string(kLoadConfigErrorText), done[0].text);
    EXPECT_STREQ("引擎加载失败", loading.m_engineStep.GetStatusText());
    EXPECT_EQ(nullptr, loading.m_noticeStep.GetNoticeText());
    EXPECT_EQ(nullptr, CLobbyData::Instance()->NetEngine());
    EXPECT_TRUE(Lines(m_host.Stop(m_notice), "HTTP").empty()) << "the notice step never ran";
}

TEST_F(SequenceTest, AFailedNoticeStillCompletesTheStartUp) {
    Install("--status 404");
    OwnerWindow owner;
    CLoading loading;
    const auto done = RunSequence(loading, owner);
    // Unlike a failed engine step, a failed notice reports wParam 1. The missing notice shows in
    // the null text, which the record keeps apart from an empty one.
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(1u, done[0].wParam);
    EXPECT_TRUE(done[0].null) << "no notice text";
    EXPECT_STREQ("读取公告失败,请登陆!", loading.m_noticeStep.GetStatusText());
}

TEST_F(SequenceTest, DestroyingTheSequenceDuringAFetchEndsItQuietly) {
    Install("--hang");
    OwnerWindow owner;
    // Held by pointer so that the test picks the moment of destruction, while the window lives on
    // to catch a late message.
    std::unique_ptr<CLoading> loading(new CLoading);
    ASSERT_EQ(1, loading->Init(owner.Handle()));
    // The server holds the request: the notice step blocks in the fetch.
    ASSERT_TRUE(WaitFor(
        [&] { return std::string(loading->m_noticeStep.GetStatusText()) == "连接公告服务器中"; },
        30000));
    // The status text can change before the request is really waiting on the server; the pause
    // gives the thread time to get there.
    Sleep(300);
    // The unsigned difference stays right even if the tick count wraps in between.
    const DWORD start = GetTickCount();
    loading.reset(); // stops the fetch and waits for both threads
    EXPECT_LT(GetTickCount() - start, 5000u);
    owner.PumpFor(300);
    EXPECT_TRUE(owner.Of(WM_USER + 1).empty()) << "nothing is posted after the end";
}

TEST_F(SequenceTest, NoThreadNoStart) {
    Install("--body-hex fffe");
    OwnerWindow owner;
    CLoading loading;
    // The switch is static and affects later threads too, so it is put back straight after Init
    // and the result is checked afterwards.
    CJetThread::s_refuseThreads = true;
    const int started = loading.Init(owner.Handle());
    CJetThread::s_refuseThreads = false;
    EXPECT_EQ(0, started);
    owner.PumpFor(500);
    EXPECT_TRUE(owner.Of(WM_USER + 1).empty());
}

} // namespace
