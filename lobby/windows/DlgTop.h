// CDlgTop: the main window's top bar (template 129): the logo, the
// service's web buttons and the close button. The buttons that open a page
// in the lobby share one page of the middle pane, which shows the last
// chosen address under its title.
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"
#include "PngButton1.h"

class CDlgMid;

class CDlgTop : public CDialog {
public:
    static const int kButtonCount = 9;

    CDlgTop();
    ~CDlgTop() override;

    // The middle pane that holds the bar's page.
    void SetMid(CDlgMid* mid) { m_mid = mid; }
    // Opens address in the page whose tab id is in tabId (made anew, with
    // its id stored there, when that page is gone). 1 when a page was made.
    int OpenPage(int& tabId, const char* address, const char* title);
    int GetPageId() const { return m_pageId; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CDlgMid* m_mid = nullptr;
    CString m_lastAddress;
    int m_pageId = -1;
    CPngButton1 m_buttons[kButtonCount];
    CBackBuffer m_back;
};
