// A host whose stand-in DLL is not beside it cannot create the control:
// the probe runs from a folder holding only some of the DLLs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Folder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value) return {};
    std::string path = value;
    // A Linux path under Wine: the Z: drive.
    if (!path.empty() && path[0] == '/') {
        for (char& c : path)
            if (c == '/') c = '\\';
        path = "Z:" + path;
    }
    return path + "\\";
}

DWORD RunProbe(const std::string& folder) {
    std::string command = "\"" + folder + "standin_probe.exe\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &si, &pi))
        return 1000;
    ::WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 1001;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
    return code;
}

TEST(MissingStandinTest, CreateFailsWithoutTheDllAndWorksWithIt) {
    std::string dist = Folder("VESK_DIST_DIR"), tests = Folder("VESK_TEST_DIR");
    ASSERT_FALSE(dist.empty());
    ASSERT_FALSE(tests.empty());
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder =
        std::string(temp) + "standin_probe_" + std::to_string(::GetCurrentProcessId()) + "\\";
    // Made anew: process ids come back, and a run that stopped half-way
    // leaves its folder with what it had copied.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    auto copy = [&](const std::string& from, const char* file) {
        return ::CopyFileA((from + file).c_str(), (folder + file).c_str(), FALSE) != 0;
    };
    ASSERT_TRUE(copy(tests, "standin_probe.exe"));
    ASSERT_TRUE(copy(dist, "Loomweb.dll"));
    ASSERT_TRUE(copy(dist, "Loomframe.dll"));

    EXPECT_EQ(RunProbe(folder), 0u);
    ASSERT_TRUE(copy(dist, "Loombrowser.dll"));
    EXPECT_EQ(RunProbe(folder), 1u | 4u);
    ASSERT_TRUE(copy(dist, "Loomflash.dll"));
    EXPECT_EQ(RunProbe(folder), 1u | 2u | 4u);

    for (const char* file :
         {"standin_probe.exe", "Loomweb.dll", "Loomframe.dll", "Loombrowser.dll", "Loomflash.dll"})
        ::DeleteFileA((folder + file).c_str());
    ::RemoveDirectoryA(folder.c_str());
}

} // namespace
