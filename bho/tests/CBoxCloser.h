// Closes the message boxes that code of this process opens while the object
// lives, and records each box's caption and text. The boxes are modal on the
// thread that shows them, so a thread of its own watches for them: any
// top-level dialog of this process that appears is read and closed with OK.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CBoxCloser {
public:
    struct Box {
        std::string m_caption;
        std::string m_text;
    };

    CBoxCloser();
    ~CBoxCloser();
    CBoxCloser(const CBoxCloser&) = delete;
    CBoxCloser& operator=(const CBoxCloser&) = delete;

    // The boxes closed so far, in the order they appeared.
    std::vector<Box> Boxes() const;

private:
    void Watch();
    static BOOL CALLBACK CloseIfBox(HWND window, LPARAM self);

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<HWND> m_seen;
    std::vector<Box> m_boxes;
    std::thread m_thread;
};
