// Shared pieces of the lobby control tests: an owner window that records
// the messages it receives, the generated skin registered as the lobby's,
// and message pumping.
#pragma once

#include "Wnd.h"

#include <windows.h>

#include <vector>

class CSkinRes;

namespace controltest {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received& other) const {
        return message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};

// A visible top-level window that records every message of interest
// (message numbers at or above WM_USER, WM_COMMAND) in arrival order.
class RecordingOwner : public CWnd {
public:
    // Opens the window at (x, y) with the size given.
    explicit RecordingOwner(int width = 520, int height = 360, int x = 60, int y = 60);
    ~RecordingOwner() override;

    std::vector<Received> received;
    // Called for every recorded message, before it is recorded (may be
    // empty); lets a test free what a message carries.
    void (*onMessage)(const Received&) = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Dispatches every message waiting on the calling thread's queue.
void Pump();
// Pumps for about ms milliseconds (for messages that arrive later, such as
// timers); used only where no condition can be polled.
void PumpFor(int ms);

// The generated skin, loaded once and registered as the lobby's skin.
CSkinRes* Skin();

} // namespace controltest
