// Message maps: how a window class says which messages it handles.
//
// A window class declares its messages in two places:
//
//   // In the class (header):
//   class CMyBox : public CDialog {
//   protected:
//       void OnPaint();                   // handler names and signatures below
//       void OnTimer(UINT_PTR id);
//       void OnYes();
//       DECLARE_MESSAGE_MAP()
//   };
//
//   // Beside the class's code (.cpp):
//   // clang-format off
//   BEGIN_MESSAGE_MAP(CMyBox, CDialog)
//       ON_WM_PAINT()
//       ON_WM_TIMER()
//       ON_BN_CLICKED(6, &CMyBox::OnYes)
//   END_MESSAGE_MAP()
//   // clang-format on             (keeps the table's indentation)
//
// The map is a static table of entries; each entry holds a small function
// (a "thunk") generated from the handler's member pointer, which unpacks
// wParam/lParam and calls the handler. A handler whose signature does not fit
// its entry fails to compile. Handlers may be protected or private.
//
// Dispatch walks the class's table, then its base's, up to CCmdTarget; the
// first matching entry handles the message. A handler that wants the default
// behaviour as well calls the base class's handler of the same name (CWnd's
// versions call Default(), which runs the window's previous procedure with the
// current message). A message no entry matches goes to DefWindowProc.
//
// Entries by kind:
//   window messages  ON_WM_xxx()                match the message
//   user messages    ON_MESSAGE(msg, f)         LRESULT f(WPARAM, LPARAM)
//   commands         ON_COMMAND(id, f)          WM_COMMAND code 0 (menus,
//                    ON_BN_CLICKED(id, f)       accelerators, button clicks)
//                    ON_CONTROL(code, id, f)    void f()
//                    ON_COMMAND_RANGE(a, b, f)  void f(UINT id)
//   notifications    ON_NOTIFY(code, id, f)     void f(NMHDR*, LRESULT*)
//   reflected        ON_CONTROL_REFLECT(code, f), ON_NOTIFY_REFLECT(code, f):
//                    a control handles the notification it sent to its parent
//                    (the parent offers WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
//                    WM_CTLCOLOR* and scroll messages to the child's object
//                    first, see CWnd::OnChildNotify).
//
// To add a message family: write its thunk below (unpack, call, set result)
// and its ON_ macro; give CWnd a default handler of the same name that calls
// Default().
#pragma once

#include "Gdi.h"
#include "Object.h"
#include "Geometry.h"
#include "LoomframeApi.h"

#include <windows.h>

#include <type_traits>

class CCmdTarget;
class CWnd;

namespace loom {

// A reflected message is offered to the child control that sent it under
// this base plus the original message number.
constexpr UINT kReflectBase = 0xBC00;

struct MsgContext {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Returns true when the message was handled (result set).
using MsgThunk = bool (*)(CCmdTarget* target, MsgContext& m);

struct MessageEntry {
    UINT message; // 0 ends a table
    UINT code;    // notification code of command, notify and reflected entries
    UINT idFirst; // control id range of command and notify entries
    UINT idLast;
    MsgThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root
    const MessageEntry* entries;
};

template <class F> struct MemberClass;
template <class C, class R, class... A> struct MemberClass<R (C::*)(A...)> { using type = C; };

template <auto F> using ClassOf = typename MemberClass<decltype(F)>::type;

// Checks a handler's signature: decltype(F) must be R (C::*)(A...).
template <auto F, class R, class... A>
constexpr bool kSignature = std::is_same_v<decltype(F), R (ClassOf<F>::*)(A...)>;

template <auto F> ClassOf<F>* Target(CCmdTarget* t) {
    return static_cast<ClassOf<F>*>(t);
}

// The window object of a handle, permanent or temporary (CWnd::FromHandle).
LOOMFRAME_API CWnd* TempWnd(HWND hwnd);

// Signed coordinates packed into an lParam.
inline CPoint PointFromLParam(LPARAM lp) {
    return CPoint(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
}

} // namespace loom

// ---- declaring and defining a map -------------------------------------------

// clang-format off

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const ::loom::MessageMap* GetThisMessageMap();                                          \
    const ::loom::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const ::loom::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }      \
    const ::loom::MessageMap* theClass::GetThisMessageMap() {                                      \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const ::loom::MessageEntry entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {0, 0, 0, 0, nullptr}};                                                                        \
    static const ::loom::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};             \
    (void)sizeof(ThisClass);                                                                       \
    return &map;                                                                                   \
    }

// clang-format on

// ---- thunks ---------------------------------------------------------------

namespace loom::thunk {

template <auto F> bool Void(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void>, "handler must be void f()");
    (Target<F>(t)->*F)();
    m.result = 0;
    return true;
}

template <auto F> bool Message(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, LRESULT, WPARAM, LPARAM>,
                  "handler must be LRESULT f(WPARAM, LPARAM)");
    m.result = (Target<F>(t)->*F)(m.wParam, m.lParam);
    return true;
}

template <auto F> bool CommandRange(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT>, "handler must be void f(UINT id)");
    (Target<F>(t)->*F)(LOWORD(m.wParam));
    m.result = 0;
    return true;
}

template <auto F> bool Notify(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, NMHDR*, LRESULT*>,
                  "handler must be void f(NMHDR*, LRESULT*)");
    m.result = 0;
    (Target<F>(t)->*F)(reinterpret_cast<NMHDR*>(m.lParam), &m.result);
    return true;
}

template <auto F> bool Create(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, int, LPCREATESTRUCT>,
                  "handler must be int OnCreate(LPCREATESTRUCT)");
    m.result = (Target<F>(t)->*F)(reinterpret_cast<LPCREATESTRUCT>(m.lParam));
    return true;
}

template <auto F> bool EraseBkgnd(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, BOOL, CDC*>, "handler must be BOOL OnEraseBkgnd(CDC*)");
    CDC dc(reinterpret_cast<HDC>(m.wParam)); // borrowed for the call
    m.result = (Target<F>(t)->*F)(&dc);
    return true;
}

template <auto F> bool Timer(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT_PTR>, "handler must be void OnTimer(UINT_PTR)");
    (Target<F>(t)->*F)(static_cast<UINT_PTR>(m.wParam));
    m.result = 0;
    return true;
}

template <auto F> bool Size(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT, int, int>,
                  "handler must be void OnSize(UINT, int, int)");
    (Target<F>(t)->*F)(static_cast<UINT>(m.wParam), static_cast<short>(LOWORD(m.lParam)),
                       static_cast<short>(HIWORD(m.lParam)));
    m.result = 0;
    return true;
}

// Mouse button and move messages: client coordinates in lParam.
template <auto F> bool Mouse(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT, CPoint>, "handler must be void f(UINT flags, CPoint)");
    (Target<F>(t)->*F)(static_cast<UINT>(m.wParam), PointFromLParam(m.lParam));
    m.result = 0;
    return true;
}

template <auto F> bool SetCursor(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, BOOL, CWnd*, UINT, UINT>,
                  "handler must be BOOL OnSetCursor(CWnd*, UINT hitTest, UINT message)");
    m.result = (Target<F>(t)->*F)(TempWnd(reinterpret_cast<HWND>(m.wParam)), LOWORD(m.lParam),
                                  HIWORD(m.lParam));
    return true;
}

// Non-client messages: screen coordinates in lParam.
template <auto F> bool NcHitTest(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, LRESULT, CPoint>, "handler must be LRESULT OnNcHitTest(CPoint)");
    m.result = (Target<F>(t)->*F)(PointFromLParam(m.lParam));
    return true;
}

template <auto F> bool NcMouse(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT, CPoint>,
                  "handler must be void f(UINT hitTest, CPoint)");
    (Target<F>(t)->*F)(static_cast<UINT>(m.wParam), PointFromLParam(m.lParam));
    m.result = 0;
    return true;
}

template <auto F> bool NcActivate(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, BOOL, BOOL>, "handler must be BOOL OnNcActivate(BOOL)");
    m.result = (Target<F>(t)->*F)(static_cast<BOOL>(m.wParam));
    return true;
}

template <auto F> bool NcCalcSize(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, BOOL, NCCALCSIZE_PARAMS*>,
                  "handler must be void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)");
    (Target<F>(t)->*F)(static_cast<BOOL>(m.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(m.lParam));
    m.result = 0;
    return true;
}

template <auto F> bool Key(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, UINT, UINT, UINT>,
                  "handler must be void f(UINT key, UINT repeat, UINT flags)");
    (Target<F>(t)->*F)(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam));
    m.result = 0;
    return true;
}

template <auto F> bool Focus(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, CWnd*>, "handler must be void f(CWnd* other)");
    (Target<F>(t)->*F)(TempWnd(reinterpret_cast<HWND>(m.wParam)));
    m.result = 0;
    return true;
}

template <auto F> bool CopyData(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, BOOL, CWnd*, COPYDATASTRUCT*>,
                  "handler must be BOOL OnCopyData(CWnd*, COPYDATASTRUCT*)");
    m.result = (Target<F>(t)->*F)(TempWnd(reinterpret_cast<HWND>(m.wParam)),
                                  reinterpret_cast<COPYDATASTRUCT*>(m.lParam));
    return true;
}

template <auto F> bool CtlColor(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, HBRUSH, CDC*, CWnd*, UINT>,
                  "handler must be HBRUSH OnCtlColor(CDC*, CWnd*, UINT ctlType)");
    CDC dc(reinterpret_cast<HDC>(m.wParam));   // borrowed for the call
    UINT type = m.message - WM_CTLCOLORMSGBOX; // CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC
    m.result = reinterpret_cast<LRESULT>(
        (Target<F>(t)->*F)(&dc, TempWnd(reinterpret_cast<HWND>(m.lParam)), type));
    return true;
}

template <auto F> bool DrawItem(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, void, int, LPDRAWITEMSTRUCT>,
                  "handler must be void OnDrawItem(int id, LPDRAWITEMSTRUCT)");
    (Target<F>(t)->*F)(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam));
    m.result = TRUE;
    return true;
}

// A reflected WM_CTLCOLOR*: the control picks its own colours. A null
// brush leaves the message to the parent.
template <auto F> bool CtlColorReflect(CCmdTarget* t, MsgContext& m) {
    static_assert(kSignature<F, HBRUSH, CDC*, UINT>,
                  "handler must be HBRUSH CtlColor(CDC*, UINT ctlType)");
    CDC dc(reinterpret_cast<HDC>(m.wParam)); // borrowed for the call
    const UINT type = m.message - kReflectBase - WM_CTLCOLORMSGBOX;
    HBRUSH brush = (Target<F>(t)->*F)(&dc, type);
    m.result = reinterpret_cast<LRESULT>(brush);
    return brush != nullptr;
}

} // namespace loom::thunk

// ---- entry macros ---------------------------------------------------------

// clang-format off

#define LOOM_ENTRY(msg, kind, name) {msg, 0, 0, 0, &::loom::thunk::kind<&ThisClass::name>},

#define ON_WM_CREATE() LOOM_ENTRY(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() LOOM_ENTRY(WM_DESTROY, Void, OnDestroy)
#define ON_WM_CLOSE() LOOM_ENTRY(WM_CLOSE, Void, OnClose)
#define ON_WM_PAINT() LOOM_ENTRY(WM_PAINT, Void, OnPaint)
#define ON_WM_ERASEBKGND() LOOM_ENTRY(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_TIMER() LOOM_ENTRY(WM_TIMER, Timer, OnTimer)
#define ON_WM_SIZE() LOOM_ENTRY(WM_SIZE, Size, OnSize)
#define ON_WM_MOUSEMOVE() LOOM_ENTRY(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() LOOM_ENTRY(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() LOOM_ENTRY(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() LOOM_ENTRY(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() LOOM_ENTRY(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() LOOM_ENTRY(WM_RBUTTONUP, Mouse, OnRButtonUp)
#define ON_WM_MOUSELEAVE() LOOM_ENTRY(WM_MOUSELEAVE, Void, OnMouseLeave)
#define ON_WM_MOUSEHOVER() LOOM_ENTRY(WM_MOUSEHOVER, Mouse, OnMouseHover)
#define ON_WM_SETCURSOR() LOOM_ENTRY(WM_SETCURSOR, SetCursor, OnSetCursor)
#define ON_WM_NCHITTEST() LOOM_ENTRY(WM_NCHITTEST, NcHitTest, OnNcHitTest)
#define ON_WM_NCLBUTTONDOWN() LOOM_ENTRY(WM_NCLBUTTONDOWN, NcMouse, OnNcLButtonDown)
#define ON_WM_NCLBUTTONDBLCLK() LOOM_ENTRY(WM_NCLBUTTONDBLCLK, NcMouse, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() LOOM_ENTRY(WM_NCMOUSEMOVE, NcMouse, OnNcMouseMove)
#define ON_WM_NCPAINT() LOOM_ENTRY(WM_NCPAINT, Void, OnNcPaint)
#define ON_WM_NCACTIVATE() LOOM_ENTRY(WM_NCACTIVATE, NcActivate, OnNcActivate)
#define ON_WM_NCCALCSIZE() LOOM_ENTRY(WM_NCCALCSIZE, NcCalcSize, OnNcCalcSize)
#define ON_WM_KEYDOWN() LOOM_ENTRY(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() LOOM_ENTRY(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_CHAR() LOOM_ENTRY(WM_CHAR, Key, OnChar)
#define ON_WM_SETFOCUS() LOOM_ENTRY(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() LOOM_ENTRY(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_COPYDATA() LOOM_ENTRY(WM_COPYDATA, CopyData, OnCopyData)
#define ON_WM_DRAWITEM() LOOM_ENTRY(WM_DRAWITEM, DrawItem, OnDrawItem)
#define ON_WM_CTLCOLOR()                                                                           \
    LOOM_ENTRY(WM_CTLCOLORBTN, CtlColor, OnCtlColor)                                               \
    LOOM_ENTRY(WM_CTLCOLORDLG, CtlColor, OnCtlColor)                                               \
    LOOM_ENTRY(WM_CTLCOLOREDIT, CtlColor, OnCtlColor)                                              \
    LOOM_ENTRY(WM_CTLCOLORLISTBOX, CtlColor, OnCtlColor)                                           \
    LOOM_ENTRY(WM_CTLCOLORSCROLLBAR, CtlColor, OnCtlColor)                                         \
    LOOM_ENTRY(WM_CTLCOLORSTATIC, CtlColor, OnCtlColor)

#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    LOOM_ENTRY(::loom::kReflectBase + WM_CTLCOLORBTN, CtlColorReflect, CtlColor)                   \
    LOOM_ENTRY(::loom::kReflectBase + WM_CTLCOLOREDIT, CtlColorReflect, CtlColor)                  \
    LOOM_ENTRY(::loom::kReflectBase + WM_CTLCOLORLISTBOX, CtlColorReflect, CtlColor)               \
    LOOM_ENTRY(::loom::kReflectBase + WM_CTLCOLORSTATIC, CtlColorReflect, CtlColor)

#define ON_MESSAGE(msg, memberFn) {(msg), 0, 0, 0, &::loom::thunk::Message<memberFn>},

#define ON_CONTROL(code, id, memberFn)                                                            \
    {WM_COMMAND, (code), (id), (id), &::loom::thunk::Void<memberFn>},
#define ON_COMMAND(id, memberFn) ON_CONTROL(0, id, memberFn)
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFn)                                                \
    {WM_COMMAND, 0, (idFirst), (idLast), &::loom::thunk::CommandRange<memberFn>},
#define ON_NOTIFY(code, id, memberFn)                                                             \
    {WM_NOTIFY, static_cast<UINT>(code), (id), (id), &::loom::thunk::Notify<memberFn>},

#define ON_CONTROL_REFLECT(code, memberFn)                                                        \
    {::loom::kReflectBase + WM_COMMAND, (code), 0, 0xFFFF, &::loom::thunk::Void<memberFn>},
#define ON_NOTIFY_REFLECT(code, memberFn)                                                         \
    {::loom::kReflectBase + WM_NOTIFY, static_cast<UINT>(code), 0, 0xFFFFFFFF,                     \
     &::loom::thunk::Notify<memberFn>},

// clang-format on

#include "CmdTarget.h"
