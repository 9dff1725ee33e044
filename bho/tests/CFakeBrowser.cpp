/*
 * Plays the browser's side of the connection for tests. An object under test queries it for the
 * connection point container and advises on m_events; Fire then calls each connected sink directly
 * with hand-built BeforeNavigate2 arguments. References are counted as in a real COM object, so a
 * test can see whether they are given back.
 */
#include "CFakeBrowser.h"

#include <olectl.h>

CFakeBrowser::CFakeBrowser(bool offersEvents)
    : m_offersEvents(offersEvents),
      m_events(static_cast<IWebBrowser2*>(this), static_cast<IConnectionPointContainer*>(this)) {}

HRESULT STDMETHODCALLTYPE CFakeBrowser::QueryInterface(REFIID iid, void** object) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IWebBrowser) || IsEqualIID(iid, IID_IWebBrowserApp) ||
        IsEqualIID(iid, IID_IWebBrowser2)) {
        *object = static_cast<IWebBrowser2*>(this);
    } else if (m_offersEvents && IsEqualIID(iid, IID_IConnectionPointContainer)) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else {
        *object = nullptr;
        // Without events the container is refused here, which makes the helper object's connection
        // attempt fail.
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CFakeBrowser::AddRef() {
    return ++m_refCount;
}

ULONG STDMETHODCALLTYPE CFakeBrowser::Release() {
    const LONG count = --m_refCount;
    // Deletion happens here alone, so the browser has to be created with new.
    if (count == 0) delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CFakeBrowser::EnumConnectionPoints(IEnumConnectionPoints** points) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CFakeBrowser::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (point == nullptr) return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(iid, DIID_DWebBrowserEvents2)) return CONNECT_E_NOCONNECTION;
    *point = &m_events;
    // The caller gets a counted reference to a member, not to an object of its own.
    m_events.AddRef();
    return S_OK;
}

CFakeBrowser::FireResult CFakeBrowser::Fire(DISPID id, const wchar_t* address) {
    VARIANT url, flags, frame, postData, headers;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(address);
    VariantInit(&flags);
    flags.vt = VT_I4;
    flags.lVal = 0;
    VariantInit(&frame);
    frame.vt = VT_BSTR;
    frame.bstrVal = SysAllocString(L"");
    VariantInit(&postData);
    VariantInit(&headers);
    headers.vt = VT_BSTR;
    headers.bstrVal = SysAllocString(L"");
    // The sinks share this one variable, so Cancel stays set if an earlier sink sets it and no
    // later one clears it.
    VARIANT_BOOL cancel = VARIANT_FALSE;

    VARIANT arguments[7];
    for (VARIANT& argument : arguments)
        VariantInit(&argument);
    arguments[6].vt = VT_DISPATCH;
    // Borrowed without AddRef; the array is never cleared, so nothing is released in excess.
    arguments[6].pdispVal = static_cast<IWebBrowser2*>(this);
    // Filled from index 1 upwards: headers at 1, post data at 2, frame at 3, flags at 4 and the
    // address at 5, where the helper object reads it.
    VARIANT* byReference[] = {&headers, &postData, &frame, &flags, &url};
    for (int i = 0; i < 5; ++i) {
        arguments[1 + i].vt = VT_BYREF | VT_VARIANT;
        arguments[1 + i].pvarVal = byReference[i];
    }
    arguments[0].vt = VT_BYREF | VT_BOOL;
    arguments[0].pboolVal = &cancel;
    DISPPARAMS parameters = {arguments, nullptr, 7, 0};

    // This is also the answer when no sink is connected.
    FireResult fired = {S_OK, false};
    for (IDispatch* sink : m_events.Sinks()) {
        fired.m_result = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                      &parameters, nullptr, nullptr, nullptr);
        // Gives back the reference that came with each pointer from Sinks.
        sink->Release();
    }
    fired.m_cancelled = cancel == VARIANT_TRUE;
    // Only the three strings own memory; flags and postData need no clearing.
    VariantClear(&url);
    VariantClear(&frame);
    VariantClear(&headers);
    return fired;
}
