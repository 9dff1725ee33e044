// Helpers of the login-road tests (Windows): an installation folder written
// for one test, an owner window that records the messages it receives, and a
// runner for the console driver.
#pragma once

#include "PeerHost.h"
#include "ServerAddressBook.h"
#include "TestFiles.h"
#include "TestText.h"
#include "WaitFor.h"

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace loginroad {

// GBK bytes of text as lower-case hexadecimal, as the driver prints them.
using testtext::Hex;

using testwait::WaitFor;

// A lobby installation in a scratch folder: config.ini, Msg.ini (the
// installed one), serveraddr.ini and Updater\config.ini.
class Installation {
public:
    Installation();
    // The folder, ending in a backslash.
    const std::string& Folder() const { return m_scratch.Path(); }

    // [SYSTEM] and [MsgType] of config.ini; Write puts them on disk.
    std::map<std::string, std::string> system;
    std::string msgType = "0";
    void WriteConfig() const;
    void WriteServers(const std::vector<ServerEntry>& servers) const;
    void WriteUpdater(const std::string& ip, int port, int comport) const;
    // The raw [system] value of Updater\config.ini ("" when absent).
    std::string UpdaterValue() const;
    std::string ReadFile(const std::string& name) const { return m_scratch.Read(name); }

    // Loads config.ini and Msg.ini into a fresh store and points the address
    // book at this folder (not yet loaded).
    void LoadIntoFreshStore() const;

private:
    lobbytest::ScratchFolder m_scratch;
};

// The scripted servers of one test. Every server still running is stopped
// (and waited for) when the object goes, so that none outlives the test
// program.
class Servers {
public:
    ~Servers();
    testpeers::Peer Start(const std::string& scriptAndArgs);
    // Stops the server; the lines it printed. A second stop gives nothing.
    std::vector<std::string> Stop(const testpeers::Peer& peer);

private:
    testpeers::PeerHost m_host;
    std::vector<int> m_running;
};

// A server entry for a scripted server on loopback.
ServerEntry Loopback(int comport, const std::string& netType = "1", int port = 0);

// A message-only window that records every message in the ranges below and
// frees the heap texts of 0x1BF3.
class OwnerWindow {
public:
    struct Record {
        UINT message;
        WPARAM wParam;
        std::string text; // lParam's text: 0x1BF3's string, 0x401's constant
        bool null;        // lParam was null
    };

    OwnerWindow();
    ~OwnerWindow();
    HWND Handle() const { return m_hwnd; }
    // Dispatches this thread's messages until done() holds or ms pass.
    bool PumpUntil(const std::function<bool()>& done, int ms);
    // Dispatches for ms milliseconds.
    void PumpFor(int ms);
    const std::vector<Record>& Records() const { return m_records; }
    std::vector<Record> Of(UINT message) const;
    // Called for each WM_TIMER.
    std::function<void(UINT_PTR)> onTimer;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd;
    std::vector<Record> m_records;
};

// Runs the console driver to its end; its printed lines and exit code.
struct DriverRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    bool Has(const std::string& line) const;
    // Lines starting with prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const;
    std::string All() const;
};
DriverRun RunDriver(const std::string& arguments, int timeoutMs = 120000);

// Server lines of a kind ("LOGIN", "MAC", ...), in order.
std::vector<std::string> Lines(const std::vector<std::string>& all, const std::string& prefix);

} // namespace loginroad
