/*
 * Describes the COM class as a tree of registry keys and has a CRegistryScript write or remove it.
 * Registering and unregistering build the same table with the same replacements, so an entry added
 * to ClassTable reaches both. The table holds %CLSID% and %MODULE% as placeholders, whose values
 * MakeScript supplies.
 */
#include "ImageOleModule.h"

#include "GuidText.h"
#include "IGifAnimator.h"
#include "RegistryScript.h"

#include <vector>

namespace {

// A null name stands for the key's default value.
RegValueEntry Text(const char* name, const char* text) {
    return {name, REG_SZ, text, 0};
}

// The class and its program identifiers, under HKEY_CLASSES_ROOT.
std::vector<RegKeyEntry> ClassTable() {
    const RegValueEntry className = Text(nullptr, "GifAnimator Class");
    const RegKeyEntry classId{"CLSID", RegKeyMode::Normal, {Text(nullptr, "%CLSID%")}, {}};
    // The CLSID key is shared by all COM classes of the system, hence NoRemove on it; only the
    // subkey of this class is marked ForceRemove.
    return {
        {"ImageOle.GifAnimator.1", RegKeyMode::Normal, {className}, {classId}},
        {"ImageOle.GifAnimator",
         RegKeyMode::Normal,
         {className},
         {classId, {"CurVer", RegKeyMode::Normal, {Text(nullptr, "ImageOle.GifAnimator.1")}, {}}}},
        {"CLSID",
         RegKeyMode::NoRemove,
         {},
         {{"%CLSID%",
           RegKeyMode::ForceRemove,
           {className},
           {{"ProgID", RegKeyMode::Normal, {Text(nullptr, "ImageOle.GifAnimator.1")}, {}},
            {"VersionIndependentProgID",
             RegKeyMode::Normal,
             {Text(nullptr, "ImageOle.GifAnimator")},
             {}},
            {"InprocServer32",
             RegKeyMode::Normal,
             {Text(nullptr, "%MODULE%"), Text("ThreadingModel", "Apartment")},
             {}}}}}},
    };
}

CRegistryScript MakeScript(const std::string& modulePath) {
    CRegistryScript script;
    // Names are given here without the percent signs that surround them in the table.
    script.AddReplacement("CLSID", GuidRegistryText(CLSID_GifAnimator));
    script.AddReplacement("MODULE", modulePath);
    return script;
}

} // namespace

CImageOleModule& CImageOleModule::Instance() {
    // Constructed on the first call, which DllMain makes on attach.
    static CImageOleModule module;
    return module;
}

HRESULT CImageOleModule::RegisterServer() {
    return MakeScript(GetPath()).Register(HKEY_CLASSES_ROOT, ClassTable());
}

HRESULT CImageOleModule::UnregisterServer() {
    return MakeScript(GetPath()).Unregister(HKEY_CLASSES_ROOT, ClassTable());
}
