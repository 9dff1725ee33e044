// Stands in for the lobby program: records the command line it was given
// and its working folder into the file named by VESK_STUB_RECORD (first
// line the command line, second the folder), and ends.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    char record[MAX_PATH] = {};
    if (GetEnvironmentVariableA("VESK_STUB_RECORD", record, MAX_PATH) == 0) return 1;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string text = std::string(commandLine) + "\n" + folder + "\n";

    // Written beside the record and renamed, so that a reader never sees
    // half of it.
    const std::string partial = std::string(record) + ".part";
    HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExA(partial.c_str(), record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
