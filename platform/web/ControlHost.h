// Hosting of controls driven through dispatch members (the Flash stand-in):
// creation by class id, calls by dispatch id, and events in the parent's
// message map.
//
//   // the wrapper, a CWnd:
//   BOOL CMyPlayer::Create(..., CWnd* parent, UINT id) {
//       return loom::web::CreateControl(*this, kClsid, name, style, rect, parent, id);
//   }
//   void CMyPlayer::SetMovie(const char* path) {
//       loom::web::InvokeHelper(*this, 0x66, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
//                               VTS_BSTR, path);
//   }
//
//   // the parent's message map, for event 0x96 of control 1054 with two
//   // string arguments (handler: void OnCommand(const char*, const char*)):
//   ON_EVENT(CMyTable, 1054, 0x96, &CMyTable::OnCommand, VTS_BSTR VTS_BSTR)
//
// A failed call throws COleDispatchException.
#pragma once

#include "LoomwebApi.h"
#include "MessageMap.h"
#include "StandinControls.h"
#include "Wnd.h"

#include <windows.h>
#include <oaidl.h>

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

// Argument kinds of InvokeHelper, concatenated into one text.
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_BOOL "\x0B"

// An automation call that failed.
class LOOMWEB_API COleDispatchException : public std::exception {
public:
    COleDispatchException(HRESULT error, const char* description)
        : m_scError(error), m_strDescription(description ? description : "") {}
    const char* what() const noexcept override { return m_strDescription.c_str(); }

    HRESULT m_scError;
    std::string m_strDescription;
};

namespace loom::web {

// Creates the control of clsid as a child window of parent and binds it to
// wnd (borrowed, as SubclassWindow binds). FALSE when the control's DLL or
// the control is missing.
LOOMWEB_API BOOL CreateControl(CWnd& wnd, REFCLSID clsid, const char* windowName, DWORD style,
                               const RECT& rect, CWnd* parent, UINT id);

// Calls member id of wnd's control. flags: DISPATCH_METHOD,
// DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT. The result of kind vtRet
// (VT_EMPTY: none; VT_BSTR: CString*; VT_BOOL: BOOL*; VT_I4: long*) is
// stored at result. paramInfo lists the arguments that follow (VTS_BSTR:
// const char*; VTS_BOOL: BOOL; VTS_I4: long).
LOOMWEB_API void InvokeHelper(CWnd& wnd, DISPID id, WORD flags, VARTYPE vtRet, void* result,
                              const char* paramInfo, ...);

template <auto F, class C, class... A, size_t... I>
void CallWithArgs(void (C::*)(A...), CCmdTarget* t, const char* const* args,
                  std::index_sequence<I...>) {
    (static_cast<C*>(t)->*F)(args[I]...);
}

// Calls handler F with the event's string arguments when the event is
// dispatch id Id and carries as many arguments as the handler takes.
template <auto F, LONG Id, class C, class... A>
bool CallEvent(void (C::*handler)(A...), CCmdTarget* t, const ControlEvent* event) {
    static_assert((std::is_same_v<A, const char*> && ...),
                  "event handlers take const char* arguments");
    if (event->dispid != Id || event->count != sizeof...(A)) return false;
    CallWithArgs<F>(handler, t, event->args, std::index_sequence_for<A...>{});
    return true;
}

template <auto F, LONG Id> bool EventThunk(CCmdTarget* t, loom::MsgContext& m) {
    m.result = 0;
    return CallEvent<F, Id>(F, t, reinterpret_cast<const ControlEvent*>(m.lParam));
}

} // namespace loom::web

// clang-format off
#define ON_EVENT(theClass, id, dispid, memberFn, vtsParams)                                        \
    {WM_NOTIFY, ::loom::web::kControlEventCode, (id), (id),                                       \
     &::loom::web::EventThunk<memberFn, (dispid)>},
// clang-format on
