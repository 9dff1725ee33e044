/*
 * Owns the notice windows and places each new one by the final position of the newest. Add calls
 * GetStackMargins with the lock already held, so the lock must allow the same thread to enter
 * twice.
 */
#include "PopMsgList.h"

#include "DlgPopMsg.h"
#include "resource.h"

CPopMsgList::~CPopMsgList() {
    CAutoLock lock(this);
    for (CDlgPopMsg* notice : m_list)
        delete notice;
    m_list.clear();
}

void CPopMsgList::GetStackMargins(int& right, int& bottom) {
    CAutoLock lock(this);
    right = 5;
    bottom = 5;
    if (m_list.empty()) return;
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The final rectangle is used because the window may still be growing. With a work area ending
    // at 1040 and the newest top at 915, the next notice gets a bottom margin of 125.
    const CRect newest = m_list.back()->GetFinalRect();
    right = work.right - newest.right;
    bottom = work.bottom - newest.top;
}

int CPopMsgList::Add(const char* text, const char* caption, int displayTime, HWND owner,
                     int style) {
    CAutoLock lock(this);
    auto* notice = new CDlgPopMsg;
    notice->m_id = m_lastId + 1;
    notice->m_owner = owner;
    int right = 5, bottom = 5;
    GetStackMargins(right, bottom);
    notice->SetMargins(right, bottom);
    notice->SetContent(text, caption, displayTime, style);
    if (!notice->Create(IDD_POPMSG, nullptr)) {
        delete notice;
        return 0;
    }
    // The id is used up only after the window exists, so a failed creation leaves no gap.
    m_lastId = notice->m_id;
    m_list.push_back(notice);
    return notice->m_id;
}

int CPopMsgList::Remove(int id) {
    CAutoLock lock(this);
    for (auto it = m_list.begin(); it != m_list.end(); ++it) {
        if ((*it)->m_id != id) continue;
        CDlgPopMsg* notice = *it;
        m_list.erase(it);
        delete notice;
        return 1;
    }
    return 0;
}

int CPopMsgList::Count() {
    CAutoLock lock(this);
    return static_cast<int>(m_list.size());
}

// The pointer stays owned by the list and is valid only until Remove deletes that notice.
CDlgPopMsg* CPopMsgList::Find(int id) {
    CAutoLock lock(this);
    for (CDlgPopMsg* notice : m_list)
        if (notice->m_id == id) return notice;
    return nullptr;
}
