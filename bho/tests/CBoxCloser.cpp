/*
 * Runs a thread that scans the top-level windows about every 5 milliseconds, records each new
 * dialog of this process and posts OK to it. The lock guards the lists shared with Boxes.
 */
#include "CBoxCloser.h"

#include <algorithm>
#include <chrono>

// m_thread is declared last, so the stop flag, lock and lists exist before Watch starts to use
// them.
CBoxCloser::CBoxCloser() : m_thread([this] { Watch(); }) {}

CBoxCloser::~CBoxCloser() {
    // The flag must be set before the join, or Watch would never end.
    m_stop = true;
    m_thread.join();
}

std::vector<CBoxCloser::Box> CBoxCloser::Boxes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_boxes;
}

void CBoxCloser::Watch() {
    while (!m_stop) {
        EnumWindows(&CBoxCloser::CloseIfBox, reinterpret_cast<LPARAM>(this));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

BOOL CALLBACK CBoxCloser::CloseIfBox(HWND window, LPARAM self) {
    auto* closer = reinterpret_cast<CBoxCloser*>(self);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[32] = {};
    GetClassNameA(window, className, sizeof(className));
    if (process != GetCurrentProcessId() || lstrcmpA(className, "#32770") != 0 ||
        !IsWindowVisible(window))
        return TRUE;
    std::lock_guard<std::mutex> hold(closer->m_lock);
    // The OK is only posted, so a box may still be open at the next scan; m_seen keeps it from
    // being recorded twice.
    if (std::find(closer->m_seen.begin(), closer->m_seen.end(), window) != closer->m_seen.end())
        return TRUE;
    closer->m_seen.push_back(window);
    char caption[256] = {};
    char text[1024] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    // The text of a system message box is its static control 0xFFFF.
    GetDlgItemTextA(window, 0xFFFF, text, sizeof(text));
    closer->m_boxes.push_back({caption, text});
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}
