#include "OwnedWindows.h"

#include <vector>

namespace ownedwindows {

bool IsOwnedBy(HWND window, HWND owner) {
    for (HWND h = ::GetWindow(window, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER))
        if (h == owner) return true;
    return false;
}

bool KeepInFront(HWND owner) {
    if (!owner || !::IsWindowVisible(owner)) return false;
    const DWORD thread = ::GetWindowThreadProcessId(owner, nullptr);
    // The owner's visible owned windows from the top of the z-order down, in
    // front of the owner and behind it.
    std::vector<HWND> front, behind;
    bool passedOwner = false;
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == owner) {
            passedOwner = true;
            continue;
        }
        if (!::IsWindowVisible(h) || ::GetWindowThreadProcessId(h, nullptr) != thread ||
            !IsOwnedBy(h, owner))
            continue;
        (passedOwner ? behind : front).push_back(h);
    }
    if (behind.empty()) return false;
    // The wanted order, top first: those in front, then those behind; raised
    // from the bottom up, each to the top.
    std::vector<HWND> order(front);
    order.insert(order.end(), behind.begin(), behind.end());
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

} // namespace ownedwindows
