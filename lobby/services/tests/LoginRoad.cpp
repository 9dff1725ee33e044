/*
 * Surrounds the login code with what a test has to control: ini files on disk, scripted servers, a
 * window that keeps what it receives, and a child process whose output is captured. A test sets
 * the public settings, writes the ini files and only then loads them, because loading reads the
 * disk and not the settings map. Posted window messages are recorded only while the window's own
 * thread dispatches them, so a test has to pump before it looks at the records. Servers and
 * windows are released by destructors, even when a test leaves early.
 */
#include "LoginRoad.h"

#include "LobbyData.h"
#include "LobbyStartup.h"
#include "ServerChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace loginroad {

// ----------------------------------------------------------------- Installation

Installation::Installation() {
    system["ping"] = "<GameMessage game=\"QTZ\"><Message name=\"PingData\" type=\"Request\"/>"
                     "</GameMessage>";
    system["action"] = "";
    system["versionxml"] = "<client name=\"Tovarin\" version=\"1.0.0.1\"/>";
    system["time1"] = "80";
    system["time2"] = "3000";
    system["time3"] = "10000";
    system["time4"] = "0";
    system["time5"] = "5000";
    system["notice_url"] = "";
    // Binary mode here and in the scratch folder keeps the table's bytes and line ends unchanged.
    // If the source cannot be opened, the copy is an empty file.
    std::ifstream table(lobbytest::DataFolder() + "Msg.ini", std::ios::binary);
    std::stringstream content;
    content << table.rdbuf();
    m_scratch.Write("Msg.ini", content.str());
    // WriteUpdater opens a file inside this folder, and opening a file does not create its
    // directory.
    CreateDirectoryA((Folder() + "Updater").c_str(), nullptr);
}

// Replaces the whole file on each call. A change to the map or to msgType has no effect on disk
// until this runs again.
void Installation::WriteConfig() const {
    std::ostringstream out;
    out << "[SYSTEM]\r\n";
    for (const auto& kv : system)
        out << kv.first << "=" << kv.second << "\r\n";
    out << "[MsgType]\r\nType=" << msgType << "\r\n";
    m_scratch.Write("config.ini", out.str());
}

void Installation::WriteServers(const std::vector<ServerEntry>& servers) const {
    std::ostringstream out;
    out << "[servercount]\r\ncount=" << servers.size() << "\r\n";
    for (size_t i = 0; i < servers.size(); ++i) {
        const ServerEntry& s = servers[i];
        // Sections are numbered from 1, so servers[0] is written as [server1].
        out << "[server" << i + 1 << "]\r\nm_strName=" << s.name << "\r\nm_strIP=" << s.ip
            << "\r\nm_strPort=" << s.port << "\r\nm_strComPort=" << s.comport
            << "\r\nm_netType=" << s.netType << "\r\n";
    }
    m_scratch.Write("serveraddr.ini", out.str());
}

void Installation::WriteUpdater(const std::string& ip, int port, int comport) const {
    std::ostringstream out;
    out << "[system]\r\nsystem=<config><value ip=\"" << ip << "\" port=\"" << port
        << "\" comport=\"" << comport << "\"/></config>\r\n";
    m_scratch.Write("Updater\\config.ini", out.str());
}

std::string Installation::UpdaterValue() const {
    char buffer[512] = {0};
    // At most 511 characters fit beside the terminating null; a longer value comes back cut.
    GetPrivateProfileStringA("system", "system", "", buffer, sizeof buffer,
                             (Folder() + "Updater\\config.ini").c_str());
    return buffer;
}

void Installation::LoadIntoFreshStore() const {
    // The old singletons go first, so that no value from an earlier test remains when the files
    // are read.
    CLobbyData::Destroy();
    ServerAddressBook::Destroy();
    lobbystartup::LoadConfig(Folder());
    lobbystartup::LoadMessages(Folder());
    ServerAddressBook::Instance()->SetFolder(Folder());
    InstallServerChoice();
}

Servers::~Servers() {
    for (int id : m_running) {
        testpeers::Peer peer;
        peer.id = id;
        // An exception leaving a destructor would end the program. Catching it inside the loop
        // also lets the remaining servers be stopped.
        try {
            m_host.Stop(peer);
        } catch (...) {
        }
    }
}

testpeers::Peer Servers::Start(const std::string& scriptAndArgs) {
    testpeers::Peer peer = m_host.Start(scriptAndArgs);
    m_running.push_back(peer.id);
    return peer;
}

std::vector<std::string> Servers::Stop(const testpeers::Peer& peer) {
    auto it = std::find(m_running.begin(), m_running.end(), peer.id);
    if (it == m_running.end()) return {};
    // The id is dropped before the stop, so if Stop throws, the destructor does not try the same
    // server again.
    m_running.erase(it);
    return m_host.Stop(peer);
}

// A port of 0 means the one after comport: Loopback(8001) gives the name "s8001", comport "8001"
// and port "8002".
ServerEntry Loopback(int comport, const std::string& netType, int port) {
    ServerEntry s;
    s.name = "s" + std::to_string(comport);
    s.ip = "127.0.0.1";
    s.port = std::to_string(port ? port : comport + 1);
    s.comport = std::to_string(comport);
    s.netType = netType;
    return s;
}

// ------------------------------------------------------------------ OwnerWindow

OwnerWindow::OwnerWindow() {
    // A window class can be registered only once per process under one name, so later windows
    // reuse the first registration. A failed attempt leaves 0 and is tried again.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &OwnerWindow::Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LoginRoadOwner";
        atom = RegisterClassA(&wc);
    }
    m_hwnd = CreateWindowExA(0, "LoginRoadOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // Messages sent during creation arrive before this line. Proc then finds a null pointer and
    // passes them on to the default handling.
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

OwnerWindow::~OwnerWindow() {
    // Heap texts still queued are the receiver's to free.
    MSG msg;
    // The filter takes only this message. DestroyWindow would discard it from the queue, and the
    // string behind lParam would be lost.
    while (PeekMessageA(&msg, m_hwnd, 0x1BF3, 0x1BF3, PM_REMOVE))
        delete reinterpret_cast<std::string*>(msg.lParam);
    // DestroyWindow still sends messages to Proc; with the pointer cleared they cannot reach an
    // object that is going away.
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
}

LRESULT CALLBACK OwnerWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    OwnerWindow* self = reinterpret_cast<OwnerWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == 0x1BF3) {
        std::string* text = reinterpret_cast<std::string*>(lParam);
        // The text is copied into the record before it is freed. It is freed even without an owner
        // object, because the receiver owns it.
        if (self) self->m_records.push_back({message, wParam, text ? *text : "", text == nullptr});
        delete text;
        return 0;
    }
    // The text of WM_USER + 1 is copied but not freed. For WM_USER + 2, lParam is not read as
    // text; only whether it was null is kept.
    if (self && (message == WM_USER + 1 || message == WM_USER + 2)) {
        const char* text = reinterpret_cast<const char*>(lParam);
        self->m_records.push_back(
            {message, wParam, message == WM_USER + 1 && text ? text : "", text == nullptr});
        return 0;
    }
    if (self && message == WM_TIMER && self->onTimer) {
        self->onTimer(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Empties the queue before asking done(), so the condition sees the effect of everything that had
// arrived. The time is checked after the condition, so success in the last round still counts.
bool OwnerWindow::PumpUntil(const std::function<bool()>& done, int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (GetTickCount() - start > static_cast<DWORD>(ms)) return false;
        // Wakes on new input or after 5 ms, so a condition that another thread changes without
        // posting a message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void OwnerWindow::PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
}

std::vector<OwnerWindow::Record> OwnerWindow::Of(UINT message) const {
    std::vector<Record> out;
    for (const Record& r : m_records)
        if (r.message == message) out.push_back(r);
    return out;
}

// ------------------------------------------------------------------ the driver

bool DriverRun::Has(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::vector<std::string> DriverRun::With(const std::string& prefix) const {
    return Lines(lines, prefix);
}

std::string DriverRun::All() const {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

std::vector<std::string> Lines(const std::vector<std::string>& all, const std::string& prefix) {
    std::vector<std::string> out;
    // A line shorter than the prefix does not match, and an empty prefix matches every line.
    for (const std::string& l : all)
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

// When the driver cannot be started, the result keeps exit code -1 and no lines.
DriverRun RunDriver(const std::string& arguments, int timeoutMs) {
    DriverRun run;
    char self[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program = self;
    // The driver is looked for beside the running test program, whatever the current directory is.
    program = program.substr(0, program.find_last_of('\\') + 1) + "lobby_login_driver.exe";

    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return run;
    // Both ends were created inheritable, but the child needs only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string command = "\"" + program + "\" " + arguments;
    // CreateProcessA takes the command line as a writable buffer, hence the copy with its own
    // terminating null.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    const BOOL started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &si, &pi);
    // The pipe reports its end only when the last write handle is closed. If this copy stayed
    // open, the reader would wait forever and the join below with it.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }

    std::string output;
    // Reads while the main thread waits for the process. A driver that filled the pipe with nobody
    // reading would block in its write and never end.
    std::thread reader([&] {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            output.append(buffer, got);
    });
    if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the driver did not end within " << timeoutMs << " ms";
        TerminateProcess(pi.hProcess, 99);
        // Termination is asynchronous, so this second wait makes sure the process has ended before
        // its exit code, then 99, is read.
        WaitForSingleObject(pi.hProcess, INFINITE);
    }
    // The thread appends to output without a lock, so output may be read only after the join.
    reader.join();
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    run.exitCode = static_cast<int>(code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);

    std::istringstream in(output);
    std::string l;
    while (std::getline(in, l)) {
        // Strips the carriage return of a Windows line end, so that Has can compare whole lines.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        run.lines.push_back(l);
    }
    return run;
}

} // namespace loginroad
