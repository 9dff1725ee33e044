/*
 * Registers and unregisters the library, and supplies the type information its objects answer
 * with. The registry content is kept as tables of nested keys with placeholders such as %CLSID%;
 * MakeScript provides the text for each placeholder, and the script applies a table under a root
 * key. RegisterServer and UnregisterServer use the same tables, so an entry changed there changes
 * both directions. The type library is loaded from the module's own file, which requires the
 * module path to be set first.
 */
#include "PagewardenModule.h"

#include "GuidText.h"
#include "RegistryScript.h"

// This file defines the identifiers that the others declare.
#include <initguid.h>

#include "Pagewarden_h.h"

// {E0F3C769-908E-4EA5-88BF-460295826D1E}
DEFINE_GUID(APPID_Pagewarden, 0xe0f3c769, 0x908e, 0x4ea5, 0x88, 0xbf, 0x46, 0x02, 0x95, 0x82, 0x6d,
            0x1e);

namespace {

// Builds a string value; the number field is unused and set to 0. Callers pass a null name for a
// key's default value.
RegValueEntry Text(const char* name, const char* text) {
    return {name, REG_SZ, text, 0};
}
RegValueEntry Number(const char* name, DWORD number) {
    return {name, REG_DWORD, nullptr, number};
}

// The module's AppID and the browser helper entry (under HKEY_CLASSES_ROOT
// and HKEY_LOCAL_MACHINE).
std::vector<RegKeyEntry> AppIdTable() {
    // The AppID key is shared with other programs and so is marked NoRemove, while the two entries
    // below it belong to this module.
    return {{"AppID",
             RegKeyMode::NoRemove,
             {},
             {{"%APPID%", RegKeyMode::Normal, {Text(nullptr, "Pagewarden")}, {}},
              {"Pagewarden.DLL", RegKeyMode::Normal, {Text("AppID", "%APPID%")}, {}}}}};
}

std::vector<RegKeyEntry> BrowserHelperTable() {
    // NoExplorer set to 1 keeps Windows Explorer from loading the helper, so that only the browser
    // does.
    RegKeyEntry entry{"%CLSID%",
                      RegKeyMode::ForceRemove,
                      {Text(nullptr, "PagewardenBHO"), Number("NoExplorer", 1)},
                      {}};
    RegKeyEntry key{"Browser Helper Objects", RegKeyMode::NoRemove, {}, {entry}};
    // Each pass wraps the key built so far in a parent, so the names run from the innermost
    // outwards. The result is SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Browser Helper
    // Objects\%CLSID%, with every key above the last marked NoRemove.
    for (const char* name : {"Explorer", "CurrentVersion", "Windows", "Microsoft", "SOFTWARE"})
        key = RegKeyEntry{name, RegKeyMode::NoRemove, {}, {key}};
    return {key};
}

// The class, under HKEY_CLASSES_ROOT.
std::vector<RegKeyEntry> ClassTable() {
    // The versioned and the version-independent name share this text and the CLSID subkey; CurVer
    // leads from the second name to the first.
    const RegValueEntry className = Text(nullptr, "IPagewarden Class");
    const RegKeyEntry classId{"CLSID", RegKeyMode::Normal, {Text(nullptr, "%CLSID%")}, {}};
    return {
        {"Pagewarden.IPagewarden.1", RegKeyMode::Normal, {className}, {classId}},
        {"Pagewarden.IPagewarden",
         RegKeyMode::Normal,
         {className},
         {classId,
          {"CurVer", RegKeyMode::Normal, {Text(nullptr, "Pagewarden.IPagewarden.1")}, {}}}},
        {"CLSID",
         RegKeyMode::NoRemove,
         {},
         {{"%CLSID%",
           RegKeyMode::ForceRemove,
           {className, Text("AppID", "%APPID%")},
           {{"ProgID", RegKeyMode::Normal, {Text(nullptr, "Pagewarden.IPagewarden.1")}, {}},
            {"VersionIndependentProgID",
             RegKeyMode::Normal,
             {Text(nullptr, "Pagewarden.IPagewarden")},
             {}},
            {"Programmable", RegKeyMode::ForceRemove, {}, {}},
            {"InprocServer32",
             RegKeyMode::Normal,
             {Text(nullptr, "%MODULE%"), Text("ThreadingModel", "Apartment")},
             {}},
            {"TypeLib", RegKeyMode::Normal, {Text(nullptr, "%LIBID%")}, {}}}}}},
    };
}

// Sets the thread locale for the life of the object.
class CThreadLocaleScope {
public:
    explicit CThreadLocaleScope(LCID locale) : m_previous(GetThreadLocale()) {
        SetThreadLocale(locale);
    }
    // Restoring in the destructor covers each way out of the registration methods.
    ~CThreadLocaleScope() { SetThreadLocale(m_previous); }
    // A copy would restore the locale a second time, so copying is ruled out.
    CThreadLocaleScope(const CThreadLocaleScope&) = delete;
    CThreadLocaleScope& operator=(const CThreadLocaleScope&) = delete;

private:
    LCID m_previous;
};

CRegistryScript MakeScript(const std::string& modulePath) {
    CRegistryScript script;
    // The names must match those between percent signs in the tables: "APPID" stands for %APPID%.
    script.AddReplacement("APPID", GuidRegistryText(APPID_Pagewarden));
    script.AddReplacement("CLSID", GuidRegistryText(CLSID_IPagewarden));
    script.AddReplacement("LIBID", GuidRegistryText(LIBID_PagewardenLib));
    script.AddReplacement("MODULE", modulePath);
    return script;
}

} // namespace

CPagewardenModule& CPagewardenModule::Instance() {
    static CPagewardenModule module;
    return module;
}

std::string CPagewardenModule::AppIdText() {
    return GuidRegistryText(APPID_Pagewarden);
}

HRESULT CPagewardenModule::LoadTypeLibrary(ITypeLib** library) const {
    *library = nullptr;
    if (GetWidePath().empty()) return E_UNEXPECTED;
    // REGKIND_NONE loads without registering, so merely asking for type information leaves the
    // registry alone. The caller owns the library returned.
    return LoadTypeLibEx(GetWidePath().c_str(), REGKIND_NONE, library);
}

HRESULT CPagewardenModule::GetInterfaceTypeInfo(LCID locale, ITypeInfo** info) const {
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibrary(&library);
    if (FAILED(hr)) return hr;
    // The type information carries its own reference, which passes to the caller, so the library
    // can be released straight after. The locale has no influence on the result.
    hr = library->GetTypeInfoOfGuid(IID_IIPagewarden, info);
    library->Release();
    return hr;
}

HRESULT CPagewardenModule::RegisterServer() {
    CThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
    const CRegistryScript script = MakeScript(GetPath());

    HRESULT hr = script.Register(HKEY_CLASSES_ROOT, AppIdTable());
    // Each step runs only if the one before succeeded. A failure ends the sequence with its code,
    // and the steps already done are not undone here.
    if (SUCCEEDED(hr)) hr = script.Register(HKEY_LOCAL_MACHINE, BrowserHelperTable());
    if (SUCCEEDED(hr)) hr = script.Register(HKEY_CLASSES_ROOT, ClassTable());
    if (SUCCEEDED(hr)) {
        ITypeLib* library = nullptr;
        hr = LoadTypeLibrary(&library);
        if (SUCCEEDED(hr)) {
            hr = RegisterTypeLib(library, const_cast<LPOLESTR>(GetWidePath().c_str()), nullptr);
            library->Release();
        }
    }
    // Other success codes are folded into S_OK.
    return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT CPagewardenModule::UnregisterServer() {
    CThreadLocaleScope locale(LOCALE_SYSTEM_DEFAULT);
    const CRegistryScript script = MakeScript(GetPath());

    // Unlike registration, removal goes on after a failure, so one missing part does not keep the
    // rest in place. The first failure is remembered: if the type library fails and then the AppID
    // table too, the type library's code is returned.
    HRESULT first = script.Unregister(HKEY_CLASSES_ROOT, ClassTable());
    ITypeLib* library = nullptr;
    HRESULT hr = LoadTypeLibrary(&library);
    if (SUCCEEDED(hr)) {
        TLIBATTR* attributes = nullptr;
        hr = library->GetLibAttr(&attributes);
        if (SUCCEEDED(hr)) {
            // The identity comes from the library itself, so the version and locale removed are
            // those of the file. The attributes belong to the library and must go back to it
            // before it is released.
            hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum,
                                   attributes->wMinorVerNum, attributes->lcid, attributes->syskind);
            library->ReleaseTLibAttr(attributes);
        }
        library->Release();
    }
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    hr = script.Unregister(HKEY_CLASSES_ROOT, AppIdTable());
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    hr = script.Unregister(HKEY_LOCAL_MACHINE, BrowserHelperTable());
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
    return first;
}
