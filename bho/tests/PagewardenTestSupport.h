// What the Pagewarden tests share: where the library and the test programs
// are, and running regsvr32 on the library.
#pragma once

#include "RunProgram.h"

#include <string>

namespace pagewardentest {

// The folder of the test program, with a trailing backslash.
std::string TestFolder();
// The library in the installation folder.
std::string LibraryPath();

using testprocess::RunProgram;

// regsvr32 without windows; "/u" unregisters.
int RunRegsvr32(const std::string& options);

} // namespace pagewardentest
