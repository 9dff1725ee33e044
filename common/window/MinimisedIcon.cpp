/*
 * Draws a minimised window's icon between BeginPaint and EndPaint, which together validate the
 * painted area.
 */
#include "MinimisedIcon.h"

namespace minimisedicon {

bool Paint(HWND window, HICON icon) {
    if (!window || !::IsIconic(window)) return false;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    ::SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    ::GetClientRect(window, &client);
    // Adding 1 rounds an odd gap up: 37 wide with a 32 pixel icon gives 6 / 2 = 3.
    const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    if (icon) ::DrawIcon(dc, x, y, icon);
    ::EndPaint(window, &ps);
    return true;
}

} // namespace minimisedicon
