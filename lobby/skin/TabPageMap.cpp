/*
 * Holds the pages in a map ordered by id and shows, moves and deletes them under one lock. Get
 * releases the lock on return, so its pointer is good only until the page is removed.
 */
#include "TabPageMap.h"

#include "AutoLock.h"
#include "Wnd.h"

TabPageMap::~TabPageMap() {
    DestroyAll();
}

int TabPageMap::Add(int id, CWnd* window) {
    if (!window) return -1;
    CAutoLock hold(&m_lock);
    m_pages.emplace(id, window);
    return id;
}

int TabPageMap::Show(int id) {
    CAutoLock hold(&m_lock);
    int found = FALSE;
    for (auto& [pageId, page] : m_pages) {
        if (pageId == id) {
            // A page without a window still counts as found.
            found = TRUE;
            if (page->GetSafeHwnd()) page->ShowWindow(SW_SHOW);
        } else if (page->GetSafeHwnd()) {
            page->ShowWindow(SW_HIDE);
        }
    }
    return found;
}

int TabPageMap::Remove(int id) {
    CAutoLock hold(&m_lock);
    auto it = m_pages.find(id);
    if (it == m_pages.end()) return 0;
    CWnd* page = it->second;
    // The entry goes first, so the map holds no dangling pointer while the page's destructor runs.
    m_pages.erase(it);
    delete page;
    return 1;
}

void TabPageMap::MoveAll(int left, int top, int right, int bottom) {
    CAutoLock hold(&m_lock);
    for (auto& entry : m_pages) {
        CWnd* page = entry.second;
        if (!page->GetSafeHwnd()) continue;
        page->MoveWindow(left, top, right - left, bottom - top, TRUE);
        // The system owns the region after this call, so it is not deleted here.
        page->SetWindowRgn(::CreateRectRgn(0, 0, right - left + 1, bottom - top + 1), TRUE);
    }
}

void TabPageMap::DestroyAll() {
    CAutoLock hold(&m_lock);
    for (auto& entry : m_pages)
        delete entry.second;
    m_pages.clear();
}

CWnd* TabPageMap::Get(int id) {
    CAutoLock hold(&m_lock);
    auto it = m_pages.find(id);
    return it == m_pages.end() ? nullptr : it->second;
}

int TabPageMap::GetCount() {
    CAutoLock hold(&m_lock);
    return static_cast<int>(m_pages.size());
}
