// The browser helper object. The browser creates it through the class
// factory, hands it its site with SetSite and from then on delivers every
// event of DWebBrowserEvents2 to Invoke. A navigation to an address holding
// the lobby's marker starts the lobby with the address from the marker on and
// is cancelled.
//
// Apartment-threaded: every call arrives on the thread of the browser window
// that created the object. Each live object holds one module lock. While it is
// connected to a browser's events, the browser's connection point holds a
// reference to the object and the object one to the browser; SetSite(NULL)
// (which the browser sends before it closes) undoes the connection and lets
// the browser go.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include "Pagewarden_h.h"

class CIPagewarden final : public IIPagewarden, public IObjectWithSite {
public:
    CIPagewarden();
    ~CIPagewarden();
    CIPagewarden(const CIPagewarden&) = delete;
    CIPagewarden& operator=(const CIPagewarden&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IObjectWithSite
    HRESULT STDMETHODCALLTYPE SetSite(IUnknown* site) override;
    HRESULT STDMETHODCALLTYPE GetSite(REFIID iid, void** site) override;

private:
    // Advises (connect true) or unadvises the browser's DWebBrowserEvents2
    // connection point with this object's IDispatch.
    HRESULT ManageBrowserConnection(bool connect);
    // Starts the lobby with the address tail from the marker on.
    void StartLobby(const char* tail);

    volatile LONG m_refCount = 0;
    IWebBrowser2* m_browser = nullptr;
    DWORD m_cookie = 0;
};
