// CBrowser: the pop-up browser window (template 135 "浏览"), modeless; it
// deletes itself when its window is destroyed. Closing it navigates to
// "about:blank" first.
//
// Threads: the user-interface thread.
#pragma once

#include "Dialog.h"

class CBrowser : public CDialog {
public:
    explicit CBrowser(CWnd* parent = nullptr);
    ~CBrowser() override;

    void Navigate(const char* address);
    CString GetLocationURL() const { return m_address; }
    int m_closed = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CString m_address;
};
