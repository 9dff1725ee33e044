// regsvr32 and regsvr32 /u on the library in the installation folder, each
// followed by a look with reg at every key the library writes, in the
// registry view of the library's own bitness.
#include "PagewardenModule.h"
#include "PagewardenTestSupport.h"

#include <windows.h>
#include <initguid.h>

#include "Pagewarden_h.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using pagewardentest::LibraryPath;
using pagewardentest::RunProgram;
using pagewardentest::RunRegsvr32;

namespace {

// The text is 38 characters with its braces, so 40 leaves room for the terminating zero.
std::string GuidText(REFGUID guid) {
    wchar_t wide[40] = {};
    StringFromGUID2(guid, wide, 40);
    char text[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

// The search goes on at the start of the inserted value, not behind it, so value must not contain
// name or the loop would never end.
std::string Replace(std::string text, const std::string& name, const std::string& value) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), value);
    return text;
}

// One key or value that registration writes. value: nullptr for the
// default value, "" for the key alone.
struct Entry {
    // The key and the data may hold placeholders such as {CLSID}, which Expand fills in. The
    // value's name and type are used as they stand.
    const char* m_key;
    const char* m_value;
    const char* m_type;
    const char* m_data;
    // True for the parent keys that other programs' registrations share; unregistering must leave
    // those alone.
    bool m_staysAfterUnregistration;
};

const std::string kBho =
    "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";

const Entry kEntries[] = {
    {"HKCR\\AppID", "", "", "", true},
    {"HKCR\\AppID\\{APPID}", nullptr, "REG_SZ", "Pagewarden", false},
    {"HKCR\\AppID\\Pagewarden.DLL", "AppID", "REG_SZ", "{APPID}", false},
    {"{BHO}", "", "", "", true},
    {"{BHO}\\{CLSID}", nullptr, "REG_SZ", "PagewardenBHO", false},
    {"{BHO}\\{CLSID}", "NoExplorer", "REG_DWORD", "0x1", false},
    {"HKCR\\Pagewarden.IPagewarden.1", nullptr, "REG_SZ", "IPagewarden Class", false},
    {"HKCR\\Pagewarden.IPagewarden.1\\CLSID", nullptr, "REG_SZ", "{CLSID}", false},
    {"HKCR\\Pagewarden.IPagewarden", nullptr, "REG_SZ", "IPagewarden Class", false},
    {"HKCR\\Pagewarden.IPagewarden\\CLSID", nullptr, "REG_SZ", "{CLSID}", false},
    {"HKCR\\Pagewarden.IPagewarden\\CurVer", nullptr, "REG_SZ", "Pagewarden.IPagewarden.1", false},
    {"HKCR\\CLSID", "", "", "", true},
    {"HKCR\\CLSID\\{CLSID}", nullptr, "REG_SZ", "IPagewarden Class", false},
    {"HKCR\\CLSID\\{CLSID}", "AppID", "REG_SZ", "{APPID}", false},
    {"HKCR\\CLSID\\{CLSID}\\ProgID", nullptr, "REG_SZ", "Pagewarden.IPagewarden.1", false},
    {"HKCR\\CLSID\\{CLSID}\\VersionIndependentProgID", nullptr, "REG_SZ", "Pagewarden.IPagewarden",
     false},
    {"HKCR\\CLSID\\{CLSID}\\Programmable", "", "", "", false},
    {"HKCR\\CLSID\\{CLSID}\\InprocServer32", nullptr, "REG_SZ", "{MODULE}", false},
    {"HKCR\\CLSID\\{CLSID}\\InprocServer32", "ThreadingModel", "REG_SZ", "Apartment", false},
    {"HKCR\\CLSID\\{CLSID}\\TypeLib", nullptr, "REG_SZ", "{LIBID}", false},
    // The type library, registered by the system's calls.
    {"HKCR\\TypeLib\\{LIBID}\\1.0\\0\\{SYSKIND}", nullptr, "REG_SZ", "{MODULE}", false},
};

// The braces belong to the placeholder and are replaced with it, so in "HKCR\CLSID\{CLSID}" the
// plain key name stays and only the last part becomes the class id.
std::string Expand(const char* text) {
    std::string out = Replace(text, "{BHO}", kBho);
    out = Replace(out, "{APPID}", CPagewardenModule::AppIdText());
    out = Replace(out, "{CLSID}", GuidText(CLSID_IPagewarden));
    out = Replace(out, "{LIBID}", GuidText(LIBID_PagewardenLib));
    out = Replace(out, "{MODULE}", LibraryPath());
    return Replace(out, "{SYSKIND}", sizeof(void*) == 8 ? "win64" : "win32");
}

// The view that the library of this build registers in: a 32-bit library
// under 64-bit Windows writes the 32-bit view (Wow6432Node).
const char* View() {
    return sizeof(void*) == 8 ? " /reg:64" : " /reg:32";
}

// Whether reg finds the entry; with a value, also that it has the type and
// the data.
bool RegShows(const Entry& entry, std::string* report) {
    std::string command = "reg.exe query \"" + Expand(entry.m_key) + "\"";
    if (entry.m_value == nullptr)
        command += " /ve";
    else if (*entry.m_value != '\0')
        command += std::string(" /v ") + entry.m_value;
    // Without a fixed view, a reg.exe of the other bitness could look in the wrong half of the
    // registry.
    command += View();
    std::string output;
    const int code = RunProgram(command, &output);
    *report = command + " -> " + std::to_string(code) + "\n" + output;
    // A non-zero code is how reg reports a missing key or value. After unregistration this is the
    // expected outcome for most entries.
    if (code != 0) return false;
    if (entry.m_value != nullptr && *entry.m_value == '\0') return true;

    // A value's line holds name, type and data with spaces between, such as "    AppID    REG_SZ
    // {...}". The type is found first, the spaces after it are skipped, and the rest of the line
    // must equal the expected data in full, so longer data doesn't pass.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // getline removes only the line feed; a carriage return left at the end would spoil the
        // comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t type = line.find(entry.m_type);
        if (type == std::string::npos) continue;
        const size_t data = line.find_first_not_of(' ', type + std::strlen(entry.m_type));
        if (data != std::string::npos && line.substr(data) == Expand(entry.m_data)) return true;
    }
    return false;
}

TEST(PagewardenRegistration, RegisterWritesEveryEntryAndUnregisterTakesThemOut) {
    ASSERT_EQ(0, RunRegsvr32(""));
    for (const Entry& entry : kEntries) {
        std::string report;
        // EXPECT rather than ASSERT, so one run lists every wrong entry, each with the command and
        // its output.
        EXPECT_TRUE(RegShows(entry, &report)) << report;
    }

    ASSERT_EQ(0, RunRegsvr32("/u"));
    for (const Entry& entry : kEntries) {
        std::string report;
        // Both directions count: an entry that should be gone fails if found, and a shared parent
        // key fails if it was taken out.
        EXPECT_EQ(entry.m_staysAfterUnregistration, RegShows(entry, &report)) << report;
    }
}

// Index -1 means the library itself, and indexes from 0 mean its types. A call may succeed without
// any text, so that case gives "?" too and fails the caller's comparison instead of crashing.
std::wstring Documentation(ITypeLib* library, INT index) {
    BSTR text = nullptr;
    if (FAILED(library->GetDocumentation(index, nullptr, &text, nullptr, nullptr)) || !text)
        return L"?";
    std::wstring out(text, SysStringLen(text));
    // The caller of GetDocumentation owns the string, so it is freed once copied.
    SysFreeString(text);
    return out;
}

TEST(PagewardenRegistration, TypeLibraryAndProjectNameComeFromTheResources) {
    ASSERT_EQ(0, RunRegsvr32(""));
    ITypeLib* library = nullptr;
    // Finds the library through the registry, which is why the test registers it first.
    ASSERT_EQ(S_OK, LoadRegTypeLib(LIBID_PagewardenLib, 1, 0, 0, &library));
    EXPECT_EQ(L"Pagewarden 1.0 类型库", Documentation(library, -1));
    ITypeInfo* info = nullptr;
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(CLSID_IPagewarden, &info));
    // Only the presence of the class matters; the pointer is released before the variable is used
    // again.
    info->Release();
    ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(IID_IIPagewarden, &info));
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, info->GetTypeAttr(&attributes));
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    // The attributes must go back to the same type info that gave them, before that is released.
    info->ReleaseTypeAttr(attributes);
    info->Release();
    // The loop checks only the types it finds, so a missing one would pass unnoticed without this
    // count of the class and its interface.
    int described = 0;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        BSTR name = nullptr;
        ASSERT_EQ(S_OK, library->GetDocumentation(i, &name, nullptr, nullptr, nullptr));
        const std::wstring text(name, SysStringLen(name));
        SysFreeString(name);
        if (text == L"IPagewarden") {
            ++described;
            EXPECT_EQ(L"IPagewarden Class", Documentation(library, i));
        } else if (text == L"IIPagewarden") {
            ++described;
            EXPECT_EQ(L"IIPagewarden 接口", Documentation(library, i));
        }
    }
    EXPECT_EQ(2, described);
    library->Release();
    EXPECT_EQ(0, RunRegsvr32("/u"));

    // Maps the file for its resources only, without running its entry point, so no registration is
    // needed.
    HMODULE module = LoadLibraryExA(LibraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    char name[64] = {};
    // LoadStringA returns the length without the terminating zero: 10 for "Pagewarden".
    EXPECT_EQ(10, LoadStringA(module, 100, name, sizeof(name)));
    EXPECT_STREQ("Pagewarden", name);
    FreeLibrary(module);
}

} // namespace
