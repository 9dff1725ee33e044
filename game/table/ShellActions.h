// What the table asks of the shell: opening a web address, and running the
// updater until it ends.
#pragma once

#include <string>

// Opens address with the shell's "open" verb, shown (the caller has checked
// that it is a web address).
void OpenAddressWithShell(const std::string& address);
// Starts commandLine (program and arguments, relative to the current
// directory) and waits for the program to end without a time limit. False
// when it could not be started.
bool RunAndWaitForProgram(const std::string& commandLine);
