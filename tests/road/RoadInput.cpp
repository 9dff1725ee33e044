/*
 * Turns screen points, windows and text into INPUT records and hands them to SendInput. Click
 * takes the visible centre from CentreOf and passes it to ClickAt, which, like the other senders,
 * queues its whole gesture in one call. Nothing here waits for the input to be handled, so a
 * caller must watch for its effect.
 */
#include "RoadInput.h"

#include <vector>

namespace roadinput {

namespace {

INPUT MouseInput(DWORD flags, POINT at) {
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // The last pixel maps to 65535, hence width - 1: on a screen 1920 wide, x 1919 gives 65535 and
    // x 960 gives 32785.
    input.mi.dx = MulDiv(at.x, 65535, width > 1 ? width - 1 : 1);
    input.mi.dy = MulDiv(at.y, 65535, height > 1 ? height - 1 : 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

POINT CentreOf(HWND window) {
    // Only the part that its parents leave visible takes a click.
    RECT r{};
    ::GetWindowRect(window, &r);
    // Climbs from child to parent and stops at the first window without WS_CHILD, whose GetParent
    // would be an owner, which clips nothing.
    for (HWND parent = ::GetParent(window);
         parent && (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD);
         window = parent, parent = ::GetParent(parent)) {
        RECT client{};
        ::GetClientRect(parent, &client);
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        ::IntersectRect(&r, &r, &client);
    }
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void MoveTo(POINT at) {
    INPUT input = MouseInput(MOUSEEVENTF_MOVE, at);
    ::SendInput(1, &input, sizeof(INPUT));
}

void ClickAt(POINT at, bool twice) {
    std::vector<INPUT> inputs{MouseInput(MOUSEEVENTF_MOVE, at)};
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        inputs.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN, at));
        inputs.push_back(MouseInput(MOUSEEVENTF_LEFTUP, at));
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Click(HWND window, bool twice) {
    ClickAt(CentreOf(window), twice);
}

void PressKey(WORD key, int times) {
    std::vector<INPUT> inputs;
    for (int i = 0; i < times; ++i) {
        inputs.push_back(KeyInput(key, false));
        inputs.push_back(KeyInput(key, true));
    }
    if (!inputs.empty())
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool TypeText(const std::string& text) {
    std::vector<INPUT> inputs;
    for (char c : text) {
        const SHORT scan = ::VkKeyScanA(c);
        // A character without a key on the current layout ends the call before anything has been
        // sent.
        if (scan == -1) return false;
        const WORD key = LOBYTE(scan);
        // Bit 0 of the high byte is Shift: on a US layout 'A' becomes Shift down, A down, A up,
        // Shift up.
        const bool shift = (HIBYTE(scan) & 1) != 0;
        if (shift) inputs.push_back(KeyInput(VK_SHIFT, false));
        inputs.push_back(KeyInput(key, false));
        inputs.push_back(KeyInput(key, true));
        if (shift) inputs.push_back(KeyInput(VK_SHIFT, true));
    }
    return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
           inputs.size();
}

} // namespace roadinput
