// UNZDLL.DLL as a program loads it: by name, through its two plain exports,
// with the parameter record, extracting into the current working directory
// or into the folder the record names, and stopping on the record's flag.

#include "UnzipRecord.h"

#include "FolderTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testfiles::ReadAll;
using testfiles::Tree;

struct Reported {
    int code;
    std::string message;
};
// Collect is handed nothing but the record, so what it gathers has to go through a global. SetUp
// empties it before a test, and the damaged-archive test empties it again before each archive to
// judge that one alone.
std::vector<Reported> g_reported;

// Copies the code and the text, so the results stay readable after the library has returned. The
// calling convention has to agree with the record's callback type, or a 32-bit x86 call would
// leave the stack unbalanced.
int __stdcall Collect(UnzipErrorRecord* record) {
    g_reported.push_back({record->m_code, record->m_message});
    return 0;
}

// Takes the folder from the running program's path, so it does not depend on the working
// directory. The +1 keeps the backslash: for C:\t\run.exe rfind gives 4 and the result is C:\t\.
std::string TestFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string FilesFolder() {
    return TestFolder() + "updatefiles\\";
}

// Loads the library afresh for a test and gives it a scratch folder named after the process and
// the test. The tests run the library through ExtractWith, then compare its result, the reported
// codes and the exact tree on disk.
class UnzipLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = LoadLibraryA("UNZDLL.DLL");
        ASSERT_NE(m_module, nullptr) << "UNZDLL.DLL not found";
        m_version = reinterpret_cast<GetUnzDllVersionFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "GetUnzDllVersion")));
        m_exec = reinterpret_cast<UnzDllExecFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, "UnzDllExec")));
        ASSERT_NE(m_version, nullptr);
        ASSERT_NE(m_exec, nullptr);
        // A scratch folder inside another one, to see whatever escapes.
        m_outer = fs::temp_directory_path() /
                  ("unzip_" + std::to_string(GetCurrentProcessId()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run with the same process id may have left, since the tree
        // comparisons allow no extra file.
        fs::remove_all(m_outer);
        m_inner = m_outer / "a" / "target";
        fs::create_directories(m_inner);
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        m_previous = cwd;
        g_reported.clear();
    }
    void TearDown() override {
        // Windows does not remove a folder that is a process's working directory, so the test
        // steps out before the removal.
        SetCurrentDirectoryA(m_previous.c_str());
        // With an error code remove_all reports a failure instead of throwing, so a file still
        // held open does not end the test program.
        std::error_code ec;
        fs::remove_all(m_outer, ec);
        if (m_module) FreeLibrary(m_module);
    }

    // Runs the library on archive (a path) with the one pattern "*.*"
    // from inside the scratch folder; the library's result.
    int Extract(const std::string& archive) { return ExtractWith(archive, nullptr, nullptr); }
    // The same with the record's folder and stop flag; with a folder the
    // working directory is the outer folder, where nothing may land.
    int ExtractWith(const std::string& archive, const char* folder, volatile long* stop) {
        static UnzipParams params; // 16 KiB: not on the stack
        // The record is static, so this also wipes the pointers of the previous call, whose
        // buffers were locals of that call.
        std::memset(&params, 0, sizeof params);
        // The record points into these vectors and the spec array rather than holding copies, so
        // they must stay alive until m_exec returns. The path is absolute because the working
        // directory changes before the call.
        std::vector<char> path(archive.begin(), archive.end());
        path.push_back(0);
        char spec[261] = "*.*";
        params.m_version = m_version();
        params.m_callback = &Collect;
        params.m_extract = 1;
        params.m_overwrite = 1;
        params.m_specCount = 1;
        params.m_archive = path.data();
        params.m_options = 7;
        params.m_specs[0] = spec;
        std::vector<char> target;
        if (folder) {
            target.assign(folder, folder + std::strlen(folder) + 1);
            params.m_folder = target.data();
        }
        params.m_stop = stop;
        // With a folder given, the outer folder is current, so a file wrongly written relative to
        // the working directory shows up in Tree(m_outer).
        EXPECT_TRUE(SetCurrentDirectoryA((folder ? m_outer : m_inner).string().c_str()));
        const int result = m_exec(&params);
        // Read before the line that restores the old directory, as otherwise a change made by the
        // library would go unseen.
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        m_cwdAfter = cwd;
        SetCurrentDirectoryA(m_previous.c_str());
        return result;
    }

    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Reported& r : g_reported)
            codes.push_back(r.code);
        return codes;
    }

    HMODULE m_module = nullptr;
    GetUnzDllVersionFn m_version = nullptr;
    UnzDllExecFn m_exec = nullptr;
    fs::path m_outer, m_inner;
    std::string m_previous;
    std::string m_cwdAfter; // the working directory when the library returned
};

TEST_F(UnzipLibrary, DecoratedNamesAreNotExported) {
    // The 32-bit x86 __stdcall decoration appends the bytes of the arguments: 4 for the one
    // pointer, 0 for none. Callers look up the plain names, so only those may resolve.
    EXPECT_EQ(GetProcAddress(m_module, "UnzDllExec@4"), nullptr);
    EXPECT_EQ(GetProcAddress(m_module, "_UnzDllExec@4"), nullptr);
    EXPECT_EQ(GetProcAddress(m_module, "GetUnzDllVersion@0"), nullptr);
    EXPECT_GT(m_version(), 0u);
}

TEST_F(UnzipLibrary, StoredDeflatedAndFolderEntriesLandInTheCurrentFolder) {
    EXPECT_EQ(Extract(FilesFolder() + "good.zip"), 0);
    EXPECT_TRUE(g_reported.empty());
    // The sets are compared whole, so a surplus file fails as surely as a lacking one. Folders are
    // listed with a closing slash.
    EXPECT_EQ(Tree(m_inner), (std::set<std::string>{"readme.txt", "data/", "data/big.txt",
                                                    "data/deep/", "data/deep/empty.txt"}));
    EXPECT_EQ(ReadAll(m_inner / "readme.txt"), "stored entry\r\n");
    const std::string big = ReadAll(m_inner / "data" / "big.txt");
    // Each line has 34 characters, CR and LF included, so 2000 lines make 68000 bytes; checking
    // the first and last line then shows that neither end was cut or shifted. ASSERT stops here on
    // a wrong size, before substr could start out of range.
    ASSERT_EQ(big.size(), 2000u * 34u);
    EXPECT_EQ(big.substr(0, 34), "line 00000 of the deflated entry\r\n");
    EXPECT_EQ(big.substr(big.size() - 34), "line 01999 of the deflated entry\r\n");
    EXPECT_EQ(fs::file_size(m_inner / "data" / "deep" / "empty.txt"), 0u);
}

TEST_F(UnzipLibrary, EntriesLeavingTheFolderAreRefusedAndTheOthersLand) {
    // The result counts failures: six names are refused while two harmless entries still land.
    EXPECT_EQ(Extract(FilesFolder() + "traversal.zip"), 6);
    EXPECT_EQ(Codes(), std::vector<int>(6, kUnzipRefusedName));
    const std::vector<std::string> names = {"../x.txt", "C:\\x.txt",     "\\x.txt",
                                            "/abs.txt", "a/../../y.txt", "D:y.txt"};
    // Pairs message i with name i, so the failures must arrive in this order. Bounding by both
    // sizes avoids indexing past a short report, which the comparison of codes has already failed.
    for (size_t i = 0; i < names.size() && i < g_reported.size(); ++i)
        EXPECT_NE(g_reported[i].message.find(names[i]), std::string::npos) << g_reported[i].message;
    // Only the two harmless entries exist anywhere below the outer folder.
    EXPECT_EQ(Tree(m_outer), (std::set<std::string>{"a/", "a/target/", "a/target/first.txt",
                                                    "a/target/sub/", "a/target/sub/last.txt"}));
    EXPECT_EQ(ReadAll(m_inner / "sub" / "last.txt"), "last");
}

TEST_F(UnzipLibrary, DamagedOrUnreadableArchivesAreReported) {
    struct Case {
        // A damaged entry costs one failure and leaves its sound neighbour in place; an archive
        // that cannot be read or found also counts as one failure, but leaves the folder empty.
        std::string archive;
        int result;
        std::vector<int> codes;
        std::set<std::string> tree;
    };
    const Case cases[] = {
        {"damaged.zip", 1, {kUnzipDamagedEntry}, {"sound.txt"}},
        {"notzip.zip", 1, {kUnzipBadArchive}, {}},
        {"nosuchfile.zip", 1, {kUnzipBadArchive}, {}},
    };
    for (const Case& c : cases) {
        g_reported.clear();
        // Can be removed between cases because ExtractWith has put the working directory back
        // outside it.
        fs::remove_all(m_inner);
        fs::create_directories(m_inner);
        EXPECT_EQ(Extract(FilesFolder() + c.archive), c.result) << c.archive;
        EXPECT_EQ(Codes(), c.codes) << c.archive;
        for (const Reported& r : g_reported)
            EXPECT_FALSE(r.message.empty()) << c.archive;
        EXPECT_EQ(Tree(m_inner), c.tree) << c.archive;
    }
}

TEST_F(UnzipLibrary, TheRecordsFolderIsUsedAndTheWorkingDirectoryLeftAlone) {
    const std::set<std::string> good = {"readme.txt", "data/", "data/big.txt", "data/deep/",
                                        "data/deep/empty.txt"};
    // The folder is tried without and with a closing backslash; both spellings must give the same
    // tree.
    for (const std::string& folder : {m_inner.string(), m_inner.string() + "\\"}) {
        fs::remove_all(m_outer);
        fs::create_directories(m_inner);
        EXPECT_EQ(ExtractWith(FilesFolder() + "good.zip", folder.c_str(), nullptr), 0) << folder;
        EXPECT_EQ(fs::path(m_cwdAfter), m_outer) << "the library changed the working directory";
        // The tree is taken from the outer folder, so it holds the two parent folders as well, and
        // the archive's names get their prefix.
        std::set<std::string> expected = {"a/", "a/target/"};
        for (const std::string& name : good)
            expected.insert("a/target/" + name);
        EXPECT_EQ(Tree(m_outer), expected) << folder;
    }
    EXPECT_TRUE(g_reported.empty());
}

// The flag set before the call, and set by another thread once the
// unpacking is under way: it ends between entries, every file that landed is
// whole, and nothing is reported.
TEST_F(UnzipLibrary, TheStopFlagEndsItBetweenEntries) {
    const std::string folder = m_inner.string();
    // Raised before the call, the flag must stop even the first entry, leaving just the two
    // folders SetUp made.
    volatile long stop = 1;
    EXPECT_EQ(ExtractWith(FilesFolder() + "many.zip", folder.c_str(), &stop), kUnzipStopped);
    EXPECT_TRUE(Tree(m_outer) == (std::set<std::string>{"a/", "a/target/"}));

    stop = 0;
    // Once this file exists, unpacking is known to be under way. It may still be being written at
    // that moment; the size check below proves that such an entry is finished before the stop
    // takes effect.
    const fs::path landed = m_inner / "many" / "0050.txt";
    std::thread setter([&] {
        while (!fs::exists(landed))
            Sleep(1);
        InterlockedExchange(&stop, 1);
    });
    const int result = ExtractWith(FilesFolder() + "many.zip", folder.c_str(), &stop);
    // The thread refers to stop and landed, which are locals, so it must have ended before they go
    // out of scope.
    setter.join();
    EXPECT_EQ(result, kUnzipStopped);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(m_inner / "many")) {
        ++files;
        EXPECT_EQ(fs::file_size(e.path()), 8400u) << e.path();
    }
    // With names counted from 0000, 0050.txt is the 51st file, so at least 51 landed; fewer than
    // 4001 shows that the run was cut short.
    EXPECT_GE(files, 51u);
    EXPECT_LT(files, 4001u);
    EXPECT_FALSE(fs::exists(m_inner / "many" / "noise.bin"));
    EXPECT_TRUE(g_reported.empty());
}

TEST_F(UnzipLibrary, ARecordWithoutArchiveIsRefused) {
    // Filled by hand because ExtractWith would set an archive path. Here m_archive stays null,
    // which must give a non-zero result and exactly one report.
    static UnzipParams params;
    std::memset(&params, 0, sizeof params);
    params.m_callback = &Collect;
    params.m_specCount = 1;
    params.m_extract = 1;
    EXPECT_NE(m_exec(&params), 0);
    EXPECT_EQ(Codes(), std::vector<int>{kUnzipBadArchive});
}

} // namespace
