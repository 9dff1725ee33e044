// CMarquinApp: the card-game client's application object. Start-up reads
// the command line into the game context, keeps one client per machine
// (unless "110.txt" allows a second), connects and validates the player and
// runs the table window modally; when it ends the process ends.
//
// Threads: the user-interface thread.
#pragma once

#include "WinApp.h"

class CMarquinApp : public CWinApp {
public:
    CMarquinApp();
    ~CMarquinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    HANDLE m_semaphore = nullptr;
    HMODULE m_richEdit = nullptr;
};
