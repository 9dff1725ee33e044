// CDlgOrderWeb: a web page of the middle pane (template 151): a 22-pixel
// navigation bar (back, forward, refresh, stop, close) over a CMyHtmlView,
// made on the first navigation. Page events from the view become commands
// of the main window (message 6579).
//
// Threads: the user-interface thread.
#pragma once

#include "BackBuffer.h"
#include "Dialog.h"
#include "MyHtmlView.h"
#include "PngButton1.h"

class CDlgOrderWeb : public CDialog {
public:
    static const int kBarHeight = 22;
    static const UINT kViewId = 10299;

    explicit CDlgOrderWeb(CWnd* parent = nullptr);
    ~CDlgOrderWeb() override;

    // postLength 0 with postData: the length of the zero-terminated text.
    void Navigate(const char* address, DWORD flags = 0, const char* targetFrame = nullptr,
                  const char* headers = nullptr, const void* postData = nullptr,
                  DWORD postLength = 0);
    void GetLocationURL(CString& address) const;
    void SkipNextNavigation(int flag);

    CMyHtmlView& View() { return m_view; }

    int m_tabId = -1;
    int m_showClose = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnPageMessage(WPARAM wParam, LPARAM lParam);
    void OnBack();
    void OnForward();
    void OnRefresh();
    void OnStop();
    void OnClosePage();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* MainWindow();

    int m_initialised = 0;
    CMyHtmlView m_view;
    CPngButton1 m_buttons[5];
    CBackBuffer m_back;
};
