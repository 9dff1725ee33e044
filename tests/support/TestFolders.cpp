#include "TestFolders.h"

#include <windows.h>

namespace testfolders {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::string DistFolder() {
    // testbin and dist are siblings in the build folder.
    std::string folder = ProgramFolder();
    folder.pop_back();
    return folder.substr(0, folder.rfind('\\') + 1) + "dist\\";
}

} // namespace testfolders
