// ISkinTabHost: what the tab strip asks of the lobby before it closes a tab.
// The lobby's application object answers it; a strip without a host closes
// every tab it is asked to.
//
// Threads: the user-interface thread.
#pragma once

#include <windows.h>

class ISkinTabHost {
public:
    virtual ~ISkinTabHost() = default;

    // Whether the tab may close now (not while the game client of its room
    // runs).
    virtual BOOL CanSwitchRoom(int tabId) = 0;
    // Non-zero while the game server connection of the running client is
    // reported lost.
    virtual int IsServerLost() = 0;
    // The id of the main web page's tab, which never closes (-1: none).
    virtual int GetMainTabId() = 0;
    // Queues a message box for the main window.
    virtual int PostMessageBox(const char* text, const char* caption, UINT style) = 0;
};
