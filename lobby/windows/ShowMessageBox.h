// ShowMessageBox: the lobby's skinned message box (CDlgMes), modal, centred
// in the desktop work area. Returns 1 for OK (also the countdown's end),
// 2 for Cancel.
#pragma once

int ShowMessageBox(const char* text, const char* caption, int style, int countdownMode,
                   int countdownSeconds, int linkMode);
