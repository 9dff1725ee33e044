/*
 * Starts a child process with its standard output and error on one pipe, and drains that pipe
 * while watching for the child's end. Peeking before each read keeps the loop from blocking, so
 * exit and deadline are still noticed when the child is silent.
 */
#include "RunProgram.h"

#include <windows.h>

#include <vector>

namespace testprocess {

int RunProgram(const std::string& commandLine, std::string* output) {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
    // The child must not inherit a copy of the read end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    // Without a console of its own: a console host would inherit the pipe
    // and keep it open after the program has ended.
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
    // The child has its own copy; this one would keep the pipe open after it.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return -1;
    }
    // Read what is there until the program has ended and nothing is left.
    std::string text;
    const DWORD deadline = GetTickCount() + 60000;
    for (;;) {
        DWORD available = 0;
        if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::vector<char> buffer(available);
            DWORD got = 0;
            if (ReadFile(readEnd, buffer.data(), available, &got, nullptr))
                text.append(buffer.data(), got);
            continue;
        }
        if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) {
            // The child may have written between the last peek and its end.
            if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0)
                continue;
            break;
        }
        // The signed difference survives the tick counter's wrap: start 4294960000 gives deadline
        // 52704, and at tick 4294967000 the difference is -53000, not yet due.
        if (static_cast<LONG>(GetTickCount() - deadline) > 0) break;
    }
    CloseHandle(readEnd);

    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // After a timeout this is the text so far; a failed start leaves output untouched.
    if (output != nullptr) *output = text;
    return static_cast<int>(code);
}

} // namespace testprocess
