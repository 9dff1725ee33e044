// Test program: runs the lobby's start-up sequence and login without any
// window of the lobby, the way the login window drives them, and reports
// every window message its owner window receives. The owner is a
// message-only window; its 50 ms timer does what the login window's timer
// does (forwards the step time-out tick, polls the login's state).
//
//   lobby_login_driver FOLDER USER PASS [key=value ...]
//     FOLDER   the installation folder (config.ini, Msg.ini, serveraddr.ini,
//              Updater\config.ini), ending in a backslash
//     choose=1 the owner allows a server choice (Begin's flag; default 0)
//     time4=N  the login window's time4 (default: the setting)
//     nettype=N the network line chosen in the login window (default 0)
//     again=1  after a success, log in again the way the main window
//              reconnects: no owner window, no choice, a fresh engine
//     limit=MS give up after this long (default 60000)
//
// Output, one line per event (texts in hexadecimal of their GBK bytes):
//   MSG 0x401 <wParam> <hex text | null>   start-up sequence result
//   MSG 0x1BF3 <hex text>                   login status line
//   MSG 0x402 <wParam>                      newer client version
//   STATE <code>                            the login's state changed
//   STATUS <hex text>                       the login's status text changed
//   AGAIN                                   the reconnecting login starts
//   END <code>                              the last state; exit code too
#include "LobbyData.h"
#include "LobbyLoading.h"
#include "LobbyStartup.h"
#include "LoginTicket.h"
#include "NLogin.h"
#include "ServerChoice.h"
#include "TestText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

std::string Hex(const char* text) {
    return testtext::Hex(text);
}

void Line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Driver {
    std::string user, pass;
    int choose = 0;
    int netType = 0;
    int time4 = -1;
    bool again = false;
    DWORD limit = 60000;

    HWND window = nullptr;
    std::unique_ptr<CLoading> loading;
    std::unique_ptr<CNLogin> login;
    bool reconnecting = false;
    int lastState = -1;
    std::string lastStatus;
    DWORD started = 0;
    int result = -1;
    bool finished = false;

    void StartLogin() {
        CLobbyData* store = CLobbyData::Instance();
        std::string name = user;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        store->m_userName = name;
        store->m_digest = CredentialDigest(pass, LoginSalt());
        store->m_netType = netType;
        if (time4 >= 0) {
            store->m_timeValue[3] = time4;
            store->m_timeText[3] = std::to_string(time4);
        }
        login.reset(new CNLogin);
        login->m_owner = window;
        if (!login->Begin(choose)) Finish(login->GetState());
    }

    // The main window's reconnect: the old login goes, a fresh engine, a
    // new login without owner window and without choice.
    void Reconnect() {
        login.reset();
        Line("AGAIN");
        reconnecting = true;
        lastState = -1;
        lastStatus.clear();
        login.reset(new CNLogin);
        CLobbyData::Instance()->ResetNetEngine();
        if (!login->Begin(0)) Finish(login->GetState());
    }

    void Finish(int state) {
        if (finished) return;
        finished = true;
        if (login) {
            const std::string status = login->GetStatusText();
            if (status != lastStatus) {
                lastStatus = status;
                Line("STATUS " + Hex(status.c_str()));
            }
        }
        result = state;
        Line("END " + std::to_string(state));
        PostQuitMessage(0);
    }

    void OnTimer() {
        if (finished) return;
        if (loading) loading->OnTimer(CLoadingBase::kTimerId);
        if (GetTickCount() - started > limit) {
            Line("LIMIT");
            Finish(login ? login->GetState() : -1);
            return;
        }
        if (!login) return;
        if (reconnecting) login->PollReply();
        const int state = login->GetState();
        const std::string status = login->GetStatusText();
        if (status != lastStatus) {
            lastStatus = status;
            Line("STATUS " + Hex(status.c_str()));
        }
        if (state == lastState) return;
        lastState = state;
        Line("STATE " + std::to_string(state));
        if (state == CNLogin::kLoggedIn && again && !reconnecting) {
            Reconnect();
        } else if (state == CNLogin::kLoggedIn || state == CNLogin::kFailed) {
            Finish(state);
        }
        // 11: the run posts 0x402 and ends; the message finishes the run.
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_TIMER:
            if (wParam == static_cast<WPARAM>(CLoadingBase::kTimerId)) OnTimer();
            return 0;
        case WM_USER + 1: {
            const char* text = reinterpret_cast<const char*>(lParam);
            Line("MSG 0x401 " + std::to_string(wParam) + " " + (text ? Hex(text) : "null"));
            if (wParam == 1 && !login) StartLogin();
            if (wParam == 0) Finish(-1);
            return 0;
        }
        case CNLogin::kStatusMessage: {
            std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
            Line("MSG 0x1BF3 " + (text ? Hex(text->c_str()) : std::string("null")));
            return 0;
        }
        case CNLogin::kNewVersionMessage:
            Line("MSG 0x402 " + std::to_string(wParam));
            if (login) Finish(login->GetState());
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

Driver* g_driver = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_driver && g_driver->window == hwnd) return g_driver->OnMessage(message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER USER PASS [key=value ...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    Driver driver;
    driver.user = argv[2];
    driver.pass = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        if (key == "choose")
            driver.choose = std::atoi(value.c_str());
        else if (key == "nettype")
            driver.netType = std::atoi(value.c_str());
        else if (key == "time4")
            driver.time4 = std::atoi(value.c_str());
        else if (key == "again")
            driver.again = value == "1";
        else if (key == "limit")
            driver.limit = static_cast<DWORD>(std::atol(value.c_str()));
    }

    // What the lobby's start-up does before its login window opens.
    lobbystartup::LoadConfig(folder);
    lobbystartup::LoadMessages(folder);
    ServerAddressBook::Instance()->SetFolder(folder);
    InstallServerChoice();

    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LobbyLoginDriver";
    RegisterClassA(&wc);
    g_driver = &driver;
    driver.window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    wc.hInstance, nullptr);
    if (!driver.window) {
        Line("NOWINDOW");
        return 2;
    }
    driver.started = GetTickCount();
    SetTimer(driver.window, static_cast<UINT_PTR>(CLoadingBase::kTimerId), 50, nullptr);

    driver.loading.reset(new CLoading);
    if (!driver.loading->Init(driver.window)) {
        Line("NOSTART");
        driver.Finish(-1);
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);

    KillTimer(driver.window, static_cast<UINT_PTR>(CLoadingBase::kTimerId));
    // What the login window does when it closes.
    if (driver.login) driver.login->SetState(CNLogin::kAbandoned);
    driver.login.reset();
    driver.loading.reset();
    // Status lines posted after the end are the receiver's to free.
    while (PeekMessageA(&msg, driver.window, CNLogin::kStatusMessage, CNLogin::kStatusMessage,
                        PM_REMOVE))
        delete reinterpret_cast<std::string*>(msg.lParam);
    DestroyWindow(driver.window);
    g_driver = nullptr;
    CLobbyData::Destroy();
    ServerAddressBook::Destroy();
    return driver.result < 0 ? 100 : driver.result;
}
