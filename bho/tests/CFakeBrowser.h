// A browser for the browser helper object to sit in: IWebBrowser2 with the
// connection point container for DWebBrowserEvents2 and nothing else (every
// browser method answers E_NOTIMPL; the object calls none of them). The test
// fires navigation events through it as the browser does, and reads back the
// connection counts and its own reference count. Test thread only.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>

#include "CFakeEventPoint.h"

// Both bases derive from IUnknown, so a plain conversion of this object to IUnknown is ambiguous.
// The code names one base with a static_cast wherever it hands out a pointer.
class CFakeBrowser final : public IWebBrowser2, public IConnectionPointContainer {
public:
    // Without events, the browser offers no connection point container.
    explicit CFakeBrowser(bool offersEvents);
    // A copy would take over a reference count that belongs to pointers to another object.
    CFakeBrowser(const CFakeBrowser&) = delete;
    CFakeBrowser& operator=(const CFakeBrowser&) = delete;

    // Sends an event with the seven arguments of BeforeNavigate2, laid out
    // as the browser lays them (last argument first), to every connected
    // sink. Answers the last sink's result and whether Cancel came back set.
    struct FireResult {
        // With several sinks, each call overwrites this, so a failure of an earlier sink does not
        // show here.
        HRESULT m_result;
        // True only if the shared Cancel variable holds VARIANT_TRUE after the last sink has
        // returned.
        bool m_cancelled;
    };
    // The id is passed on as given while the arguments keep the BeforeNavigate2 layout, so a test
    // can also send a different event id and check that the sink ignores it. The address is copied
    // into a string that lives for this call only.
    FireResult Fire(DISPID id, const wchar_t* address);

    // Includes the creator's own reference: 1 means that nobody else holds the browser, and a
    // helper object that keeps it in m_browser adds one.
    LONG References() const { return m_refCount; }
    // Read-only access for checks; the reference is valid only while the browser lives.
    const CFakeEventPoint& Events() const { return m_events; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // A plain increment is enough, because the count is used on the test thread alone.
    ULONG STDMETHODCALLTYPE AddRef() override;
    // The test gives up its initial reference through this call as well, and must not use the
    // browser afterwards unless it holds another one.
    ULONG STDMETHODCALLTYPE Release() override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    // Answers only for DWebBrowserEvents2. Any other event interface gets CONNECT_E_NOCONNECTION
    // and a null pointer.
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return E_NOTIMPL; }
    // The stubs with output parameters leave them unwritten, so a caller has to check the result
    // before it reads one.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return E_NOTIMPL;
    }
    // This is the browser's own automation entry, not the path of events: Fire calls Invoke on the
    // sinks. A sink that calls back through the browser passed as the event's first argument ends
    // here and gets E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return E_NOTIMPL;
    }

    // IWebBrowser, IWebBrowserApp, IWebBrowser2
    HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
    // These overrides are needed because the interface methods are pure virtual; leaving one out
    // would make the class abstract and the test could not create it.
    HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoHome() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GoSearch() override { return E_NOTIMPL; }
    // Starts no navigation and fires no event, so a test that wants BeforeNavigate2 has to call
    // Fire itself.
    HRESULT STDMETHODCALLTYPE Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                       VARIANT* PostData, VARIANT* Headers) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Refresh() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT* Level) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
    // No object is handed out by this or the next three getters, so there is no reference for a
    // caller to release.
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppDisp) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** ppDisp) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Container(IDispatch** ppDisp) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL* pBool) override {
        return E_NOTIMPL;
    }
    // No string is allocated here, so the caller has nothing to free.
    HRESULT STDMETHODCALLTYPE get_Type(BSTR* Type) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Left(LONG* pl) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Left(LONG Left) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Top(LONG* pl) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Top(LONG Top) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Width(LONG* pl) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Width(LONG Width) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Height(LONG* pl) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Height(LONG Height) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_LocationName(BSTR* LocationName) override { return E_NOTIMPL; }
    // The address given to Fire is not kept; a sink sees it in the event's arguments and cannot
    // ask for it here.
    HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR* LocationURL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* pBool) override { return E_NOTIMPL; }

    // Ends nothing: connected sinks stay connected and the reference count is unchanged. A test
    // that plays the closing of a browser has to call SetSite with null on the helper object
    // itself.
    HRESULT STDMETHODCALLTYPE Quit() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClientToWindow(int* pcx, int* pcy) override { return E_NOTIMPL; }
    // The value arrives as a bitwise copy of the caller's VARIANT, which still owns its contents,
    // so nothing may be cleared here.
    HRESULT STDMETHODCALLTYPE PutProperty(BSTR Property, VARIANT vtValue) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetProperty(BSTR Property, VARIANT* pvtValue) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* Name) override { return E_NOTIMPL; }
    // There is no window behind this browser, hence no handle to give.
    HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR* pHWND) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullName(BSTR* FullName) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* Path) override { return E_NOTIMPL; }
    // The setters store nothing, so no getter could report a value set before; each pair is
    // independent.
    HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pBool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL* pBool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_StatusText(BSTR* StatusText) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_StatusText(BSTR StatusText) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ToolBar(int* Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL* Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL* pbFullScreen) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL bFullScreen) override {
        return E_NOTIMPL;
    }

    // Like Navigate, it has no link to Fire, although its parameters resemble those of the event.
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName,
                                        VARIANT* PostData, VARIANT* Headers) override {
        return E_NOTIMPL;
    }
    // No command is supported, and the flags are left as the caller set them.
    HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID cmdID, OLECMDF* pcmdf) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT* pvaIn,
                                     VARIANT* pvaOut) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT* pvaClsid, VARIANT* pvarShow,
                                             VARIANT* pvarSize) override {
        return E_NOTIMPL;
    }
    // No loading state is modelled; events depend on calls to Fire alone.
    HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* plReadyState) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL* pbOffline) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL bOffline) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL* pbSilent) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL bSilent) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL* pbRegister) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL bRegister) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL* pbRegister) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL bRegister) override {
        return E_NOTIMPL;
    }
    // The setter and the getter of a property share one shape here, differing only in whether the
    // flag is passed by pointer or by value.
    HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL* pbRegister) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL* Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL* Value) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL Value) override { return E_NOTIMPL; }

private:
    // Private, so that a browser on the stack or a direct delete from outside does not compile;
    // Release is the way to end one.
    ~CFakeBrowser() = default;

    // Starts at 1 for the creator, so the browser survives until that reference is released too.
    LONG m_refCount = 1;
    // Fixed at construction and read by QueryInterface. FindConnectionPoint does not look at it,
    // as a caller without the container cannot get that far.
    bool m_offersEvents;
    // Held by value, so it lives exactly as long as the browser. It is built with two pointers to
    // this object, one as the browser and one as the container.
    CFakeEventPoint m_events;
};
