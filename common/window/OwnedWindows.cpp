#include "OwnedWindows.h"

#include <algorithm>
#include <vector>

namespace ownedwindows {

namespace {

struct OwnedSearch {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND h, LPARAM p) {
    auto* s = reinterpret_cast<OwnedSearch*>(p);
    if (h != s->owner && ::IsWindowVisible(h) && IsOwnedBy(h, s->owner)) s->found.push_back(h);
    return TRUE;
}

// Whether every visible window of thread that owner owns lies in front of
// it. Cheap where the full walk of the desktop is not: the thread's own
// windows are few, and the walk goes up from the owner only, where the owned
// windows normally lie just above it.
bool AllInFront(HWND owner, DWORD thread) {
    OwnedSearch search{owner, {}};
    ::EnumThreadWindows(thread, &CollectOwned, reinterpret_cast<LPARAM>(&search));
    size_t seen = 0;
    for (HWND h = ::GetWindow(owner, GW_HWNDPREV); h && seen < search.found.size();
         h = ::GetWindow(h, GW_HWNDPREV))
        if (std::find(search.found.begin(), search.found.end(), h) != search.found.end()) ++seen;
    return seen == search.found.size();
}

// Whether window covers part of any of windows.
bool CoversAny(HWND window, const std::vector<HWND>& windows) {
    RECT r, w, common;
    if (!::GetWindowRect(window, &r)) return false;
    for (HWND h : windows)
        if (::GetWindowRect(h, &w) && ::IntersectRect(&common, &r, &w)) return true;
    return false;
}

} // namespace

bool IsOwnedBy(HWND window, HWND owner) {
    for (HWND h = ::GetWindow(window, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER))
        if (h == owner) return true;
    return false;
}

bool KeepInFront(HWND owner) {
    if (!owner || !::IsWindowVisible(owner)) return false;
    const DWORD thread = ::GetWindowThreadProcessId(owner, nullptr);
    if (AllInFront(owner, thread)) return false;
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
    std::vector<HWND> owned(front);
    owned.insert(owned.end(), behind.begin(), behind.end());
    // They go just above the owner, not over other programs' windows that
    // lie above it and cover part of them: right under the nearest such
    // shown window (topmost ones do not count: they stay above anyway). With
    // none, to the top, which looks the same: what lies above without
    // covering them hides nothing. The window system under Wine follows only
    // a raise to the top on the screen, and would leave them behind the
    // owner after a place under a window that covers nothing of theirs.
    HWND above = HWND_TOP;
    for (HWND h = ::GetWindow(owner, GW_HWNDPREV); h; h = ::GetWindow(h, GW_HWNDPREV)) {
        if (!::IsWindowVisible(h) || (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ||
            std::find(owned.begin(), owned.end(), h) != owned.end() || !CoversAny(h, owned))
            continue;
        above = h;
        break;
    }
    // Only those between that window and the owner move, then those behind
    // the owner, in this order, top first: an owned window that lies above
    // the covering window stays where it is.
    std::vector<HWND> order;
    bool passedAbove = above == HWND_TOP;
    for (HWND h = ::GetTopWindow(nullptr); h && h != owner; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == above) passedAbove = true;
        if (passedAbove && std::find(front.begin(), front.end(), h) != front.end())
            order.push_back(h);
    }
    order.insert(order.end(), behind.begin(), behind.end());
    // From the bottom up, each placed under the same window: the later one
    // lands over the earlier.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        ::SetWindowPos(*it, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

} // namespace ownedwindows
