// A thread timer that calls its owner back on the thread that started it:
// the thread's message loop delivers the ticks. Needs no window.
//
//     CFrameTimer timer(&CMyObject::OnTick, this);
//     timer.Start(100);  // a tick every 100 ms until Start again or Stop
//
// Threads: Start, Stop and the destructor on the owner's thread.
#pragma once

#include <windows.h>

class CFrameTimer {
public:
    using Callback = void (*)(void* owner);

    CFrameTimer(Callback callback, void* owner);
    ~CFrameTimer();
    CFrameTimer(const CFrameTimer&) = delete;
    CFrameTimer& operator=(const CFrameTimer&) = delete;

    // (Re)starts with ticks every ms milliseconds.
    void Start(UINT ms);
    void Stop();
    bool IsRunning() const { return m_id != 0; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);

    Callback m_callback;
    void* m_owner;
    UINT_PTR m_id = 0;
};
