/*
 * Locates the folder of the module this code is linked into, loads a control's DLL from exactly
 * there and looks up one export in it. An unknown folder, a DLL that does not load and an absent
 * export all come back as null, so callers have a single failure to test.
 */
#include "StandinLoader.h"

#include <string>

namespace loom::web {

namespace {

std::string ThisModuleFolder() {
    // The address of a function of our own picks out the module holding it; a null handle would
    // name the program's exe instead.
    HMODULE self = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModuleFolder), &self);
    char path[MAX_PATH * 2];
    DWORD n = ::GetModuleFileNameA(self, path, sizeof path);
    // A result as large as the buffer means the path was cut short, and a cut path could name
    // another folder.
    if (!n || n >= sizeof path) return {};
    std::string folder(path, n);
    size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

FARPROC StandinExport(const char* dllFile, const char* exportName) {
    std::string folder = ThisModuleFolder();
    if (folder.empty()) return nullptr;
    // Only the file beside us: never one found along the search path.
    HMODULE dll =
        ::LoadLibraryExA((folder + dllFile).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return dll ? ::GetProcAddress(dll, exportName) : nullptr;
}

} // namespace loom::web
