// An exception escaping a message handler reaches the process's
// unhandled-exception filter and ends the process, as a crash would: run in
// a child program (escape_probe.cpp).
#include "Loomframe.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ProbePath() {
    return testfolders::ProgramFolder() + "loomframe_escape_probe.exe";
}

// Keeps these defaults when the program cannot be started, so the comparison in the test then
// fails as well.
struct ProbeRun {
    DWORD exitCode = 0;
    std::vector<std::string> lines;
};

ProbeRun RunProbe(const char* how) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id and the way of throwing are part of the name, so test programs running side
    // by side do not write to the same record.
    const std::string record = std::string(temp) + "loomframe_escape_" +
                               std::to_string(::GetCurrentProcessId()) + "_" + how + ".txt";
    // The two paths are quoted because they may contain spaces.
    std::string command = "\"" + ProbePath() + "\" \"" + record + "\" " + how;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ProbeRun run;
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi)) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    // The process handle stays open past the wait because the exit code is read through it.
    EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    // Closed before deleting, since Windows does not normally delete a file that is still open.
    in.close();
    ::DeleteFileA(record.c_str());
    return run;
}

TEST(EscapedException, ReachesTheUnhandledExceptionFilterAndEndsTheProcess) {
    char filterLine[32];
    // Uses the same format as the filter in the probe, eight hex digits in lower case, so the
    // lines can be compared as text.
    std::snprintf(filterLine, sizeof(filterLine), "filter %08lx",
                  static_cast<unsigned long>(loom::kEscapedException));
    // There is no "returned" line: it would mean that the exception was swallowed on the way and
    // main went on.
    const std::vector<std::string> expected = {"handler", filterLine};
    for (const char* how : {"sent", "posted", "created"}) {
        SCOPED_TRACE(how);
        const ProbeRun run = RunProbe(how);
        EXPECT_EQ(run.lines, expected);
        // The filter answers EXCEPTION_EXECUTE_HANDLER, which makes Windows end the process with
        // the exception code as its exit code.
        EXPECT_EQ(run.exitCode, loom::kEscapedException);
    }
}

} // namespace
