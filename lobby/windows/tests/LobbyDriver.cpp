/*
 * Prepares a private copy of the lobby's folder, starts Tovarin.exe from it and works its windows
 * from the test's process. A test builds an Installation, adjusts its settings and added files,
 * and hands it to a Lobby, which takes the folder from it and owns the process handles. LogIn then
 * brings the started program from the login window to the main window. Waits for a state of the
 * program go through WaitUntil, which polls a condition up to a time limit, so a timeout shows as
 * false or null and not as an exception.
 */
#include "LobbyDriver.h"

#include "WindowTest.h"

#include <tlhelp32.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace lobbydriver {

namespace {

// Callers append names directly, so a non-empty path always ends in one added or existing
// backslash: "C:/dist" becomes "C:\dist\". An unset variable gives an empty string, which gets no
// backslash.
std::string DistDir() {
    const char* dist = std::getenv("VESK_DIST_DIR");
    std::string d = dist ? dist : "";
    for (char& c : d)
        if (c == '/') c = '\\';
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

std::string TestDir() {
    const char* dir = std::getenv("VESK_TEST_DIR");
    std::string d = dir ? dir : "";
    for (char& c : d)
        if (c == '/') c = '\\';
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

} // namespace

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: a byte above 0x7F would be negative as a signed char and index
    // before the table. 0xC4 gives 12 and 4, hence "c4".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string TestProgram(const char* name) {
    return TestDir() + name;
}

// Copies the top-level files and the Skin tree; other sub-folders come in through AddFolder. A
// source folder that cannot be opened yields an empty loop instead of an exception, and a Lobby
// made from such a copy then reports Started() as false.
Installation::Installation() {
    namespace fs = std::filesystem;
    const fs::path dist(DistDir());
    const fs::path to(Folder());
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dist, ec)) {
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
    }
    fs::copy(dist / "Skin", to / "Skin", fs::copy_options::recursive, ec);
    fs::create_directories(to / "Updater", ec);
    // Has to follow the copy loop, which overwrites existing files and would replace the edited
    // config.ini.
    SetConfig("SYSTEM", "notice_url", "");
    SetConfig("SYSTEM", "time4", "0");
}

void Installation::AddFolder(const char* name) const {
    std::error_code ec;
    std::filesystem::copy(std::filesystem::path(DistDir()) / name,
                          std::filesystem::path(Folder()) / name,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          ec);
}

// The one port goes into both the port and the comport entries, in both files: 7001 gives
// "m_strPort=7001" and "m_strComPort=7001". A single listener therefore receives either kind of
// connection.
void Installation::UseServer(int port, bool packets) {
    const std::string p = std::to_string(port);
    std::ostringstream servers;
    servers << "[servercount]\r\ncount=1\r\n[server1]\r\nm_strName=test\r\nm_strIP=127.0.0.1\r\n"
            << "m_strPort=" << p << "\r\nm_strComPort=" << p << "\r\nm_netType=1\r\n";
    m_scratch.Write("serveraddr.ini", servers.str());
    m_scratch.Write("Updater\\config.ini",
                    "[system]\r\nsystem=<config><value ip=\"127.0.0.1\" port=\"" + p +
                        "\" comport=\"" + p + "\"/></config>\r\n");
    SetConfig("MsgType", "Type", packets ? "1" : "0");
}

// The full path is needed: given a bare file name, the profile functions look in the Windows
// directory.
void Installation::SetConfig(const char* section, const char* key, const char* value) const {
    ::WritePrivateProfileStringA(section, key, value, (Folder() + "config.ini").c_str());
}

// A missing key and an empty value both give an empty string, and a value longer than 511
// characters is cut.
std::string Installation::Config(const char* section, const char* key) const {
    char value[512] = "";
    ::GetPrivateProfileStringA(section, key, "", value, sizeof(value),
                               (Folder() + "config.ini").c_str());
    return value;
}

// The last argument FALSE lets the copy replace an Updater.exe that came with the installation
// folder.
void Installation::AddUpdater() const {
    ::CopyFileA((TestDir() + "lobby_stub_updater.exe").c_str(), (Folder() + "Updater.exe").c_str(),
                FALSE);
}

void Installation::AddStandInClient() const {
    ::CopyFileA((TestDir() + "lobby_qtz_stub.exe").c_str(), (Folder() + "qtz.exe").c_str(), FALSE);
}

void CloseStandInClient() {
    const char title[] = "Vesk斗地主";
    // The search covers the whole desktop, not one process. The close is posted, so a busy table
    // window cannot block the test here; the wait below gives up quietly after 10 s.
    if (HWND table = ::FindWindowA(nullptr, title)) ::PostMessageA(table, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !::FindWindowA(nullptr, title); }, 10000);
}

std::string Installation::UpdaterRecord() const {
    // Binary mode keeps the record's line ends as written. A file that cannot be opened adds
    // nothing to the stream, so the result is empty.
    std::ifstream in(Folder() + "updater-ran.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Installation::AddDeveloperMarker() const {
    m_scratch.Write("VeskDever.abc", "");
}

std::string Installation::WorkingFolderWithMarker(const char* name) const {
    const std::string folder = Folder() + name + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // The temporary stream creates the empty file and closes it at the end of the statement. A
    // folder that already exists is simply used.
    std::ofstream(folder + "VeskDever.abc", std::ios::binary);
    return folder;
}

Lobby::Lobby(const Installation& install, const std::string& arguments,
             const std::string& workingFolder) {
    // The quotes keep a folder with blanks in its path in one piece, as CreateProcess takes the
    // program from the first token when no application name is given.
    std::string line = "\"" + install.Folder() + "Tovarin.exe\"";
    if (!arguments.empty()) line += " " + arguments;
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    // CreateProcessA takes a non-const command line, so the text goes into a writable buffer with
    // its own closing zero.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    m_started =
        ::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         workingFolder.empty() ? install.Folder().c_str() : workingFolder.c_str(),
                         &si, &m_pi) != FALSE;
}

Lobby::~Lobby() {
    // After a failed start the handles are null and there is nothing to end. Otherwise Kill must
    // come before the handles are closed, as it works with the process handle.
    if (!m_started) return;
    Kill();
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
}

void Lobby::Kill() {
    wintest::EndProgram(m_pi.hProcess, m_pi.dwProcessId);
}

bool Lobby::Ended(int ms) {
    // Each look waits 0 ms, so WaitUntil can keep pumping this thread's messages; one long wait on
    // the handle would stop them.
    return WaitUntil([&] { return ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0; }, ms);
}

// Gives STILL_ACTIVE (259) while the program runs, so wait for Ended first.
DWORD Lobby::ExitCode() const {
    DWORD code = 0;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

std::vector<HWND> Lobby::Windows(bool visibleOnly) const {
    return wintest::ProcessWindows(m_pi.dwProcessId, visibleOnly);
}

HWND Lobby::Find(const char* title) const {
    for (HWND h : Windows())
        if (CaptionOf(h) == title) return h;
    return nullptr;
}

// The check for an IDOK child tells a box from another window of the program with the same
// caption.
HWND Lobby::Box(const char* caption) const {
    for (HWND h : Windows())
        if (CaptionOf(h) == caption && ::GetDlgItem(h, IDOK)) return h;
    return nullptr;
}

HWND Lobby::WaitFor(const char* title, int ms) const {
    HWND found = nullptr;
    // The condition stores each look in found, so after a timeout it holds null from the last one.
    WaitUntil([&] { return (found = Find(title)) != nullptr; }, ms);
    return found;
}

std::string TextOf(HWND window) {
    // The system carries WM_GETTEXT across processes, so a local buffer works. After a timeout it
    // is still empty, which looks the same as an empty control; longer text is cut at 1023
    // characters.
    char text[1024] = "";
    ::SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

std::string CaptionOf(HWND window) {
    char caption[1024] = "";
    ::GetWindowTextA(window, caption, sizeof(caption));
    return caption;
}

std::string ItemText(HWND dialog, int id) {
    return TextOf(::GetDlgItem(dialog, id));
}

// Sent, not posted: the text is in place when this returns, so a Click that follows finds it.
void SetItemText(HWND dialog, int id, const char* text) {
    ::SendMessageA(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Posted, so the test goes on even when the command opens a modal box and does not return until
// that closes.
void Click(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

bool IsItemEnabled(HWND dialog, int id) {
    // A control that does not exist counts as disabled, so a wait on this also covers a dialog
    // still being built.
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    return wintest::WaitFor(condition, ms, true);
}

namespace {

struct DescendantSearch {
    const char* className;
    const char* text;
    HWND found;
};

// A named callback: a lambda has no stdcall form for the 32-bit build.
// The text compared is the window's own caption, which GetWindowText reads
// for a window of another process without a message to it: the room page
// alone has some four hundred windows, and a message to each of them at
// every look, every few milliseconds, kept the lobby's thread and the Wine
// server so busy answering the test that a busy machine took many seconds
// to show a page.
BOOL CALLBACK MatchDescendant(HWND h, LPARAM p) {
    // Returning TRUE moves on to the next window, FALSE ends the enumeration. EnumChildWindows
    // visits descendants at every depth, and the first window to pass the class, text and
    // visibility tests is kept.
    auto* s = reinterpret_cast<DescendantSearch*>(p);
    if (s->className) {
        char name[64] = "";
        ::GetClassNameA(h, name, sizeof(name));
        if (std::string(name) != s->className) return TRUE;
    }
    if (s->text) {
        char caption[256] = "";
        ::GetWindowTextA(h, caption, sizeof(caption));
        if (std::string(caption) != s->text) return TRUE;
    }
    if (!::IsWindowVisible(h)) return TRUE;
    s->found = h;
    return FALSE;
}

} // namespace

namespace {

BOOL CALLBACK FindChatView(HWND h, LPARAM found) {
    char cls[64] = "";
    ::GetClassNameA(h, cls, sizeof(cls));
    // Other controls in the main window may carry 1016 too (IDC_BAR_CLOSE, IDC_SHOW_LEFT), so the
    // class has to match as well. The pane handed back is the parent of the match.
    if (::GetDlgCtrlID(h) != 1016 || std::string(cls) != "RichEdit20A") return TRUE;
    *reinterpret_cast<HWND*>(found) = ::GetParent(h);
    return FALSE;
}

} // namespace

HWND RightPane(HWND main) {
    HWND pane = nullptr;
    ::EnumChildWindows(main, &FindChatView, reinterpret_cast<LPARAM>(&pane));
    return pane;
}

HWND FindDescendant(HWND parent, const char* className, const char* text) {
    DescendantSearch search{className, text, nullptr};
    ::EnumChildWindows(parent, &MatchDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Pages(HWND main, const char* title) {
    std::vector<HWND> found;
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        for (HWND page = ::GetWindow(child, GW_CHILD); page;
             page = ::GetWindow(page, GW_HWNDNEXT)) {
            // The caption as GetWindowText reads it without a message.
            char caption[256] = "";
            ::GetWindowTextA(page, caption, sizeof(caption));
            if (std::string(caption) == title) found.push_back(page);
        }
    return found;
}

HWND FindPage(HWND main, const char* title) {
    for (HWND page : Pages(main, title))
        if (::IsWindowVisible(page)) return page;
    return nullptr;
}

// The folder is compared as a prefix without regard to case, so it should end in a backslash:
// "C:\run" would also match "C:\run2\a.exe".
void EndProgramsIn(const std::string& folder) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry{};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32First(snapshot, &entry); more;
         more = ::Process32Next(snapshot, &entry)) {
        HANDLE process =
            ::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                          FALSE, entry.th32ProcessID);
        // Processes that this user may not open, such as system ones, are passed over.
        if (!process) continue;
        char path[MAX_PATH] = "";
        DWORD size = sizeof(path);
        if (::QueryFullProcessImageNameA(process, 0, path, &size) &&
            _strnicmp(path, folder.c_str(), folder.size()) == 0)
            wintest::EndProgram(process, entry.th32ProcessID);
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
}

void SaveShot(HWND window, const char* name) {
    wintest::SavePng(wintest::CaptureWindow(window), wintest::OutputDir("lobby") + name);
}

} // namespace lobbydriver

namespace lobbydriver {

void SaveScreenShot(const std::vector<HWND>& windows, const char* name) {
    // UnionRect ignores an empty rectangle, so starting from zeros does not pull the screen's
    // origin in: (100,100,300,200) and (250,150,400,300) give (100,100,400,300).
    RECT all{0, 0, 0, 0};
    for (HWND h : windows) {
        RECT r;
        ::GetWindowRect(h, &r);
        ::UnionRect(&all, &all, &r);
    }
    wintest::SavePng(wintest::CaptureScreen(all), wintest::OutputDir("lobby") + name);
}

} // namespace lobbydriver

namespace lobbydriver {

HWND LogIn(Lobby& lobby, const char* user, const char* pass) {
    HWND login = lobby.WaitFor("Tovarin", 30000);
    // Click posts the command to the dialog itself, which a disabled button would not hold back,
    // so the button's state has to be waited for here. Each of the three waits has its own 30 s.
    if (!login || !WaitUntil([&] { return IsItemEnabled(login, IDOK); }, 30000)) return nullptr;
    SetItemText(login, 1001, user);
    SetItemText(login, 1002, pass);
    Click(login, IDOK);
    return lobby.WaitFor("游戏大厅", 30000);
}

} // namespace lobbydriver
