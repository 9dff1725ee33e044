/*
 * Writes a minidump when the process fails and tells the user through message boxes.
 * WriteCrashDump finds the program's path, has LoadDebugHelp load the debug-help library, names
 * the dump with CrashDumpName and calls the library's writer through a pointer looked up at run
 * time. Without the library or the dump file it shows an error and returns early.
 */
#include "CrashDump.h"

#include <dbghelp.h>

#include <cstdio>

namespace {

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                          PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION,
                                          PMINIDUMP_CALLBACK_INFORMATION);

const char kCaption[] = "qtz";

// The debug-help library from the program's own folder, else the system's.
HMODULE LoadDebugHelp(const std::string& programPath) {
    const size_t slash = programPath.find_last_of('\\');
    const std::string folder =
        slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    HMODULE library = ::LoadLibraryA((folder + "DBGHELP.dll").c_str());
    if (library) return library;
    char system[MAX_PATH];
    const UINT n = ::GetSystemDirectoryA(system, MAX_PATH);
    // A result of MAX_PATH or more is the size the buffer would need, so system then holds no
    // usable path.
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return ::LoadLibraryA((std::string(system) + "\\dbghelp.dll").c_str());
}

} // namespace

std::string CrashDumpName(const std::string& programPath, const SYSTEMTIME& utc) {
    const size_t dot = programPath.find_last_of('.');
    // The cut keeps the dot: C:\g\qtz.exe gives "C:\g\qtz.", and the stamp follows directly.
    std::string name =
        dot == std::string::npos ? programPath + "." : programPath.substr(0, dot + 1);
    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%u_%u_%u_%u_%u_%u.dmp", utc.wYear, utc.wMonth, utc.wDay,
                  utc.wHour, utc.wMinute, utc.wSecond);
    return name + stamp;
}

LONG WINAPI WriteCrashDump(EXCEPTION_POINTERS* exception) {
    char path[MAX_PATH + 1] = "";
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off; that case and a failed query end in the
    // same message as a library that cannot be loaded.
    HMODULE library = (length == 0 || length >= MAX_PATH) ? nullptr : LoadDebugHelp(path);
    if (!library) {
        ::MessageBoxA(nullptr, "没有找到Dbghelp.dll", "错误", MB_OK);
        return 1;
    }
    auto write = reinterpret_cast<MiniDumpWriteDumpFn>(
        reinterpret_cast<void*>(::GetProcAddress(library, "MiniDumpWriteDump")));
    SYSTEMTIME utc;
    ::GetSystemTime(&utc);
    const std::string dumpName = CrashDumpName(path, utc);
    ::MessageBoxA(nullptr, dumpName.c_str(), kCaption, MB_OK);
    HANDLE file = ::CreateFileA(dumpName.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ::MessageBoxA(nullptr, "创建app.dmp文件出错", "错误提示", MB_OK);
        return 1;
    }
    // If the library lacks the export, the dump file stays empty and the closing message still
    // appears.
    if (write) {
        MINIDUMP_EXCEPTION_INFORMATION info;
        info.ThreadId = ::GetCurrentThreadId();
        info.ExceptionPointers = exception;
        // FALSE because the exception pointers belong to this process's own address space.
        info.ClientPointers = FALSE;
        write(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal,
              exception ? &info : nullptr, nullptr, nullptr);
    }
    ::CloseHandle(file);
    // The application's name is the program file's base name.
    std::string base = path;
    const size_t slash = base.find_last_of('\\');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    // The extension is dropped here because the message adds ".exe" itself.
    if (dot != std::string::npos) base = base.substr(0, dot);
    const std::string text = base + ".exe" + "出现意外即将关闭，对此造成的不便我们深感抱歉！";
    ::MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK);
    return 1;
}
