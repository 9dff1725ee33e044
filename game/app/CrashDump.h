// The card-game client's unhandled-exception filter: writes a minidump of
// the process beside the program and tells the user. Returns 1 (handled):
// the process then ends without the system's error dialog.
//
// Threads: runs on whichever thread failed.
#pragma once

#include <windows.h>

#include <string>

LONG WINAPI WriteCrashDump(EXCEPTION_POINTERS* exception);

// The dump's file name: the program's full path up to and including its last
// ".", then the UTC time as year, month, day, hour, minute and second without
// leading zeros joined by "_", then "dmp" (qtz.2008_11_14_6_55_48.dmp).
std::string CrashDumpName(const std::string& programPath, const SYSTEMTIME& utc);
