// Running a program of the system (regsvr32, reg) from a Windows test to its
// end, with what it wrote.
#pragma once

#include <string>

namespace testprocess {

// Runs a command line, waits for its end (at most 60 s) and answers its exit
// code (-1 when it could not start or did not end); output receives what it
// wrote to standard output and standard error.
int RunProgram(const std::string& commandLine, std::string* output = nullptr);

} // namespace testprocess
