// CDlgLoginTop: the window above the login window (template 154): the "top"
// background, the embedded login page, the version text and three buttons
// (slide the login window out, the Alipay login through the browser,
// close). Moving it makes the login window follow (4124, wParam 0).
//
// Threads: the user-interface thread.
#pragma once

#include "Dialog.h"
#include "DlgWeb.h"
#include "PngButton1.h"

// Message 4124 to the login window: wParam 0 with a heap TopPosition (the
// top window moved there; the receiver deletes it), wParam 1 start a slide.
const UINT WM_LOGIN_SLIDE = 4124;
// Message 7154: a notice text (wParam 0, lParam a heap CString).
const UINT WM_LOGIN_NOTICE = 7154;

struct TopPosition {
    int x;
    int y;
};

class CDlgLoginTop : public CDialog {
public:
    explicit CDlgLoginTop(CWnd* parent = nullptr);
    ~CDlgLoginTop() override;

    int m_follow = 0;
    int m_slideState = 0;
    CDlgWeb m_web;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnVeskLogin();
    void OnAliLogin();
    void OnCloseButton();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoveMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CPngButton1 m_vesk, m_ali, m_close;
};
