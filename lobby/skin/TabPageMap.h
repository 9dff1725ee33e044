// TabPageMap: the middle pane's pages by tab id. The map owns the page
// windows (deleting one destroys its window); Show shows one page and hides
// the rest.
//
// Threads: the user-interface thread; the map is guarded by its own lock.
#pragma once

#include "CirSecLock.h"

#include <map>

class CWnd;

class TabPageMap {
public:
    TabPageMap() = default;
    ~TabPageMap();
    TabPageMap(const TabPageMap&) = delete;
    TabPageMap& operator=(const TabPageMap&) = delete;

    // The id, or -1 for a null window; an id already present keeps its
    // first window (the new one stays the caller's).
    int Add(int id, CWnd* window);
    // TRUE when the id was present; every other page is hidden either way.
    int Show(int id);
    int Remove(int id);
    void MoveAll(int left, int top, int right, int bottom);
    void DestroyAll();
    CWnd* Get(int id);
    int GetCount();

    void Lock() { m_lock.Lock(); }
    void Unlock() { m_lock.Unlock(); }

private:
    CCirSecLock m_lock;
    std::map<int, CWnd*> m_pages;
};
