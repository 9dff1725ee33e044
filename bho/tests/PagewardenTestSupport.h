// What the Pagewarden tests share: where the library and the test programs
// are, and running a program of the system (regsvr32, reg) to its end.
#pragma once

#include <string>

namespace pagewardentest {

// The folder of the test program, with a trailing backslash.
std::string TestFolder();
// The library in the installation folder.
std::string LibraryPath();

// Runs a command line, waits for its end (at most 60 s) and answers its exit
// code (-1 when it could not start or did not end); output receives what it
// wrote to standard output and standard error.
int RunProgram(const std::string& commandLine, std::string* output = nullptr);

// regsvr32 without windows; "/u" unregisters.
int RunRegsvr32(const std::string& options);

} // namespace pagewardentest
