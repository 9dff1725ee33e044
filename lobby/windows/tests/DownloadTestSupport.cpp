/*
 * Gives a test a temporary program folder with the skin files, a list that collects message boxes,
 * and a timer that works a dialog while its modal loop holds the thread. The timer callback finds
 * its script through a map keyed by timer id, which the script's constructor fills and its
 * destructor clears. The map and the box list are function statics without a lock, so they belong
 * to one thread.
 */
#include "DownloadTestSupport.h"

#include "SkinTestFiles.h"
#include "WindowTest.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace downloadtest {

namespace {

std::map<UINT_PTR, ThreadScript*>& Scripts() {
    static std::map<UINT_PTR, ThreadScript*> scripts;
    return scripts;
}

} // namespace

ProgramFolder::ProgramFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock value separates test runs, the counter separates folders made within one run.
    const fs::path root = fs::temp_directory_path() / ("downloadtest_" + std::to_string(stamp) +
                                                       "_" + std::to_string(counter++));
    const fs::path skin = root / "Skin" / "Style1";
    fs::create_directories(skin);
    const fs::path installed(skintest::GeneratedSkinFolder());
    fs::copy_file(installed / "Skin.ini", skin / "Skin.ini");
    for (const char* folder : {"update", "login"})
        fs::copy(installed / folder, skin / folder, fs::copy_options::recursive);
    m_path = root.string() + "\\";
}

ProgramFolder::~ProgramFolder() {
    // The overload with an error code keeps a file still in use from throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(fs::path(m_path), ec);
}

std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}

int RecordBox(const char* text, const char* caption) {
    Boxes().push_back({text ? text : "", caption ? caption : ""});
    // 1 is the value of IDOK, so the caller sees a box answered with OK.
    return 1;
}

ThreadScript::ThreadScript(std::function<bool()> step) : m_step(std::move(step)) {
    // With no window the system ignores the id passed in and returns a new one, which becomes the
    // key in Scripts().
    m_timer = ::SetTimer(nullptr, 0, 20, &ThreadScript::Tick);
    Scripts()[m_timer] = this;
}

ThreadScript::~ThreadScript() {
    ::KillTimer(nullptr, m_timer);
    Scripts().erase(m_timer);
}

void CALLBACK ThreadScript::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = Scripts().find(id);
    if (found == Scripts().end()) return;
    ThreadScript* script = found->second;
    // A step may pump messages (a nested loop): no second entry meanwhile.
    if (script->m_finished || script->m_running) return;
    script->m_running = true;
    // Once the step returns true the timer still fires, but Tick returns early until the
    // destructor kills it.
    script->m_finished = script->m_step();
    script->m_running = false;
}

HWND ThreadDialog() {
    const std::vector<HWND> windows = wintest::ThreadWindows(::GetCurrentThreadId());
    return windows.empty() ? nullptr : windows.front();
}

} // namespace downloadtest
