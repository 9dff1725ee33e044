// The start-up step for the chat's animated-picture control, in the test's
// own process: nothing happens while the class can be created; without it,
// "ImageOle.dll" of the program folder is copied into the Windows folder and
// that copy registered, after which the class is created from there.
#include "GifControlInstall.h"
#include "GifEmbed.h"
#include "MyVeskGameApp.h"
#include "RunProgram.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <string>

namespace {

std::string WindowsCopy() {
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, MAX_PATH);
    std::string path = folder;
    if (path.back() != '\\') path += '\\';
    return path + "ImageOle.dll";
}

int Regsvr32(const std::string& options, const std::string& library) {
    return testprocess::RunProgram("regsvr32.exe /s " + options + " \"" + library + "\"");
}

// The registered server of the class (empty when there is none).
std::string RegisteredServer() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT,
                      "CLSID\\{06ADA938-0FB0-4BC0-B19B-0A38AB17F182}\\InprocServer32", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return std::string();
    char path[MAX_PATH] = {};
    DWORD size = sizeof(path) - 1;
    RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    return path;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(GifControlInstall, CopiesAndRegistersOnlyWhenTheControlIsMissing) {
    CoInitialize(nullptr);
    CMyVeskGameApp app;
    const std::string dist = testfolders::DistFolder();
    // A copy left by an earlier start goes first (this process has not
    // loaded it).
    Regsvr32("/u", WindowsCopy());
    DeleteFileA(WindowsCopy().c_str());
    ASSERT_FALSE(FileExists(WindowsCopy()));

    // Registered from the installation folder: the control is there.
    ASSERT_EQ(0, Regsvr32("", dist + "ImageOle.dll"));
    ASSERT_EQ(S_OK, imageole::ProbeGifControl());
    EXPECT_EQ(0, InstallGifControl(dist, app));
    EXPECT_FALSE(FileExists(WindowsCopy()));
    EXPECT_EQ(0, _stricmp((dist + "ImageOle.dll").c_str(), RegisteredServer().c_str()));

    // Not registered: the step copies and registers the Windows folder's copy.
    ASSERT_EQ(0, Regsvr32("/u", dist + "ImageOle.dll"));
    ASSERT_EQ(REGDB_E_CLASSNOTREG, imageole::ProbeGifControl());
    EXPECT_EQ(1, InstallGifControl(dist, app));
    EXPECT_TRUE(FileExists(WindowsCopy()));
    EXPECT_EQ(0, _stricmp(WindowsCopy().c_str(), RegisteredServer().c_str())) << RegisteredServer();
    EXPECT_EQ(S_OK, imageole::ProbeGifControl());

    // A program folder without the library: nothing to install.
    EXPECT_EQ(0, Regsvr32("/u", WindowsCopy()));
    EXPECT_EQ(0, InstallGifControl(dist + "Skin\\", app));
    EXPECT_EQ("", RegisteredServer());
    CoUninitialize();
}

} // namespace
