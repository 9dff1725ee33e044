/*
 * Locates the library through the folder helpers and runs regsvr32 on it, quoting the path so that
 * spaces survive.
 */
#include "PagewardenTestSupport.h"

#include "TestFolders.h"

namespace pagewardentest {

std::string TestFolder() {
    return testfolders::ProgramFolder();
}

std::string LibraryPath() {
    return testfolders::DistFolder() + "Pagewarden.dll";
}

int RunRegsvr32(const std::string& options) {
    return testprocess::RunProgram("regsvr32.exe /s " + options + " \"" + LibraryPath() + "\"");
}

} // namespace pagewardentest
