// CPopMsgList: the open pop-up notices in the order they were made. Each new
// notice gets the next id (from 1) and stands directly above the newest one;
// the first stands 5 pixels from the right and bottom of the work area.
//
// Threads: the user-interface thread; every operation takes the list's lock.
#pragma once

#include "CirSecLock.h"

#include <windows.h>

#include <vector>

class CDlgPopMsg;

class CPopMsgList : public CCirSecLock {
public:
    CPopMsgList() = default;
    ~CPopMsgList() override;

    // Creates and shows a notice; its id, or 0 when none could be made.
    int Add(const char* text, const char* caption, int displayTime, HWND owner, int style);
    // Deletes the notice with that id: 1 when found, else 0.
    int Remove(int id);
    void GetStackMargins(int& right, int& bottom);

    int Count();
    CDlgPopMsg* Find(int id);

private:
    std::vector<CDlgPopMsg*> m_list;
    int m_lastId = 0;
};
