// CDlgAdvWeb: the advertisement window (template 155, "消息" with an OK
// button), shown modally a few seconds after the main window opens. It is
// given the advertisement's address, size and close time and shows its
// box.
//
// Threads: the user-interface thread.
#pragma once

#include "Button.h"
#include "Dialog.h"
#include "MyHtmlView.h"

class CDlgAdvWeb : public CDialog {
public:
    explicit CDlgAdvWeb(CWnd* parent = nullptr);
    ~CDlgAdvWeb() override;

    void SetParams(const char* address, int width, int height, int closeTime);

    CString m_address;
    int m_width = 400;
    int m_height = 400;
    int m_closeTime = 10;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CMyHtmlView m_view;
    CButton m_ok;
};
