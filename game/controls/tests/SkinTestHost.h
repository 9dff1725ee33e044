// A framework window that hosts one control under test, so that the
// control's notifications come back to it as a dialog's would; and plain
// images for the skinned pieces.
#pragma once

#include "CxImage.h"
#include "WindowTest.h"
#include "Wnd.h"

#include <commctrl.h>

namespace skintest {

inline void MakeImage(CxImage& image, int w, int h, COLORREF colour) {
    image.Create(static_cast<DWORD>(w), static_cast<DWORD>(h), colour);
}

struct Host {
    CWnd wnd;
    Host(int width, int height) {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        wnd.CreateEx(0, nullptr, "skin test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                     CRect(20, 20, 20 + width, 20 + height), nullptr, 0);
    }
    // A child of the host of a system class.
    HWND Child(const char* className, DWORD style, int x, int y, int w, int h, int id) {
        return ::CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                 wnd.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ::GetModuleHandleA(nullptr), nullptr);
    }
    void Pump(int ms) {
        wintest::WaitFor([] { return false; }, ms, true);
    }
};

// A click of the left button at a client point of window, sent.
inline void Press(HWND window, int x, int y) {
    ::SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}
inline void Release(HWND window, int x, int y) {
    ::SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

} // namespace skintest
