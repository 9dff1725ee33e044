// CDialog: a window made from a dialog template (a windres-compiled DIALOG
// or DIALOGEX resource of the current module, see WinApp.h for module
// state).
//
// Modal: DoModal disables the owner, creates the dialog, shows it and runs
// the dialog's own message loop until EndDialog; then it re-enables the
// owner, destroys the window and returns the result (-1 when the template is
// missing or the window cannot be created). The loop serves every window of
// the thread: timers of other windows keep firing, and a handler may open
// another modal dialog, whose loop runs nested inside this one. A dialog
// ended while a nested loop runs is hidden at once; its DoModal returns when
// control comes back to its own loop. WM_QUIT ends the loop (result IDCANCEL
// unless the dialog had ended already) and is posted again for the loops
// further out.
//
// The owner of a modal dialog is the top-level window of the parent given
// (a child control given as parent stands for its whole window), else the
// thread's active window, else the program's main window when it belongs to
// this thread, else none. The owner is disabled while the dialog runs. A dialog that did not move
// while it was being initialised is centred over its owner (over the work area without one).
//
// Keys: the loop offers each message to PreTranslateMessage along the
// window's parent chain; CDialog's own turns Escape into the cancel command
// (WM_COMMAND IDCANCEL, whatever the state of a Cancel control) and hands
// other input to the dialog manager (Tab, Enter, arrow keys). WM_CLOSE is
// the cancel command too. IDOK and IDCANCEL commands call OnOK and OnCancel.
//
// EndDialog: the first call decides the result; later calls (a countdown
// still ticking, the dialog manager's Enter after a handler already ended
// the dialog) change nothing.
//
// Modeless: Create makes the window and returns; the window is shown when the
// template says WS_VISIBLE. End it with DestroyWindow; EndDialog only hides
// a modeless dialog. The object owns its window either way.
//
// Data exchange: OnInitDialog runs UpdateData(FALSE), which calls
// DoDataExchange; DDX_Control binds a control of the template to a member
// object by subclassing. Binding again an already bound member is harmless.
//
// Threads: all members on the thread that runs the dialog.
#pragma once

#include "DataExchange.h"
#include "LoomframeApi.h"
#include "Wnd.h"

class LOOMFRAME_API CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless creation; templateId 0 uses the constructor's.
    virtual BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    void EndDialog(int result);
    // Whether EndDialog was called (modal dialogs).
    bool IsEnded() const { return m_ended; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void GotoDlgCtrl(CWnd* control);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // A modal dialog whose window is destroyed by someone else ends with
    // IDCANCEL. Modeless dialogs that delete themselves override this.
    void PostNcDestroy() override;

    void OnClose();

    UINT m_nIDHelp = 0;
    UINT m_templateId;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    using CWnd::Create;
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    BOOL CreateFromTemplate(UINT templateId, HWND owner);
    void RunModalLoop();

    bool m_modal = false;
    bool m_ended = false;
    INT_PTR m_result = -1;
};
