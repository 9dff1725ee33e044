// CWnd: a C++ object bound to a window.
//
// How a window class declares its messages: see MessageMap.h. In short, the
// class writes DECLARE_MESSAGE_MAP() in its body and a BEGIN_MESSAGE_MAP /
// ON_xxx entries / END_MESSAGE_MAP table beside its code; each entry names a
// handler, and the framework's one window procedure finds the handler in the
// table.
//
// Binding. Every window the framework knows passes through one window
// procedure. The object is stored on the window (a window property) at the
// moment of creation, before the window's first message: Create/CreateEx and
// CDialog creation install a creation hook for the call, and the hook binds
// the object and subclasses the window. The hook binds only the window the
// call makes (same class, parent or owner, menu or id and creation
// parameter; for a dialog, the dialog's own window): windows made while it
// waits (input method windows, a helper made by another hook or another
// window's handler) are left alone. SubclassWindow binds an existing window
// (the controls of a dialog, through DDX_Control). Either way
// PreSubclassWindow runs first, with m_hWnd set, before any message of the
// window reaches the map (for a created window: before WM_NCCREATE and
// WM_CREATE), so a control sets itself up there however it came. The
// binding is cleared before the window goes (after WM_NCDESTROY) and when
// the object goes first, so no message ever reaches a destroyed object.
//
// Ownership. A CWnd owns the window it created (Create, CreateEx, and
// CDialog's DoModal and Create): destroying the object destroys the window.
// A window bound by SubclassWindow or Attach is borrowed: when the object
// goes first it unhooks itself and leaves the window to its parent.
// FromHandle gives a temporary object for a window no object is bound to;
// temporaries are freed when the thread's outermost message loop is idle, so
// never keep one.
//
// Handlers. A handler in the map handles its message; to let the previous
// window procedure (the control's own, or the system default) do its part
// too, a handler calls the base class's handler of the same name, which runs
// Default() on the message being handled (the thread's current message, see
// CurrentMessage.h; code that forwards a message of its own making to an
// object sets it with loom::CurrentMessageScope). In a reflected handler (a
// control handling, through OnChildNotify, the notification it sent to its
// parent) the message being handled is the reflected one: Default() runs the
// control's previous procedure with kReflectBase + the notification's
// message and the same wParam and lParam. The system's controls answer 0 to
// those, so for them Default() there does nothing and returns 0; it never
// runs the parent's default for the notification.
//
// Exceptions. An exception that escapes a handler is not unwound into the
// system's code: the window procedure stops it and hands it to the process's
// unhandled-exception filter (SetUnhandledExceptionFilter) as an exception
// with the code loom::kEscapedException, as a crash in the handler would be,
// then ends the process with that code. The virtual hooks OnCommand,
// OnNotify, OnChildNotify and PreTranslateMessage return whether they
// handled (or, for PreTranslateMessage, consumed) the message.
//
// Threads: a window and its object belong to the thread that created the
// window; every member below must be called on that thread, except
// PostMessage, which any thread may call.
#pragma once

#include "CString.h"
#include "CurrentMessage.h"
#include "Gdi.h"
#include "Geometry.h"
#include "LoomframeApi.h"
#include "MessageMap.h"

#include <windows.h>

class CWinApp;

namespace loom {
// The exception code under which an exception escaping a message handler
// reaches the unhandled-exception filter, and the process's exit code then.
constexpr DWORD kEscapedException = 0xE04C4D46;

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) noexcept;
struct WndAccess;
// Runs PreTranslateMessage of the objects of msg's window and its parents
// (up to the top-level window); TRUE when one consumed the message.
LOOMFRAME_API BOOL PreTranslateChain(MSG* msg);
} // namespace loom

class LOOMFRAME_API CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to hwnd, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // The object bound to hwnd, or a temporary borrowing one (null for null).
    static CWnd* FromHandle(HWND hwnd);

    // ---- creation and binding ----------------------------------------------
    // className null: the framework's own class ("LoomframeWnd"). Returns
    // FALSE when the window could not be created.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    // Binds an existing window (borrowed) and routes its messages through
    // this object's map; its own procedure stays behind Default().
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // Binds without routing messages (FromHandlePermanent finds it).
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // ---- messages ----------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Called by the message loops for every message to this window or its
    // children before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // ---- geometry and state ------------------------------------------------
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    // Centres over the owner (or alternateOwner), or over the work area when
    // there is no visible owner.
    void CenterWindow(CWnd* alternateOwner = nullptr);

    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();

    // The system owns the region afterwards (pass CRgn::Detach()).
    int SetWindowRgn(HRGN region, BOOL redraw);
    // Copies the window region into region (which must exist).
    int GetWindowRgn(HRGN region) const;

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // ---- the window procedure ----------------------------------------------
    // Runs the map (OnWndMsg), else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's previous procedure (the control's own or the dialog
    // manager's), else the system default.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc on the message being handled (the thread's current
    // message, when it is this window's); 0 otherwise.
    LRESULT Default();

protected:
    // The map dispatch with the framework's routing of commands,
    // notifications and reflected child messages; true when handled.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND: offered to the sending control's object (reflection), then
    // to this map.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: likewise.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification this control sent to its parent, offered back to it;
    // the default looks for reflected entries in the map.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Called when a window is bound, by SubclassWindow or by the creation
    // hook (then before WM_NCCREATE), with m_hWnd set and before the window's
    // messages reach the map.
    virtual void PreSubclassWindow();
    // After the window's last message; a self-deleting window deletes itself
    // here. The object is no longer bound.
    virtual void PostNcDestroy();

    // Default handlers: each runs Default() and returns its result.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnMouseHover(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcLButtonDown(UINT hitTest, CPoint point);
    void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    void OnNcMouseMove(UINT hitTest, CPoint point);
    void OnNcPaint();
    BOOL OnNcActivate(BOOL active);
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);

    // Binding used by the creation hook and SubclassWindow.
    void BindWindow(HWND hwnd, bool owns, bool route);
    // PreSubclassWindow, then a routed binding.
    void PrepareAndBind(HWND hwnd, bool owns);
    void UnbindWindow();

    DECLARE_MESSAGE_MAP()

private:
    friend LRESULT CALLBACK loom::FrameWindowProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    friend LRESULT CALLBACK loom::CreationHookProc(int, WPARAM, LPARAM) noexcept;
    friend struct loom::WndAccess;
    bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_superProc = nullptr; // previous procedure of a routed window
    bool m_ownsWindow = false;
    bool m_routed = false;       // FrameWindowProc was installed for this object
    CWinApp* m_module = nullptr; // module state the window was created in
};

namespace loom {

// Takes one message off the thread's queue if there is one, pre-translates
// and dispatches it. Returns false when there was none. WM_QUIT is returned
// in msg and not dispatched.
LOOMFRAME_API bool PumpOneMessage(MSG& msg);

// Called by the message loops when the queue is empty: frees the thread's
// temporary window objects when no handler is running on this thread.
LOOMFRAME_API void OnThreadIdle();

// The framework's own window class, registered on first use.
LOOMFRAME_API const char* FrameWindowClass();

} // namespace loom
