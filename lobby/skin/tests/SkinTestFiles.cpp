/*
 * Locates the generated skin, copies it to the temporary folder for tests that change it, and
 * keeps GDI+ running around all tests. Folder paths are passed on with a trailing backslash,
 * because file names are simply appended to them.
 */
#include "SkinTestFiles.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <cstdlib>

namespace skintest {

namespace {

std::string WindowsPath(std::string path) {
    // A path from the root is reached through drive Z:, as under Wine: "/a/b" becomes "Z:\a\b\".
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

// GDI+ for every test of the program.
class GdiplusSession : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// The initialiser runs before main, so the environment is registered before the tests start. The
// test framework owns the object and deletes it.
const auto* const kSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

// Copies every file below source (both with trailing backslashes).
void CopyFolder(const std::string& source, const std::string& target) {
    ::CreateDirectoryA(target.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((source + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = found.cFileName;
        // Following these two entries would recurse without end.
        if (entry == "." || entry == "..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyFolder(source + entry + "\\", target + entry + "\\");
        else
            ::CopyFileA((source + entry).c_str(), (target + entry).c_str(), FALSE);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
}

} // namespace

std::string GeneratedSkinFolder() {
    const char* dir = std::getenv("VESK_SKIN_DIR");
    // The fallback is relative to the current directory.
    return WindowsPath(dir ? dir : "Skin/Style1");
}

std::string CopyOfSkin(const std::string& name) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs running side by side apart; within one program, each test
    // needs a name of its own, or it copies into the same folder.
    const std::string target = std::string(temp) + "vesk_skin_" +
                               std::to_string(::GetCurrentProcessId()) + "_" + name + "\\";
    CopyFolder(GeneratedSkinFolder(), target);
    return target;
}

void SetKey(const std::string& folder, const char* section, const char* key, const char* value) {
    ::WritePrivateProfileStringA(section, key, value, (folder + "Skin.ini").c_str());
}

} // namespace skintest
