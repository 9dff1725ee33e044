// MessageBoxRequest: one queued message box (message 3033 to the main
// window), made on the heap by the sender; the main window shows it and
// frees it.
#pragma once

#include "CString.h"

#include <atomic>

struct MessageBoxRequest {
    MessageBoxRequest() { ++Live(); }
    ~MessageBoxRequest() { --Live(); }
    MessageBoxRequest(const MessageBoxRequest&) = delete;
    MessageBoxRequest& operator=(const MessageBoxRequest&) = delete;
    // How many records exist: each one posted is freed by whoever ends up
    // holding it.
    static std::atomic<int>& Live() {
        static std::atomic<int> live{0};
        return live;
    }

    CString text;
    CString caption;
    int style = 0;         // 1: OK and Cancel, otherwise OK only
    int countdownMode = 0; // 1: counts down and closes with OK at 0
    int countdownSeconds = 0;
    int linkMode = 0; // 1: the text carries a link part
    // 1: a box about the room connection (the main window shows one at a time).
    int roomBox = 0;
};
