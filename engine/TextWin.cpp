// The helpers of Text.h that need the Windows API.
#include "Text.h"

#include <winsock2.h>
#include <windows.h>

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // and embedded NULs survive.
    const int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, &out[0], n) != n)
        return std::wstring();
    return out;
}

std::string WideToAnsi(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // Characters the code page lacks become the system's default character, so this direction can
    // lose text without failing.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, text.data(), size, &out[0], n, nullptr, nullptr) != n)
        return std::string();
    return out;
}

std::string AnsiToUtf8(const std::string& text) {
    return WideToUtf8(AnsiToWide(text));
}

std::string Utf8ToAnsi(const std::string& text) {
    // Invalid UTF-8 and characters beyond 16 bits are already "_" before the code page is applied.
    return WideToAnsi(Utf8ToWide(text));
}

std::string GetModuleFolder() {
    static const std::string folder = [] {
        char path[MAX_PATH + 1] = {};
        const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
        // Converted before the search because in a double-byte code page such as 936 the second
        // byte of a character can equal a backslash; in UTF-8 it cannot.
        std::string utf8 = AnsiToUtf8(std::string(path, n));
        const size_t slash = utf8.rfind('\\');
        return slash == std::string::npos ? std::string() : utf8.substr(0, slash + 1);
    }();
    return folder;
}

std::string SystemErrorText(unsigned long code) {
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer to its own buffer, which LocalFree must
    // release. IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are
    // supplied.
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                   reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    if (n == 0 || !buffer) return std::string();
    std::string text = AnsiToUtf8(std::string(buffer, n));
    LocalFree(buffer);
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

long long ProbeFileSize(const std::string& path) {
    WIN32_FIND_DATAA found;
    // Reads the directory entry without opening the file. An empty file gives 0, which stays
    // distinct from -1 for no match.
    const HANDLE h = FindFirstFileA(Utf8ToAnsi(path).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return -1;
    FindClose(h);
    // Widened before the shift, so sizes of 4 GB and more survive: high 1 and low 0 give
    // 4,294,967,296.
    return static_cast<long long>((static_cast<unsigned long long>(found.nFileSizeHigh) << 32) |
                                  found.nFileSizeLow);
}
