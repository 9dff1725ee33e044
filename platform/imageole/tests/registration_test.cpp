// regsvr32 and regsvr32 /u on the library in the installation folder, each
// followed by a look at every key the library writes (in the registry view of
// this build, which is the library's) and by the lobby's creation test.
#include "GifEmbed.h"
#include "GuidText.h"
#include "IGifAnimator.h"
#include "ImageOleTestSupport.h"

#include <gtest/gtest.h>

#include <ole2.h>

#include <string>

namespace {

struct Entry {
    const char* m_key;   // below HKEY_CLASSES_ROOT; {CLSID} is replaced
    const char* m_value; // nullptr: the default value
    const char* m_data;  // {MODULE} is replaced
};

const Entry kEntries[] = {
    {"CLSID\\{CLSID}", nullptr, "GifAnimator Class"},
    {"CLSID\\{CLSID}\\InprocServer32", nullptr, "{MODULE}"},
    {"CLSID\\{CLSID}\\InprocServer32", "ThreadingModel", "Apartment"},
    {"CLSID\\{CLSID}\\ProgID", nullptr, "ImageOle.GifAnimator.1"},
    {"CLSID\\{CLSID}\\VersionIndependentProgID", nullptr, "ImageOle.GifAnimator"},
    {"ImageOle.GifAnimator.1", nullptr, "GifAnimator Class"},
    {"ImageOle.GifAnimator.1\\CLSID", nullptr, "{CLSID}"},
    {"ImageOle.GifAnimator", nullptr, "GifAnimator Class"},
    {"ImageOle.GifAnimator\\CLSID", nullptr, "{CLSID}"},
    {"ImageOle.GifAnimator\\CurVer", nullptr, "ImageOle.GifAnimator.1"},
};

std::string Expand(std::string text) {
    const std::pair<std::string, std::string> names[] = {
        {"{CLSID}", GuidRegistryText(CLSID_GifAnimator)},
        {"{MODULE}", imageoletest::LibraryPath()}};
    for (const auto& [name, value] : names)
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
            text.replace(at, name.size(), value);
    return text;
}

// The text of the entry's value; false when the key or the value is missing.
bool ReadEntry(const Entry& entry, std::string* text) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, Expand(entry.m_key).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    char data[MAX_PATH] = {};
    DWORD size = sizeof(data) - 1;
    DWORD type = 0;
    const LONG read =
        RegQueryValueExA(key, entry.m_value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return false;
    *text = data;
    return true;
}

bool ClassKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST(ImageOleRegistration, RegisterWritesTheClassAndUnregisterTakesItOut) {
    CoInitialize(nullptr);
    ASSERT_EQ(0, imageoletest::RunRegsvr32(""));
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(Expand(entry.m_key) + " " + (entry.m_value ? entry.m_value : "(default)"));
        std::string text;
        ASSERT_TRUE(ReadEntry(entry, &text));
        EXPECT_EQ(0, _stricmp(Expand(entry.m_data).c_str(), text.c_str())) << text;
    }
    EXPECT_EQ(S_OK, imageole::ProbeGifControl());

    ASSERT_EQ(0, imageoletest::RunRegsvr32("/u"));
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(Expand(entry.m_key));
        std::string text;
        EXPECT_FALSE(ReadEntry(entry, &text));
    }
    EXPECT_TRUE(ClassKeyExists());
    EXPECT_EQ(REGDB_E_CLASSNOTREG, imageole::ProbeGifControl());
    CoUninitialize();
}

} // namespace
