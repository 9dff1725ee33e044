// A message-only window for the update tests: records every 0xA70 the
// downloader posts and the texts of the unzip library's error messages.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class UpdateNotifyWindow {
public:
    typedef std::pair<WPARAM, LPARAM> Code;

    UpdateNotifyWindow();
    ~UpdateNotifyWindow();
    UpdateNotifyWindow(const UpdateNotifyWindow&) = delete;
    UpdateNotifyWindow& operator=(const UpdateNotifyWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    // Dispatches this thread's messages until done() holds or ms pass.
    bool PumpUntil(const std::function<bool()>& done, int ms);
    // Until a final code (3, 4, or 6 with 0) has arrived.
    bool PumpUntilFinal(int ms = 30000);
    // Dispatches what is queued now, without waiting.
    void PumpQueued();

    const std::vector<Code>& Codes() const { return m_codes; }
    // The codes with every 2 (progress) folded into one.
    std::vector<Code> Stages() const;
    const std::vector<std::string>& ZipErrors() const { return m_zipErrors; }
    std::vector<LPARAM> Progress() const;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd;
    std::vector<Code> m_codes;
    std::vector<std::string> m_zipErrors;
};
