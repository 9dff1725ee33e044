/*
 * Hands an address to the shell and returns without waiting for what it opens, or starts a program
 * and blocks the calling thread until it ends.
 */
#include "ShellActions.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

void OpenAddressWithShell(const std::string& address) {
    ::ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOW);
}

bool RunAndWaitForProgram(const std::string& commandLine) {
    STARTUPINFOA startup;
    ::ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a writable command line, so the text is copied together with its
    // terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    return true;
}
