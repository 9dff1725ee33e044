// The client's loading step: one result message to its window, whatever the
// load does, and nothing once the step has gone.
#include "Loading.h"
#include "WindowTest.h"
#include "Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

struct Result {
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Result> g_results;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CLoading::kLoadingDoneMessage) g_results.push_back({wParam, lParam});
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

std::atomic<bool> g_release{false};
std::atomic<bool> g_loadEnded{false};

int Made() {
    return 1;
}
int NotMade() {
    return 0;
}
int ThrowsText() {
    throw std::runtime_error("broken picture");
}
int ThrowsNumber() {
    throw 7;
}
int Slow() {
    while (!g_release)
        ::Sleep(5);
    ::Sleep(200); // still loading when the owner has started to go
    g_loadEnded = true;
    return 1;
}

struct Fixture : ::testing::Test {
    CWnd target;
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "LoadingTestTarget";
        ::RegisterClassA(&wc);
        HWND hwnd = ::CreateWindowExA(0, "LoadingTestTarget", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, wc.hInstance, nullptr);
        target.Attach(hwnd);
        g_results.clear();
    }
    void TearDown() override { ::DestroyWindow(target.Detach()); }
    // Pumps until a result arrived, then a while longer for any second one.
    void Settle() {
        wintest::WaitFor([] { return !g_results.empty(); }, 10000, true);
        wintest::WaitFor([] { return false; }, 300, true);
    }
};

} // namespace

TEST_F(Fixture, ALoadPostsOneResult) {
    struct Case {
        CLoaderRes::Builder build;
        WPARAM wParam;
    };
    const Case cases[] = {{&Made, 1}, {&NotMade, 0}, {&ThrowsText, 0}, {&ThrowsNumber, 0}};
    for (const Case& c : cases) {
        g_results.clear();
        CLoading loading;
        loading.Loader().SetBuilder(c.build);
        ASSERT_TRUE(loading.Start(&target));
        Settle();
        ASSERT_EQ(g_results.size(), 1u);
        EXPECT_EQ(g_results[0].wParam, c.wParam);
        if (c.wParam == 1) {
            EXPECT_EQ(g_results[0].lParam, 0);
        } else {
            EXPECT_STREQ(reinterpret_cast<const char*>(g_results[0].lParam),
                         CLoading::kLoadFailedText);
        }
    }
}

TEST_F(Fixture, GoingMidLoadWaitsAndNothingFollows) {
    g_release = false;
    g_loadEnded = false;
    auto* loading = new CLoading;
    loading->Loader().SetBuilder(&Slow);
    ASSERT_TRUE(loading->Start(&target));
    ::Sleep(50);
    g_release = true;
    delete loading; // waits for the load
    EXPECT_TRUE(g_loadEnded.load());
    // What the load posted while the owner waited is queued already; nothing
    // comes after the owner has gone.
    MSG msg;
    int queued = 0;
    while (::PeekMessageA(&msg, target.GetSafeHwnd(), CLoading::kLoadingDoneMessage,
                          CLoading::kLoadingDoneMessage, PM_REMOVE))
        ++queued;
    EXPECT_LE(queued, 1);
    wintest::WaitFor([] { return false; }, 300, true);
    EXPECT_TRUE(g_results.empty());
}
