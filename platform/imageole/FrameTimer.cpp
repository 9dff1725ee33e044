#include "FrameTimer.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The running timers by thread and timer id: a tick finds its owner here,
// and a timer stopped meanwhile is no longer found.
using TimerKey = std::pair<DWORD, UINT_PTR>;

std::mutex& TimersLock() {
    static std::mutex lock;
    return lock;
}

std::map<TimerKey, CFrameTimer*>& Timers() {
    static std::map<TimerKey, CFrameTimer*> timers;
    return timers;
}

} // namespace

CFrameTimer::CFrameTimer(Callback callback, void* owner) : m_callback(callback), m_owner(owner) {}

CFrameTimer::~CFrameTimer() {
    Stop();
}

void CFrameTimer::Start(UINT ms) {
    Stop();
    const UINT_PTR id = SetTimer(nullptr, 0, ms, &CFrameTimer::OnTimer);
    if (id == 0) return;
    std::lock_guard<std::mutex> guard(TimersLock());
    Timers()[TimerKey(GetCurrentThreadId(), id)] = this;
    m_id = id;
}

void CFrameTimer::Stop() {
    if (m_id == 0) return;
    KillTimer(nullptr, m_id);
    std::lock_guard<std::mutex> guard(TimersLock());
    Timers().erase(TimerKey(GetCurrentThreadId(), m_id));
    m_id = 0;
}

void CALLBACK CFrameTimer::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    CFrameTimer* timer = nullptr;
    {
        std::lock_guard<std::mutex> guard(TimersLock());
        auto found = Timers().find(TimerKey(GetCurrentThreadId(), id));
        if (found != Timers().end()) timer = found->second;
    }
    // The owner is on this thread: it cannot go away between the look-up
    // and the call.
    if (timer) timer->m_callback(timer->m_owner);
}
