// DlgCartoon: the waiting page (template 147), a tab page that plays an
// animation strip while a room is being entered. Not entered within 10 s:
// command 2 (enter the room again, lParam kRepeatEntry) every 10 s; once entered (6580, wParam
// 2), the game must start within 20 s or command 8 follows.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"

namespace Gdiplus {
class Image;
}

// Message 6579: a command to the main window (wParam the command).
const UINT WM_LOBBY_COMMAND = 6579;
// lParam of the waiting page's command 2: the room asked for again, a
// request that owes no second answer.
const LPARAM kRepeatEntry = 1;
// Message 6580 to the waiting page: wParam 2, the room was entered.
const UINT WM_LOBBY_WAIT = 6580;

class DlgCartoon : public CDialog {
public:
    explicit DlgCartoon(CWnd* parent = nullptr);

    void SetAnimation(int frames, int interval, Gdiplus::Image* strip);
    int GetCurrentFrame() const { return m_current; }
    int GetFrameWidth() const { return m_frameWidth; }

    // Where the commands go (the main window).
    HWND m_commandTarget = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnWaitCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_frames = 1;
    int m_current = 0;
    int m_interval = 500;
    COLORREF m_background = 0xFFFFFF;
    Gdiplus::Image* m_strip = nullptr;
    int m_frameWidth = 0;
    int m_shown = 0;
    CBackBuffer m_back;
};
