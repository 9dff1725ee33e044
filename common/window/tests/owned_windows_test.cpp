// KeepInFront with real top-level windows of this thread: an owner, the
// window it owns and another window that lies over the owner.
#include "OwnedWindows.h"

#include <gtest/gtest.h>

namespace {

HWND Popup(HWND owner, int x) {
    return ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, x, 40, 200, 150, owner,
                             nullptr, nullptr, nullptr);
}

// Position in the z-order of the top-level windows, 0 the top.
int ZPosition(HWND window) {
    int position = 0;
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT), ++position)
        if (h == window) return position;
    return -1;
}

void Raise(HWND window) {
    ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Handles this thread's messages for ms.
void Pump(int ms) {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < static_cast<DWORD>(ms)) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

} // namespace

// The owned window comes back just above its owner: under a window that lies
// over the owner and covers part of it, and at the top when nothing does or
// what does covers nothing of it.
TEST(OwnedWindows, TheOwnedWindowComesBackJustAboveItsOwner) {
    enum Other { kNone, kCovering, kApart };
    for (Other another : {kCovering, kApart, kNone}) {
        SCOPED_TRACE(another == kCovering ? "another window over the owner, covering part of it"
                     : another == kApart  ? "another window over the owner, away from it"
                                          : "the owner at the top");
        HWND owner = Popup(nullptr, 40);
        HWND owned = Popup(owner, 120);
        HWND other = another == kCovering ? Popup(nullptr, 200)
                     : another == kApart  ? Popup(nullptr, 700)
                                          : nullptr;
        // Taking the activation, the owner rises over the window it owns
        // (where the window system keeps owned windows in front, there is
        // nothing to bring back).
        Pump(200);
        ::SetForegroundWindow(owned);
        Pump(200);
        ::SetForegroundWindow(owner);
        Pump(300);
        if (ZPosition(owned) < ZPosition(owner)) {
            ::DestroyWindow(owner);
            if (other) ::DestroyWindow(other);
            GTEST_SKIP() << "owned windows stay in front of their owner here";
        }
        if (other) Raise(other);

        EXPECT_TRUE(ownedwindows::KeepInFront(owner));
        if (another == kCovering) {
            EXPECT_EQ(ZPosition(owned), ZPosition(owner) - 1);
            EXPECT_LT(ZPosition(other), ZPosition(owned));
        } else {
            EXPECT_EQ(ZPosition(owned), 0);
            EXPECT_LT(ZPosition(owned), ZPosition(owner));
        }
        EXPECT_FALSE(ownedwindows::KeepInFront(owner)) << "nothing left to bring back";
        if (other) ::DestroyWindow(other);
        ::DestroyWindow(owner);
    }
}

// An owned window that lies above the covering window stays there: only
// those between the covering window and the owner, and those behind the
// owner, move.
TEST(OwnedWindows, AnOwnedWindowAboveTheCoveringWindowStaysAboveIt) {
    HWND owner = Popup(nullptr, 40);
    HWND behind = Popup(owner, 120);
    HWND high = Popup(owner, 160);
    Pump(200);
    ::SetForegroundWindow(behind);
    Pump(200);
    ::SetForegroundWindow(owner);
    Pump(300);
    if (ZPosition(behind) < ZPosition(owner)) {
        ::DestroyWindow(owner);
        GTEST_SKIP() << "owned windows stay in front of their owner here";
    }
    HWND covering = Popup(nullptr, 200);
    Raise(covering);
    Raise(high);
    Pump(100);
    ASSERT_LT(ZPosition(high), ZPosition(covering));
    ASSERT_LT(ZPosition(covering), ZPosition(owner));
    ASSERT_GT(ZPosition(behind), ZPosition(owner));

    EXPECT_TRUE(ownedwindows::KeepInFront(owner));
    EXPECT_LT(ZPosition(high), ZPosition(covering)) << "the window above was pushed under";
    EXPECT_LT(ZPosition(covering), ZPosition(behind));
    EXPECT_EQ(ZPosition(behind), ZPosition(owner) - 1);
    ::DestroyWindow(covering);
    ::DestroyWindow(owner);
}
