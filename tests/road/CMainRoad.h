// CMainRoad: the system's main road over the real lobby, one step after the
// other, as a player walks it: the scripted lobby server (with its notice
// page) and the scripted game server on loopback, a copy of the
// installation folder whose settings point at them, Tovarin.exe run there,
// the login typed and started with real input, the room entered from the
// game tree, the lobby's client playing one whole game, and back to the
// lobby. Each step prints its outcome; a picture of the screen is kept at
// each step; everything started is stopped at the end, also on failure.
//
// Two roads lead from the game tree to the table: the match road (the
// lobby server answers the room entry with a ticket and the lobby starts
// the client), and the seat road (the room answers with its desks, the
// lobby connects to the room's game server, the player presses a free seat
// and the game server's confirmation starts the client).
//
// Beside the lobby the driver keeps a listening window titled "游戏大厅":
// the client sends its status records to every window of that title, so the
// driver reads the same records the lobby receives; the lobby's own use of
// them (its waiting page closed without complaint, the money it shows after
// the result) is checked on its windows.
//
// Threads: the thread that made the object, which pumps messages while it
// waits.
#pragma once

#include "LobbyDriver.h"
#include "LobbyStandIn.h"
#include "PeerHost.h"
#include "WindowTest.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainRoad {
public:
    // outDir: the pictures' folder (a Windows path); seed: the game
    // server's shuffle; packets: the lobby speaks packets ([MsgType] "Type"
    // 1) and the lobby server answers in packets, else both speak text;
    // seat: the seat road instead of the match road.
    CMainRoad(const std::string& outDir, int seed, bool packets, bool seat = false);
    ~CMainRoad();
    CMainRoad(const CMainRoad&) = delete;
    CMainRoad& operator=(const CMainRoad&) = delete;

    // Walks every step; false at the first that fails (FailedStep names it).
    bool Run();
    const std::string& FailedStep() const { return m_failedStep; }

private:
    bool Step(const char* name, const std::function<bool()>& body);
    bool Fail(const std::string& why);

    bool StartServers();
    bool LayOut();
    bool Login();
    bool MainWindow();
    bool EnterRoom();
    // The seat road's part of the room entry: the room page, a press on a
    // free seat, the player seated.
    bool TakeSeat();
    bool PlayGame();
    bool BackToLobby();
    bool CheckRecords();
    bool CheckSeatRoad();

    // A picture of the whole screen, into the pictures' folder.
    void Keep(const char* name);
    void Settle(int ms);
    // The left pane's money text as the screen shows it.
    wintest::Image MoneyShown() const;
    // The left pane's ninth account value (the total score) as shown.
    wintest::Image TotalScoreShown() const;
    wintest::Image LeftPaneShot(const RECT& rect) const;
    void StopAll();

    std::string m_outDir;
    int m_seed;
    bool m_packets;
    bool m_seat;
    std::string m_failedStep, m_why;
    int m_stepNumber = 0;

    testpeers::PeerHost m_host;
    testpeers::Peer m_lobbyServer, m_noticeServer, m_gameServer;
    bool m_serversUp = false;
    std::vector<std::string> m_gameLines, m_lobbyLines;

    std::unique_ptr<lobbydriver::Installation> m_install;
    std::unique_ptr<lobbydriver::Lobby> m_lobby;
    HWND m_main = nullptr;
    HWND m_tree = nullptr;
    HTREEITEM m_group = nullptr;
    wintest::Image m_moneyBefore, m_moneyAfter, m_totalBefore, m_totalAfter;
    CLobbyStandIn m_listener;
};
