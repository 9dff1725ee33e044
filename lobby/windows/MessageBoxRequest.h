// MessageBoxRequest: one queued message box (message 3033 to the main
// window), made on the heap by the sender; the main window shows it and
// frees it.
#pragma once

#include "CString.h"

struct MessageBoxRequest {
    CString text;
    CString caption;
    int style = 0;         // 1: OK and Cancel, otherwise OK only
    int countdownMode = 0; // 1: counts down and closes with OK at 0
    int countdownSeconds = 0;
    int linkMode = 0; // 1: the text carries a link part
};
