// CDlgWeb: a plain embedded web page (template 143), a child of the login
// window's top window, navigated by its owner.
//
// Threads: the user-interface thread.
#pragma once

#include "Dialog.h"

class CDlgWeb : public CDialog {
public:
    explicit CDlgWeb(CWnd* parent = nullptr);
    ~CDlgWeb() override;

    void Navigate(const char* address);
    CString GetLocationURL() const { return m_address; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CString m_address;
};
