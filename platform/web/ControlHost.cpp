/*
 * Places a control made by another DLL under a CWnd and calls it through IDispatch. CreateControl
 * has to succeed first; InvokeHelper then finds the control's dispatch pointer as a property of
 * the window, packs the arguments into VARIANTs and converts the answer to the type the caller
 * asked for. CreateControl reports failure by returning FALSE, InvokeHelper by throwing
 * COleDispatchException.
 */
#include "ControlHost.h"

#include "CString.h"
#include "StandinLoader.h"

#include <oleauto.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace loom::web {

namespace {

BSTR ToBstr(const char* text) {
    // The count includes the terminator: three ASCII letters give 4, and the BSTR gets length 3.
    // Null and empty text both take 1 and become an empty BSTR.
    int n = text && *text ? ::MultiByteToWideChar(kNarrowCodePage, 0, text, -1, nullptr, 0) : 1;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    if (n > 1) ::MultiByteToWideChar(kNarrowCodePage, 0, text, -1, &wide[0], n);
    return ::SysAllocStringLen(wide.data(), static_cast<UINT>(n - 1));
}

CString FromBstr(BSTR text) {
    UINT length = ::SysStringLen(text);
    if (!length) return CString();
    int n = ::WideCharToMultiByte(kNarrowCodePage, 0, text, static_cast<int>(length), nullptr, 0,
                                  nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(kNarrowCodePage, 0, text, static_cast<int>(length), &narrow[0], n,
                          nullptr, nullptr);
    return CString(narrow.c_str());
}

[[noreturn]] void Fail(HRESULT hr, const char* what) {
    throw COleDispatchException(hr, what);
}

} // namespace

BOOL CreateControl(CWnd& wnd, REFCLSID clsid, const char* windowName, DWORD style, const RECT& rect,
                   CWnd* parent, UINT id) {
    if (wnd.GetSafeHwnd() || !parent || !parent->GetSafeHwnd()) return FALSE;
    auto create = reinterpret_cast<CreateControlFn>(StandinExport(kFlashDll, kCreateControlExport));
    if (!create) return FALSE;
    HWND hwnd = create(&clsid, parent->GetSafeHwnd(), windowName, style, &rect, id);
    if (!hwnd) return FALSE;
    // A control that cannot be attached would have no owner on this side, so its window is
    // destroyed again.
    if (!wnd.SubclassWindow(hwnd)) {
        ::DestroyWindow(hwnd);
        return FALSE;
    }
    return TRUE;
}

// Each byte of paramInfo is the VARTYPE of one following argument, so the two must agree in number
// and order. For VT_BSTR, VT_I4 the string lands in args[1] and the number in args[0].
void InvokeHelper(CWnd& wnd, DISPID id, WORD flags, VARTYPE vtRet, void* result,
                  const char* paramInfo, ...) {
    HWND hwnd = wnd.GetSafeHwnd();
    auto* dispatch = hwnd ? static_cast<IDispatch*>(::GetPropA(hwnd, kDispatchProperty)) : nullptr;
    if (!dispatch) Fail(E_UNEXPECTED, "no control");

    std::string kinds = paramInfo ? paramInfo : "";
    std::vector<VARIANT> args(kinds.size());
    va_list list;
    va_start(list, paramInfo);
    // Dispatch arguments go last to first.
    for (size_t i = 0; i < kinds.size(); ++i) {
        VARIANT& v = args[kinds.size() - 1 - i];
        ::VariantInit(&v);
        switch (kinds[i]) {
        case VT_BSTR:
            v.vt = VT_BSTR;
            v.bstrVal = ToBstr(va_arg(list, const char*));
            break;
        case VT_BOOL:
            v.vt = VT_BOOL;
            // VARIANT_TRUE is -1, so a BOOL of 1 cannot simply be copied.
            v.boolVal = va_arg(list, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_I4:
            v.vt = VT_I4;
            v.lVal = va_arg(list, long);
            break;
        default:
            va_end(list);
            // Frees the strings converted so far; elements not yet reached are zeroed, which is
            // VT_EMPTY, and clearing them does nothing.
            for (VARIANT& a : args)
                ::VariantClear(&a);
            Fail(E_INVALIDARG, "unknown argument kind");
        }
    }
    va_end(list);

    DISPPARAMS params{};
    params.cArgs = static_cast<UINT>(args.size());
    params.rgvarg = args.empty() ? nullptr : args.data();
    // Automation requires the new value of a property put to be passed as a named argument with
    // this id.
    DISPID named = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &named;
    }
    VARIANT answer;
    ::VariantInit(&answer);
    EXCEPINFO info{};
    UINT argError = 0;
    HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                  vtRet == VT_EMPTY ? nullptr : &answer, &info, &argError);
    for (VARIANT& a : args)
        ::VariantClear(&a);
    // The caller of Invoke owns these strings, so they are freed before a failure is thrown.
    if (info.bstrSource) ::SysFreeString(info.bstrSource);
    if (info.bstrDescription) ::SysFreeString(info.bstrDescription);
    if (info.bstrHelpFile) ::SysFreeString(info.bstrHelpFile);
    if (FAILED(hr)) Fail(hr, "the control's call failed");
    if (vtRet == VT_EMPTY || !result) {
        ::VariantClear(&answer);
        return;
    }
    VARIANT converted;
    ::VariantInit(&converted);
    // The control may answer in another type, such as a number as text; this turns it into vtRet
    // or fails.
    hr = ::VariantChangeType(&converted, &answer, 0, vtRet);
    ::VariantClear(&answer);
    if (FAILED(hr)) Fail(hr, "the control's answer has another type");
    switch (vtRet) {
    case VT_BSTR:
        *static_cast<CString*>(result) = FromBstr(converted.bstrVal);
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(result) = converted.boolVal != VARIANT_FALSE;
        break;
    case VT_I4:
        *static_cast<long*>(result) = converted.lVal;
        break;
    default:
        break;
    }
    ::VariantClear(&converted);
}

} // namespace loom::web
