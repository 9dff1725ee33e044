// A stand-in for the card-game client, put into a scratch installation as
// "qtz.exe": it writes the command line it was started with (the text after
// its program name and the one blank that follows it) to
// "qtz-command-line.txt" beside itself, holds the semaphore "VeskQTZ", opens
// a window titled "Vesk斗地主", reports itself to the lobby with a status
// record of kind 1 and writes every notice record it receives to
// "qtz-notices.txt" as "kind|targets|text" lines. It ends when its window is
// closed, or after two minutes.
#include <windows.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

const char kTitle[] = "Vesk斗地主";
const char kLobbyTitle[] = "游戏大厅";
std::string g_folder;

std::string Folder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path);
    return p.substr(0, p.find_last_of('\\') + 1);
}

// The command line after the program name and one blank.
std::string Arguments() {
    const char* p = ::GetCommandLineA();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    if (*p == ' ') ++p;
    return p;
}

void Append(const char* file, const std::string& line) {
    std::ofstream out(g_folder + file, std::ios::binary | std::ios::app);
    out << line << "\n";
}

void SendStatus(HWND self, ULONG_PTR kind, const char* name, double money, double second) {
    HWND lobby = ::FindWindowA(nullptr, kLobbyTitle);
    if (!lobby) return;
    unsigned char record[272] = {};
    std::strncpy(reinterpret_cast<char*>(record), name, 255);
    std::memcpy(record + 256, &money, 8);
    std::memcpy(record + 264, &second, 8);
    COPYDATASTRUCT data{kind, sizeof(record), record};
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(lobby, WM_COPYDATA, reinterpret_cast<WPARAM>(self),
                          reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &result);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data && data->cbData == 1032) {
            const char* p = static_cast<const char*>(data->lpData);
            int kind = 0;
            std::memcpy(&kind, p + 1024, 4);
            Append("qtz-notices.txt", std::to_string(kind) + "|" +
                                          std::string(p + 512, strnlen(p + 512, 512)) + "|" +
                                          std::string(p, strnlen(p, 512)));
        }
        return TRUE;
    }
    case WM_TIMER:
        ::KillTimer(hwnd, wParam);
        if (wParam == 1) SendStatus(hwnd, 1, "", 0, 0);
        if (wParam == 2) ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_folder = Folder();
    {
        std::ofstream out(g_folder + "qtz-command-line.txt", std::ios::binary | std::ios::trunc);
        out << Arguments();
    }
    HANDLE running = ::CreateSemaphoreA(nullptr, 1, 1, "VeskQTZ");
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = "QtzStubTable";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowExA(0, wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 600, 40, 240,
                                    120, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    // The report goes out once the window is there, from its own message loop.
    ::SetTimer(window, 1, 300, nullptr);
    ::SetTimer(window, 2, 120000, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (running) ::CloseHandle(running);
    return 0;
}
