// A stand-in for the updater, for the table's test: it writes its command
// line to "updater_ran.txt" in the current directory after a pause, so that
// a caller that waits for it finds the file complete.
#include <windows.h>

int main() {
    ::Sleep(300);
    HANDLE file = ::CreateFileA("updater_ran.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const char* line = ::GetCommandLineA();
    DWORD written = 0;
    ::WriteFile(file, line, static_cast<DWORD>(::lstrlenA(line)), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
