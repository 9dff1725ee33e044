// Window hooks in real windows: chaining, unhooking in either order, the
// message Default hands on, and a window destroyed while hooked.
#include "SubclassWnd.h"
#include "SubclassWndMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Messages from WM_APP upwards are left to applications, so the system does not send this one
// itself.
constexpr UINT kProbe = WM_APP + 7;

// Points at the running test's trail and is null between tests, which is why the procedures check
// it before writing.
std::vector<std::string>* g_trail = nullptr;

// Answers a probe with 100 plus its value, a base to which each hook adds one on the way back.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_trail && message == kProbe) g_trail->push_back("window:" + std::to_string(wParam));
    if (g_trail && message == WM_NCDESTROY) g_trail->push_back("window:ncdestroy");
    if (message == kProbe) return 100 + static_cast<LRESULT>(wParam);
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    static bool registered = false;
    // The class is registered once per process. The flag stays false after a failure, so the next
    // call tries again.
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "VeskHookProbe";
        registered = ::RegisterClassA(&wc) != 0;
    }
    return ::CreateWindowExA(0, "VeskHookProbe", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Notes every probe, then hands it on with Default (the current message).
class TrailHook : public CSubclassWnd {
public:
    explicit TrailHook(std::string name) : m_name(std::move(name)) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kProbe && g_trail) g_trail->push_back(m_name + ":" + std::to_string(wParam));
        // Default passes the probe further down the chain; adding one to its result lets the test
        // count the hooks the message went through.
        if (message == kProbe) return Default() + 1;
        return CSubclassWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::string m_name;
};

class Hooks : public ::testing::Test {
protected:
    void SetUp() override {
        g_trail = &m_trail;
        m_window = MakeWindow();
        ASSERT_NE(m_window, nullptr);
        // Taken before any hook is attached, so the tests can tell whether the original procedure
        // is back in place.
        m_ownProc = ::GetWindowLongPtrA(m_window, GWLP_WNDPROC);
    }
    void TearDown() override {
        // One test destroys the window itself. The trail is dropped only afterwards, because
        // destroying the window still writes to it.
        if (::IsWindow(m_window)) ::DestroyWindow(m_window);
        g_trail = nullptr;
    }
    std::vector<std::string> Probe(WPARAM value) {
        // Emptied first, so the returned trail holds the stops of this one probe.
        m_trail.clear();
        m_last = ::SendMessageA(m_window, kProbe, value, 0);
        return m_trail;
    }
    using Trail = std::vector<std::string>;
    std::vector<std::string> m_trail;
    HWND m_window = nullptr;
    LONG_PTR m_ownProc = 0;
    LRESULT m_last = 0;
};

TEST_F(Hooks, NewerHookFirstThenOlderThenTheWindow) {
    TrailHook older("older"), newer("newer");
    older.HookWindow(m_window);
    newer.HookWindow(m_window);
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(m_window), &newer);
    EXPECT_EQ(Probe(3), (Trail{"newer:3", "older:3", "window:3"}));
    // The window answers 100 + 3 = 103, the older hook makes it 104 and the newer 105.
    EXPECT_EQ(m_last, 105);
}

TEST_F(Hooks, RemovingTheNewerLeavesTheOlderThenTheWindowsOwnProcedure) {
    TrailHook older("older"), newer("newer");
    older.HookWindow(m_window);
    newer.HookWindow(m_window);
    // Hooking a null window handle is how a hook is removed.
    newer.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_FALSE(newer.IsHooked());
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(m_window), &older);
    EXPECT_EQ(Probe(1), (Trail{"older:1", "window:1"}));
    older.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(m_window), nullptr);
    // The window's own procedure returns only when the last hook has gone.
    EXPECT_EQ(::GetWindowLongPtrA(m_window, GWLP_WNDPROC), m_ownProc);
    EXPECT_EQ(Probe(2), (Trail{"window:2"}));
}

TEST_F(Hooks, RemovingTheOlderFirstUnlinksItFromTheChain) {
    TrailHook older("older"), newer("newer");
    older.HookWindow(m_window);
    newer.HookWindow(m_window);
    // The newer hook was chained to the older one, so removal has to relink it straight to the
    // window's procedure; the probe below would otherwise still visit the older hook.
    older.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(m_window), &newer);
    EXPECT_EQ(Probe(4), (Trail{"newer:4", "window:4"}));
    {
        TrailHook scoped("scoped"); // its destructor unhooks it
        scoped.HookWindow(m_window);
        EXPECT_EQ(Probe(5), (Trail{"scoped:5", "newer:5", "window:5"}));
    }
    newer.HookWindow(static_cast<HWND>(nullptr));
    EXPECT_EQ(::GetWindowLongPtrA(m_window, GWLP_WNDPROC), m_ownProc);
}

TEST_F(Hooks, DestroyedWindowGetsItsLastMessageAndLeavesNoEntry) {
    TrailHook first("first"), second("second");
    first.HookWindow(m_window);
    second.HookWindow(m_window);
    // Counted with both hooks attached. The count later drops by just one, because the hooks on a
    // window share a single map entry.
    const int before = CSubclassWndMap::GetHookMap().GetCount();
    m_trail.clear();
    ::DestroyWindow(m_window);
    // The hooks note only probes, so this single line shows that the window's own procedure still
    // got WM_NCDESTROY, and got it once.
    EXPECT_EQ(m_trail, (Trail{"window:ncdestroy"}));
    EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(m_window), nullptr);
    EXPECT_EQ(CSubclassWndMap::GetHookMap().GetCount(), before - 1);
    EXPECT_FALSE(first.IsHooked());
    EXPECT_FALSE(second.IsHooked());
}

} // namespace
