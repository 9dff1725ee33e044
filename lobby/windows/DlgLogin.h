// CDlgLogin: the login window (template 133). While it is open it runs the
// start-up loaders (engine set-up, notice), shows the notice, takes the user
// name and pass phrase, stores the name and the credential digest in the
// lobby store, records the chosen server line in "config.ini" and drives the
// login worker until it succeeds (IDOK), the player exits, or a newer client
// version sends the player to the updater (IDCANCEL).
//
// Threads: the user-interface thread; the loaders and the login worker reach
// it through posted messages and their polled state.
#pragma once

#include "Brush.h"
#include "Dialog.h"
#include "DlgLoginTop.h"
#include "HyperLink.h"
#include "LobbyLoading.h"
#include "PngButton1.h"

class CNLogin;

class CDlgLogin : public CDialog {
public:
    CDlgLogin();
    ~CDlgLogin() override;

    int GetSlideState() const { return m_slideState; }
    CNLogin* GetLoginWorker() const { return m_login; }

    // The status line's timer.
    static const UINT_PTR kStatusTimer = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnLoadersDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnNewVersion(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticeForward(WPARAM wParam, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSlide(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void OnLogin();
    void StartLogin();
    void PollLogin();
    void ResetForRetry();
    // 1 when the notice allows the login to go on.
    int ShowNotice(const char* text);
    void SetStatus(const CString& text);
    // Puts the top window back over this one when it is not.
    void KeepTopAbove();
    // Ends the dialog once for the newer-version paths.
    bool m_updaterHandled = false;

    CDlgLoginTop m_top;
    CLoading m_loading;
    CNLogin* m_login;
    bool m_loadersDone = false;
    // A step failed: its box was shown and the loaders are left alone.
    bool m_loadersFailed = false;
    bool m_loginRunning = false;
    int m_statusShownOnce = 0;
    int m_dots = 0;
    int m_slideState = 0;
    CBrush m_editBrush;
    CString m_status;
    CPngButton1 m_start, m_exit;
    CHyperLink m_register, m_findPass;
};
