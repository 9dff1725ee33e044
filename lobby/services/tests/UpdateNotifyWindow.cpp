/*
 * Collects what the downloader and the unzip library report, so that a test can wait for an
 * outcome and then check the order of events. Messages reach Proc when the test's thread pumps,
 * and Proc appends them to two lists that are never cleared. The query methods work on that whole
 * history.
 */
#include "UpdateNotifyWindow.h"

#include "InfoZip.h"
#include "MyHttpDownloader.h"

#include <chrono>
#include <thread>

namespace {
const char kClass[] = "VeskUpdateTestWindow";
}

UpdateNotifyWindow::UpdateNotifyWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &UpdateNotifyWindow::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    // For a second window this call fails because the class already exists; the first
    // registration, with the same Proc, serves it.
    RegisterClassA(&wc);
    m_hwnd = CreateWindowA(kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
    SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UpdateNotifyWindow::~UpdateNotifyWindow() {
    // Dispatching what is queued lets Proc free the error texts; DestroyWindow would drop the
    // messages and leak their strings.
    PumpQueued();
    DestroyWindow(m_hwnd);
}

LRESULT CALLBACK UpdateNotifyWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UpdateNotifyWindow* self =
        reinterpret_cast<UpdateNotifyWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message == CMyHttpDownloader::kNotifyMessage) {
        self->m_codes.push_back(Code(wParam, lParam));
        return 0;
    }
    // The message owns its string, so the string is freed even when no window object is attached.
    if (message == CInfoZip::kZipErrorMessage) {
        std::string* text = reinterpret_cast<std::string*>(lParam);
        if (self) self->m_zipErrors.push_back(*text);
        delete text;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void UpdateNotifyWindow::PumpQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool UpdateNotifyWindow::PumpUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        PumpQueued();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Code 6 with a nonzero value does not end the wait. A final code recorded earlier does, at once.
bool UpdateNotifyWindow::PumpUntilFinal(int ms) {
    return PumpUntil(
        [this] {
            for (const Code& c : m_codes)
                if (c.first == 3 || c.first == 4 || (c.first == 6 && c.second == 0)) return true;
            return false;
        },
        ms);
}

std::vector<UpdateNotifyWindow::Code> UpdateNotifyWindow::Stages() const {
    std::vector<Code> stages;
    for (const Code& c : m_codes) {
        // Only neighbouring 2s are folded, and the latest one stays: (1,0) (2,10) (2,50) (3,0)
        // becomes (1,0) (2,50) (3,0).
        if (c.first == 2 && !stages.empty() && stages.back().first == 2)
            stages.back() = c;
        else
            stages.push_back(c);
    }
    return stages;
}

std::vector<LPARAM> UpdateNotifyWindow::Progress() const {
    std::vector<LPARAM> counts;
    for (const Code& c : m_codes)
        if (c.first == 2) counts.push_back(c.second);
    return counts;
}
