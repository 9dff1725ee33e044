// Shared pieces of the download window tests (GDI+ for the test program
// comes with the skin tests' files): a program folder holding the installation's skin, the boxes
// the dialog shows, and a script that runs on the dialog's thread while it is modal.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace downloadtest {

// A fresh folder holding "Skin\Style1\Skin.ini" and the "update" pictures
// of the installation's skin; removed when the object goes.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    const std::string& Path() const { return m_path; } // ends in a backslash

private:
    std::string m_path;
};

struct Box {
    std::string text;
    std::string caption;
    bool operator==(const Box& other) const {
        return text == other.text && caption == other.caption;
    }
};
// Every box the dialogs sent since the last Clear.
std::vector<Box>& Boxes();
int RecordBox(const char* text, const char* caption);

// Runs step on the calling thread every 20 ms, from its message loop (a
// modal dialog's too), until step returns true or the object goes.
class ThreadScript {
public:
    explicit ThreadScript(std::function<bool()> step);
    ~ThreadScript();
    ThreadScript(const ThreadScript&) = delete;
    ThreadScript& operator=(const ThreadScript&) = delete;
    bool Finished() const { return m_finished; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    std::function<bool()> m_step;
    UINT_PTR m_timer;
    bool m_finished = false;
    bool m_running = false;
};

// The visible dialog of the calling thread (null when none).
HWND ThreadDialog();

} // namespace downloadtest
