/*
 * Plays the lobby to a real client process and looks at that client from outside. StartClient or
 * AttachClient sets the process handle and id, and nearly all the window lookups search by that
 * id, so one of the two must succeed first. Reports come in through WindowProc to OnStatus, which
 * stores them and may send a notice straight back. Clicks are posted to controls found by their
 * ids, and the screen checks compare captured pixels. The object owns the process handle and ends
 * the client when it is destroyed.
 */
#include "LobbyStandIn.h"

#include <gdiplus.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include "InstalledFolder.h"
#include "WindowTest.h"

const char CLobbyStandIn::kLobbyTitle[] = "游戏大厅";
const char CLobbyStandIn::kTableTitle[] = "Vesk斗地主";

namespace {

const char kClassName[] = "VeskLobbyStandIn";
// The 256 bytes of the name plus two 8-byte numbers: 256 + 8 + 8 = 272.
const size_t kStatusSize = 272;
// Two texts of 512 bytes and two 4-byte integers: 512 + 512 + 4 + 4 = 1032.
const size_t kNoticeSize = 1032;

std::vector<HWND> WindowsOf(DWORD process) {
    return wintest::ProcessWindows(process, false);
}

std::string TitleOf(HWND h) {
    char title[256] = "";
    ::GetWindowTextA(h, title, sizeof(title));
    return title;
}

// "#32770" is the class Windows gives its dialogs, message boxes included.
bool IsDialog(HWND h) {
    char cls[32] = "";
    ::GetClassNameA(h, cls, sizeof(cls));
    return std::strcmp(cls, "#32770") == 0;
}

// TRUE keeps the enumeration going. EnumChildWindows also visits children of children, so callers
// that want direct children check GetParent themselves.
BOOL CALLBACK CollectChild(HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

} // namespace

std::string CLobbyStandIn::InstalledFolder() {
    return testenv::InstalledFolder();
}

// Type 0 runs on the installation itself; any other value gets a temporary copy whose setting is
// 1. An empty string means that the copy failed or the setting was not found.
std::string CLobbyStandIn::InstallationForSendType(int sendType) {
    const std::string dist = InstalledFolder();
    if (sendType == 0) return dist;
    const std::string root = CopyInstallation("e2e");
    if (root.empty()) return std::string();
    std::ifstream in(dist + "\\qtz\\config.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string config = s.str();
    const size_t at = config.find("sendtype=");
    if (at == std::string::npos) return std::string();
    // Ten characters are the nine of "sendtype=" and its one-digit value, so "sendtype=0" becomes
    // "sendtype=1" and the rest of the file stays as it was.
    config.replace(at, 10, "sendtype=1");
    std::ofstream(root + "\\qtz\\config.ini", std::ios::binary) << config;
    return root;
}

// Copies only the two data folders, not the program, which is why StartClient takes the program's
// folder separately. The process id in the name keeps test programs running side by side apart;
// the same name used again in one process writes over the earlier copy.
std::string CLobbyStandIn::CopyInstallation(const std::string& name) {
    const std::string dist = InstalledFolder();
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string root =
        std::string(temp) + "qtz_" + name + "_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(root.c_str(), nullptr);
    if (!CopyFolder(dist + "\\qtz", root + "\\qtz") ||
        !CopyFolder(dist + "\\Skin", root + "\\Skin"))
        return std::string();
    return root;
}

// The area is given in client coordinates and shifted to the screen's: with the client origin at
// (100, 50), {10, 0, 40, 100} is read as {110, 50, 140, 150}. Since the screen is read, a window
// lying in front shows up in the picture.
wintest::Image CLobbyStandIn::ClientShot(HWND window, RECT area) {
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    ::OffsetRect(&area, origin.x, origin.y);
    return wintest::CaptureScreen(area);
}

// Copies the tree depth first and leaves out entries named skip at every level. An existing target
// folder is reused and its files are overwritten.
bool CLobbyStandIn::CopyFolder(const std::string& from, const std::string& to,
                               const std::string& skip) {
    // An empty source would be the root of the current drive.
    if (from.empty() || to.empty()) return false;
    ::CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((from + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::string name = found.cFileName;
        // The search also returns the folder itself and its parent; following them would recurse
        // without end.
        if (name == "." || name == ".." || name == skip) continue;
        const std::string source = from + "\\" + name, target = to + "\\" + name;
        // The copy stands to the left of "&& ok", so after one failure the remaining entries are
        // still copied and only the result turns false.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyFolder(source, target, skip) && ok;
        else
            ok = ::CopyFileA(source.c_str(), target.c_str(), FALSE) && ok;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return ok;
}

// The title is a parameter so that a test can put up a window the client should not take for a
// lobby. Passing this as the last argument of CreateWindowExA is what lets WindowProc find the
// object.
CLobbyStandIn::CLobbyStandIn(const std::string& reportFile, const char* title)
    : m_reportFile(reportFile) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &CLobbyStandIn::WindowProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc); // a second object finds the class registered
    // Off the screen: the lobby's window is not what the pictures show.
    m_window = ::CreateWindowExA(0, kClassName, title, WS_OVERLAPPED, -3000, -3000, 200, 100,
                                 nullptr, nullptr, wc.hInstance, this);
    // Empties the file, as OnStatus only appends and lines of an earlier run would otherwise stay
    // in front.
    if (!m_reportFile.empty()) {
        FILE* f = std::fopen(m_reportFile.c_str(), "wb");
        if (f) std::fclose(f);
    }
}

CLobbyStandIn::~CLobbyStandIn() {
    // The client goes first, while the window it reports to still exists. This also ends a client
    // that was only attached.
    KillClient();
    if (m_window) {
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        ::DestroyWindow(m_window);
    }
}

LRESULT CALLBACK CLobbyStandIn::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object's pointer arrives with this message. Messages before it find a null self, hence
    // the test below.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CLobbyStandIn*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_COPYDATA && self) {
        self->OnStatus(reinterpret_cast<HWND>(wParam),
                       reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        return TRUE;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// Takes a report apart: name in bytes 0 to 255, money at 256, the second number at 264, and the
// kind in dwData. A block of any other size is dropped. Everything is copied out because the data
// is valid only while the message is being handled.
void CLobbyStandIn::OnStatus(HWND sender, const COPYDATASTRUCT* data) {
    if (!data || data->cbData != kStatusSize || !data->lpData) return;
    const char* p = static_cast<const char*>(data->lpData);
    Report r;
    r.kind = data->dwData;
    // The length is bounded because a name that fills all 256 bytes has no terminating zero.
    r.name.assign(p, strnlen(p, 256));
    std::memcpy(&r.money, p + 256, 8);
    std::memcpy(&r.second, p + 264, 8);
    m_reports.push_back(r);
    if (!m_reportFile.empty()) {
        // Opened and closed for each report, so the lines so far are in the file even if the test
        // program dies. A report of kind 1 might read "1 tester -1.00 0.00".
        if (FILE* f = std::fopen(m_reportFile.c_str(), "ab")) {
            std::fprintf(f, "%u %s %.2f %.2f\n", static_cast<unsigned>(r.kind), r.name.c_str(),
                         r.money, r.second);
            std::fclose(f);
        }
    }
    // The lobby answers a table that is not laid out yet with the room's
    // path, for every table ("0"), while the table waits in its SendMessage.
    if (r.kind == 1 && m_answering) {
        // Searched by title, not through Table(), so it does not depend on m_clientId being set. A
        // thread waiting in SendMessage still handles messages sent to it, so answering from
        // inside its report does not deadlock.
        HWND table = ::FindWindowA(nullptr, kTableTitle);
        SendNoticeTo(table ? table : sender, m_roomPath, "0", 2, 0);
    }
}

// Lays out the block as text at 0, targets at 512, kind at 1024 and parameter at 1028. The block
// starts zeroed and at most 511 bytes of each text are copied, so both stay terminated.
// SendMessage returns only after the table has handled the notice, which is why a block on the
// stack will do.
void CLobbyStandIn::SendNoticeTo(HWND table, const std::string& text, const std::string& targets,
                                 int kind, int parameter) {
    unsigned char block[kNoticeSize] = {};
    std::memcpy(block, text.data(), text.size() < 511 ? text.size() : 511);
    std::memcpy(block + 512, targets.data(), targets.size() < 511 ? targets.size() : 511);
    std::memcpy(block + 1024, &kind, 4);
    std::memcpy(block + 1028, &parameter, 4);
    COPYDATASTRUCT cd;
    cd.dwData = 0;
    cd.cbData = kNoticeSize;
    cd.lpData = block;
    ::SendMessageA(table, WM_COPYDATA, reinterpret_cast<WPARAM>(m_window),
                   reinterpret_cast<LPARAM>(&cd));
    ++m_noticesSent;
}

// True means that a table was there to send to, not that it accepted the notice.
bool CLobbyStandIn::SendNotice(const std::string& text, const std::string& targets, int kind,
                               int parameter) {
    HWND table = Table();
    if (!table) return false;
    SendNoticeTo(table, text, targets, kind, parameter);
    return true;
}

// The fields are joined by single spaces without quotes, so a field must not be empty or contain a
// space, or the ones after it would shift. The client runs with folder as its working directory,
// while the program comes from programFolder.
bool CLobbyStandIn::StartClient(const std::string& programFolder, const std::string& folder,
                                const std::vector<std::string>& fields) {
    std::string parameters;
    for (const std::string& f : fields)
        parameters += (parameters.empty() ? "" : " ") + f;
    const std::string program = programFolder + "\\qtz.exe";
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    // Makes the shell hand back the process handle, which this object then owns and KillClient
    // closes.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = m_window;
    info.lpVerb = "open";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExA(&info) || !info.hProcess) return false;
    m_client = info.hProcess;
    m_clientId = ::GetProcessId(info.hProcess);
    m_folder = folder;
    return true;
}

// Takes over a client started elsewhere, found by its table's title. If the table is still hidden
// when the time is up, its process is attached all the same.
bool CLobbyStandIn::AttachClient(int ms) {
    HWND table = nullptr;
    WaitFor(
        [&] {
            table = ::FindWindowA(nullptr, kTableTitle);
            return table && ::IsWindowVisible(table);
        },
        ms);
    DWORD id = 0;
    if (table) ::GetWindowThreadProcessId(table, &id);
    if (id && id == m_clientId && m_client) return true; // started here
    // The rights match the later uses: waiting for the end, ending the process and reading its
    // exit code.
    HANDLE process =
        id ? ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, id)
           : nullptr;
    if (!process) return false;
    if (m_client) ::CloseHandle(m_client);
    m_client = process;
    m_clientId = id;
    return true;
}

bool CLobbyStandIn::ClientRunning() const {
    return m_client && ::WaitForSingleObject(m_client, 0) == WAIT_TIMEOUT;
}

// Gives -1 without a client or when the time runs out, otherwise the exit code. A crash code such
// as 0xC0000005 turns negative in the cast, so a test for >= 0 also rejects crashes.
int CLobbyStandIn::WaitClientEnd(int ms) {
    if (!m_client) return -1;
    if (!WaitFor([&] { return !ClientRunning(); }, ms)) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(m_client, &code);
    return static_cast<int>(code);
}

void CLobbyStandIn::KillClient() {
    if (!m_client) return;
    wintest::EndProgram(m_client, ::GetProcessId(m_client));
    ::CloseHandle(m_client);
    m_client = nullptr;
}

HWND CLobbyStandIn::Table() const {
    for (HWND h : WindowsOf(m_clientId))
        if (TitleOf(h) == kTableTitle) return h;
    return nullptr;
}

// Null only if no table was found at the last look; one that exists but is still hidden when the
// time runs out is returned too.
HWND CLobbyStandIn::WaitTable(int ms) {
    HWND table = nullptr;
    WaitFor([&] { return (table = Table()) != nullptr && ::IsWindowVisible(table); }, ms);
    return table;
}

// Tells boxes apart by a visible button with the given id, such as 6 for Yes or 7 for No in a
// standard message box.
HWND CLobbyStandIn::Box(int buttonId) const {
    HWND table = Table();
    for (HWND h : WindowsOf(m_clientId)) {
        if (h == table || !IsDialog(h) || !::IsWindowVisible(h)) continue;
        HWND button = ::GetDlgItem(h, buttonId);
        if (button && ::IsWindowVisible(button)) return h;
    }
    return nullptr;
}

// Unlike Box, looks inside the table: the result is a direct child window, not a window of its
// own.
HWND CLobbyStandIn::ResultDialog() const {
    HWND table = Table();
    if (!table) return nullptr;
    std::vector<HWND> children;
    ::EnumChildWindows(table, &CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND h : children)
        if (::GetParent(h) == table && IsDialog(h) && ::IsWindowVisible(h)) return h;
    return nullptr;
}

HWND CLobbyStandIn::GroupPane() const {
    HWND table = Table();
    if (!table) return nullptr;
    std::vector<HWND> children;
    ::EnumChildWindows(table, &CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND h : children) {
        char cls[64] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (std::strcmp(cls, "LoomFlashStandin") == 0 && ::IsWindowVisible(h)) return h;
    }
    return nullptr;
}

// True means that the click was posted, not that the pane has acted on it.
bool CLobbyStandIn::PressPaneReturn() const {
    HWND pane = GroupPane();
    HWND button = pane ? ::GetDlgItem(pane, 1) : nullptr;
    if (!button) return false;
    ::PostMessageA(button, BM_CLICK, 0, 0);
    return true;
}

// Asks only for the visible state; a button covered by another window still counts as shown.
bool CLobbyStandIn::Shown(int id) const {
    HWND table = Table();
    HWND button = table ? ::GetDlgItem(table, id) : nullptr;
    return button && ::IsWindowVisible(button);
}

bool CLobbyStandIn::Enabled(int id) const {
    HWND table = Table();
    HWND button = table ? ::GetDlgItem(table, id) : nullptr;
    return button && ::IsWindowEnabled(button);
}

// Without a dialog the button is looked up on the table. A missing button is passed over silently,
// so wait for it first.
void CLobbyStandIn::Click(int id, HWND dialog) const {
    HWND owner = dialog ? dialog : Table();
    HWND button = owner ? ::GetDlgItem(owner, id) : nullptr;
    // Posted: a handler that opens a box must not hold this thread.
    if (button) ::PostMessageA(button, BM_CLICK, 0, 0);
}

// Tests should wait here and not sleep: reports from the client reach this window only while its
// thread handles messages, and the client is held in its SendMessage until then.
bool CLobbyStandIn::WaitFor(const std::function<bool()>& condition, int ms) {
    return wintest::WaitFor(condition, ms, true);
}

wintest::Image CLobbyStandIn::Shot() const {
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return wintest::CaptureScreen(screen);
}

// The panel is owned by the table, not a child of it, so it is found among the process's windows.
// Control 1097 tells it from the question boxes, which are dialogs as well.
HWND CLobbyStandIn::Panel() const {
    HWND table = Table();
    if (!table) return nullptr;
    DWORD process = 0;
    ::GetWindowThreadProcessId(table, &process);
    for (HWND h : WindowsOf(process))
        if (h != table && ::GetWindow(h, GW_OWNER) == table && IsDialog(h) &&
            ::GetDlgItem(h, 1097) && ::IsWindowVisible(h))
            return h;
    return nullptr;
}

// Compares the window's own picture with what the screen shows in the same rectangle; they differ
// where something lies in front.
bool CLobbyStandIn::OnScreen(HWND window) {
    if (!window || !::IsWindowVisible(window)) return false;
    RECT r;
    ::GetWindowRect(window, &r);
    const wintest::Image own = wintest::CaptureWindow(window);
    const wintest::Image seen = wintest::CaptureScreen(r);
    if (own.pixels.empty() || own.pixels.size() != seen.pixels.size()) return false;
    // A shaped window leaves some of its rectangle to what lies below, and
    // a clock may tick between the two reads: nine in ten pixels will do.
    size_t same = 0;
    for (size_t i = 0; i < own.pixels.size(); ++i)
        same += own.pixels[i] == seen.pixels[i];
    // Multiplied out to stay in whole numbers: a window of 200 by 100 has 20000 pixels and needs
    // 18000 equal ones.
    return same * 10 >= own.pixels.size() * 9;
}

// Checks the top 130 rows of the dialog against its background picture, read from the folder the
// client was started in, or from the installation if the client was only attached.
bool CLobbyStandIn::ResultOnScreen() const {
    HWND result = ResultDialog();
    if (!result) return false;
    const std::string path =
        (m_folder.empty() ? InstalledFolder() : m_folder) + "\\qtz\\image\\desk\\PromptBg.png";
    std::wstring wide(path.begin(), path.end());
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
    bool shown = false;
    {
        // Lives in an inner block because GDI+ objects must be gone before GdiplusShutdown.
        Gdiplus::Bitmap face(wide.c_str());
        RECT r;
        ::GetWindowRect(result, &r);
        const int w = static_cast<int>(face.GetWidth()), top = 130;
        const wintest::Image seen = wintest::CaptureScreen(r);
        size_t same = 0, opaque = 0;
        for (int y = 0; y < top && y < seen.height; ++y)
            for (int x = 0; x < w && x < seen.width; ++x) {
                Gdiplus::Color c;
                face.GetPixel(x, y, &c);
                // Pixels that are partly transparent mix with what lies below, so only opaque ones
                // can be compared.
                if (c.GetA() != 255) continue;
                ++opaque;
                const COLORREF p = seen.At(x, y);
                // Each channel may be off by 2: for 200 in the picture, 198 on the screen matches
                // and 197 does not.
                same += std::abs(GetRValue(p) - c.GetR()) <= 2 &&
                        std::abs(GetGValue(p) - c.GetG()) <= 2 &&
                        std::abs(GetBValue(p) - c.GetB()) <= 2;
            }
        // Without the first test, a picture with no opaque pixel to compare would pass as 0 >= 0.
        shown = opaque > 0 && same * 10 >= opaque * 9;
    }
    Gdiplus::GdiplusShutdown(token);
    return shown;
}

std::string CLobbyStandIn::OverlappingButtons() const {
    HWND table = Table();
    if (!table) return "";
    // The table turns a pair of buttons in two steps within one message
    // (shows the one, then hides the other), and paints after it. A look
    // from here can fall between the two steps, which the player never sees:
    // an overlap counts only when it is still there after the table's thread
    // has finished the message it was in, three times over.
    std::string overlap = OverlappingButtonsNow(table);
    for (int round = 0; round < 3 && !overlap.empty(); ++round) {
        DWORD_PTR answer = 0;
        // WM_NULL does nothing, but its answer comes only once the table's thread is free to take
        // it. If none comes within ten seconds, the overlap last seen is returned.
        if (!::SendMessageTimeoutA(table, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) break;
        overlap = OverlappingButtonsNow(table);
    }
    return overlap;
}

// Names the first overlapping pair by control id, as in "1047 over 1058", in enumeration order,
// which says nothing about which one lies in front. Empty when there is none.
std::string CLobbyStandIn::OverlappingButtonsNow(HWND table) const {
    std::vector<HWND> children;
    ::EnumChildWindows(table, &CollectChild, reinterpret_cast<LPARAM>(&children));
    // What the player can see of the table: its client area on the screen
    // (the pick buttons wait far outside it).
    RECT client;
    ::GetClientRect(table, &client);
    ::MapWindowPoints(table, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::vector<std::pair<int, RECT>> shown;
    for (HWND h : children) {
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (::GetParent(h) != table || std::strcmp(cls, "Button") != 0 || !::IsWindowVisible(h))
            continue;
        RECT r;
        ::GetWindowRect(h, &r);
        RECT seen;
        // Keeps only the part inside the client area; a button wholly outside gives an empty
        // intersection and is left out.
        if (::IntersectRect(&seen, &r, &client)) shown.push_back({::GetDlgCtrlID(h), seen});
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT both;
            // Buttons that merely touch do not count: {0, 0, 50, 20} and {50, 0, 100, 20} share no
            // area.
            if (::IntersectRect(&both, &shown[i].second, &shown[j].second))
                return std::to_string(shown[i].first) + " over " + std::to_string(shown[j].first);
        }
    return "";
}

bool CLobbyStandIn::SaveShot(const std::string& path) const {
    return wintest::SavePng(Shot(), path);
}
