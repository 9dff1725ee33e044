// Where a Windows test program finds the build's files: its own folder
// (testbin) and the installation folder (dist) beside it.
#pragma once

#include <string>

namespace testfolders {

// The folder of the test program, with a trailing backslash.
std::string ProgramFolder();
// The installation folder of the build, with a trailing backslash.
std::string DistFolder();

} // namespace testfolders
