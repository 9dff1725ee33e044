// CDlgAliLogin: the web login. A small borderless progress window that runs
// the lobby's start-up loaders, then logs in at once with the user name and
// credential a web page handed over, showing an animation and the login's
// status lines. Ends with IDOK when the login succeeds; after a failure only
// the cancel button remains.
//
// Boxes: a skin that does not load gives a plain system box; the loaders'
// error and the newer-version notice go through the modal box of the
// application (SetModalBox; a plain system box without one).
//
// Threads: the user-interface thread; the loaders and the login post to it.
#pragma once

#include "ClientDownloadOffer.h"
#include "LobbyLoading.h"
#include "Loomframe.h"
#include "MyBitmap.h"

namespace Gdiplus {
class Image;
}
class CNLogin;

class CDlgAliLogin : public CDialog {
public:
    enum { IDD = 153 };
    static const UINT_PTR kLoaderTimer = CLoadingBase::kTimerId;
    static const UINT_PTR kAnimationTimer = 2;
    static const UINT_PTR kLoginDelayTimer = 3;
    // Animation states: the two frames in turn, then stopped after a failure.
    enum { kFrameOne = 1, kFrameTwo = 2, kStopped = 3 };
    // The argument the updater is started with.
    static const char* const kUpdaterArgument;

    explicit CDlgAliLogin(CWnd* parent = nullptr);
    ~CDlgAliLogin() override;

    void SetParams(const char* userName, const char* credential, const char* skinFile,
                   const char* commandLine);
    // The folder of the updater and of its start (ends in a backslash); the
    // program file's folder unless set.
    void SetProgramFolder(const char* folder) { m_programFolder = folder; }
    static void SetModalBox(ModalBox box);

    BOOL OnInitDialog() override;

    int AnimationState() const { return m_animation; }
    const CString& StatusText() const { return m_status; }

protected:
    void OnLogin();
    void OnCancelButton();
    LRESULT OnLoadersDone(WPARAM ok, LPARAM text);
    LRESULT OnNewVersion(WPARAM, LPARAM);
    LRESULT OnStatusText(WPARAM, LPARAM text);
    LRESULT OnIgnored(WPARAM, LPARAM);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDownDrag(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);

    DECLARE_MESSAGE_MAP()

private:
    bool LoadSkin();
    void StartLogin();
    void PollLogin();
    void ResetAfterFailure();
    // Starts program (below the program folder) with the fixed argument.
    void StartUpdater(const char* program);
    int Box(const char* text, const char* caption);

    static ModalBox s_modalBox;

    int m_animation = kFrameOne;
    CString m_status;
    CString m_userName;
    CString m_credential;
    CString m_skinFile;
    CString m_commandLine;
    CString m_programFolder;
    CMyBitmap m_background;
    Gdiplus::Image* m_exitStrip = nullptr;
    Gdiplus::Image* m_frameOne = nullptr;
    Gdiplus::Image* m_frameTwo = nullptr;
    bool m_loadersDone = false;
    // A step failed: its box was shown and the loaders are left alone.
    bool m_loadersFailed = false;
    bool m_loginRunning = false;
    // The newer-version notice is handled once, polled or posted.
    bool m_versionHandled = false;
    CLoading m_loading;
    CNLogin* m_login;
    CBackBuffer m_back;
};
