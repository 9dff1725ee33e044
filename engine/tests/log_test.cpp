// The log: standard output always, the log files only while the marker file
// exists, looked for once per interval (a short one here).
#include "LogManager.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

// Runs LogManager in a folder named after the current test and compares its two outputs, standard
// output and files. SetUp clears known leftovers and points std::cout at a string stream, which
// TakeOutput reads and empties. File lines depend on the marker write.log, which the manager looks
// for only at intervals, so tests that need them create the marker and then call LogUntilFileHas
// until a line has reached the disk. TearDown has to put the old stream buffer back, because
// std::cout outlives the fixture that owns the replacement.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = GetModuleFolder() + "log_test_tmp_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        for (const char* name : {"write.log", "cat.log", "TkClient.log", "a_b_c.log", "blocked.log",
                                 "one.log", "two.log"}) {
            // A name may be left over as a file or, like blocked.log, as a folder, so both
            // removals are tried and the one that does not fit simply fails.
            DeleteFileA((m_folder + name).c_str());
            RemoveDirectoryA((m_folder + name).c_str());
        }
        m_saved = std::cout.rdbuf(m_captured.rdbuf());
    }
    void TearDown() override { std::cout.rdbuf(m_saved); }

    std::string TakeOutput() {
        std::string out = m_captured.str();
        // Emptied so that the next call returns only the lines written since this one.
        m_captured.str("");
        return out;
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(m_folder + name, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    bool Exists(const std::string& name) { return ProbeFileSize(m_folder + name) != -1; }
    void CreateMarker() { std::ofstream(m_folder + "write.log") << "on"; }
    // Logs until the line reaches the file (the next look); false on time-out.
    bool LogUntilFileHas(LogManager& log, const std::string& category, const std::string& file) {
        const DWORD start = GetTickCount();
        for (int i = 0; GetTickCount() - start < 5000; ++i) {
            // The number makes each probe differ from the earlier ones, so a match means that this
            // very write reached the file and not a previous one.
            const std::string message = "probe " + std::to_string(i);
            log.Write(category, message);
            if (ReadFile(file).find(message) != std::string::npos) return true;
            Sleep(5);
        }
        return false;
    }

    std::string m_folder;
    std::ostringstream m_captured;
    std::streambuf* m_saved = nullptr;
};

// Standard output lines end in LF and file lines in CR LF. Neither pattern can run across a line
// end, so a full match also proves that there is exactly one line.
const std::regex kStdoutLine(R"(\d\d:\d\d:\d\d# (.*)\n)");
const std::regex kFileLine(R"(\d\d:\d\d:\d\d# [^\r\n]*\r\n)");

} // namespace

TEST_F(LogTest, WithoutTheMarkerOnlyStandardOutputGetsLines) {
    LogManager log(m_folder, 20);
    log.Write("cat", "first");
    std::smatch m;
    const std::string out = TakeOutput();
    ASSERT_TRUE(std::regex_match(out, m, kStdoutLine)) << out;
    EXPECT_EQ(m[1], "cat: first");
    // Looks come and go; without the marker no file appears.
    for (int i = 0; i < 5; ++i) {
        // Longer than the interval of 20 ms, so another look is due at each of these writes.
        Sleep(25);
        log.Write("cat", "more");
    }
    EXPECT_FALSE(Exists("cat.log"));
    EXPECT_FALSE(Exists("TkClient.log"));
}

TEST_F(LogTest, MarkerTakesEffectOnlyAtTheFirstLookAfterTheInterval) {
    CreateMarker();
    // Taken before the manager exists, so the time measured below cannot be shorter than the wait
    // since its construction.
    const DWORD created = GetTickCount();
    LogManager log(m_folder, 400);
    log.Write("cat", "too early");
    EXPECT_FALSE(Exists("cat.log"));
    ASSERT_TRUE(LogUntilFileHas(log, "cat", "cat.log"));
    EXPECT_GE(GetTickCount() - created, 400u);
    // A line written before the marker was noticed is not added to the file afterwards.
    EXPECT_EQ(ReadFile("cat.log").find("too early"), std::string::npos);

    // File lines: time and message, CR LF, no category; TkClient.log alike.
    const std::string lines = ReadFile("cat.log");
    // Starting 3 before the end steps over the final CR LF and finds the one before it. For
    // "A\\r\\nB\\r\\n", 6 characters long, the search starts at 3, finds 1, and the last line
    // begins at 3. With a single line nothing is found and it begins at 0.
    const size_t lastEnd = lines.rfind("\r\n", lines.size() - 3);
    const std::string last = lines.substr(lastEnd == std::string::npos ? 0 : lastEnd + 2);
    EXPECT_TRUE(std::regex_match(last, kFileLine)) << last;
    EXPECT_EQ(lines.find("cat:"), std::string::npos);
    // Only one category has been logged, so the common file must match its file byte for byte,
    // times included.
    EXPECT_EQ(ReadFile("TkClient.log"), lines);
}

TEST_F(LogTest, CategoryIsCleanedInTheFileNameOnly) {
    CreateMarker();
    LogManager log(m_folder, 0);
    ASSERT_TRUE(LogUntilFileHas(log, "a/b:c", "a_b_c.log"));
    log.Write("a/b:c", "hello");
    EXPECT_NE(ReadFile("a_b_c.log").find("# hello\r\n"), std::string::npos);
    EXPECT_NE(TakeOutput().find("# a/b:c: hello\n"), std::string::npos);
}

TEST_F(LogTest, RemovingTheMarkerStopsFileLinesAtTheNextLook) {
    CreateMarker();
    LogManager log(m_folder, 20);
    ASSERT_TRUE(LogUntilFileHas(log, "cat", "cat.log"));
    DeleteFileA((m_folder + "write.log").c_str());
    bool stopped = false;
    for (int i = 0; i < 200 && !stopped; ++i) {
        const std::string before = ReadFile("cat.log");
        log.Write("cat", "after " + std::to_string(i));
        // A write that leaves the file unchanged shows that the manager has noticed the removal.
        // Lines may still arrive until the next look, hence the repeated tries.
        stopped = ReadFile("cat.log") == before;
        Sleep(5);
    }
    EXPECT_TRUE(stopped);
}

TEST_F(LogTest, UnopenableLogFileDropsTheWholeLineAndTheNextCallTriesAgain) {
    CreateMarker();
    LogManager log(m_folder, 0);
    // File logging has to be on already; otherwise the blocked file would not be opened at all and
    // "lost" would go to standard output as usual.
    ASSERT_TRUE(LogUntilFileHas(log, "warm", "warm.log"));
    // A folder in the way of the category's log file.
    ASSERT_TRUE(CreateDirectoryA((m_folder + "blocked.log").c_str(), nullptr));
    // Discards the probe lines, so that the empty result below speaks for "lost" alone.
    TakeOutput();
    log.Write("blocked", "lost");
    // Even standard output stays empty, so a change that prints before the files are known to open
    // would fail here.
    EXPECT_EQ(TakeOutput(), "");
    EXPECT_EQ(ReadFile("TkClient.log").find("lost"), std::string::npos);

    ASSERT_TRUE(RemoveDirectoryA((m_folder + "blocked.log").c_str()));
    // The same manager is used again: one failed opening must not switch the category off.
    log.Write("blocked", "kept");
    EXPECT_NE(TakeOutput().find("blocked: kept"), std::string::npos);
    EXPECT_NE(ReadFile("blocked.log").find("# kept\r\n"), std::string::npos);
    EXPECT_NE(ReadFile("TkClient.log").find("# kept\r\n"), std::string::npos);
}

TEST_F(LogTest, LinesFromTwoThreadsNeverInterleave) {
    CreateMarker();
    LogManager log(m_folder, 0);
    ASSERT_TRUE(LogUntilFileHas(log, "warm", "warm.log"));
    DeleteFileA((m_folder + "TkClient.log").c_str());
    TakeOutput();
    auto writer = [&log](const char* category, char fill) {
        for (int i = 0; i < 150; ++i)
            log.Write(category, std::string(200, fill));
    };
    std::thread one(writer, "one", 'x');
    std::thread two(writer, "two", 'y');
    one.join();
    two.join();
    std::istringstream all(ReadFile("TkClient.log"));
    std::string line;
    int count = 0;
    // getline removes the LF but leaves the CR, so the pattern ends in one. A line mixing x and y,
    // or one of another length, does not match.
    const std::regex whole(R"(\d\d:\d\d:\d\d# (x{200}|y{200})\r)");
    while (std::getline(all, line)) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        ++count;
    }
    // Two threads with 150 lines each; the count reveals lost lines, which the pattern alone
    // cannot.
    EXPECT_EQ(count, 300);
    std::istringstream out(TakeOutput());
    count = 0;
    const std::regex outLine(R"(\d\d:\d\d:\d\d# (one: x{200}|two: y{200}))");
    while (std::getline(out, line)) {
        EXPECT_TRUE(std::regex_match(line, outLine)) << line;
        ++count;
    }
    EXPECT_EQ(count, 300);
}

TEST(LogInstance, OneManagerPerProcess) {
    EXPECT_EQ(&LogManager::Instance(), &LogManager::Instance());
}
