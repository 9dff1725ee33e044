// CBrowser: the pop-up browser window (template 135 "浏览", opening the
// empty white page of resource 103), modeless; it deletes itself when its
// window is destroyed. Closing it navigates to "about:blank" first.
//
// Threads: the user-interface thread.
#pragma once

#include "DHtmlDialog.h"

class CBrowser : public CDHtmlDialog {
public:
    // DOCHOSTUIFLAG_FLAT_SCROLLBAR | DOCHOSTUIFLAG_NO3DBORDER
    static const DWORD kHostFlags = 132;

    explicit CBrowser(CWnd* parent = nullptr);
    ~CBrowser() override;

    // FALSE when the window or its browser cannot be made; the object then
    // stays the caller's.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr) override;

    int m_closed = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool m_ownsSelf = false;
};
