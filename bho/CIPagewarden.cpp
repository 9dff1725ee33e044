/*
 * Watches a browser's navigations and turns one kind of address into a program start. SetSite
 * takes the browser from its site and calls ManageBrowserConnection, which advises this object on
 * the browser's events; these then reach Invoke. For a BeforeNavigate2 whose address holds the
 * marker, Invoke passes the address from the marker on to StartLobby and then sets the event's
 * Cancel argument. m_browser and m_cookie carry the connection between calls: a cookie other than
 * zero means connected, and undoing the connection needs m_browser still set.
 */
#include "CIPagewarden.h"

#include "PagewardenModule.h"

#include <exdispid.h>
#include <shellapi.h>

#include <cstring>
#include <string>

namespace {

// Matched by an exact, case-sensitive search at any position in the address; it stays at the head
// of the text handed to the lobby.
const char kMarker[] = "javascript:veskgame_run_client";

// The address argument of BeforeNavigate2 as narrow text in the thread's
// ANSI code page; empty when the argument is missing or of another type.
std::string AddressText(const DISPPARAMS& parameters) {
    // IDispatch passes arguments last first, so of the seven of BeforeNavigate2 the address,
    // second in the signature, sits at index 5 and Cancel, the last, at 0. Six arguments are the
    // least that make index 5 valid.
    if (parameters.cArgs < 6) return std::string();
    const VARIANT& argument = parameters.rgvarg[5];
    if (argument.vt != (VT_BYREF | VT_VARIANT) || argument.pvarVal == nullptr) return std::string();
    VARIANT address;
    VariantInit(&address);
    std::string text;
    // Converts into a separate VARIANT, so the browser's own argument stays unchanged.
    if (SUCCEEDED(VariantChangeType(&address, argument.pvarVal, 0, VT_BSTR)) &&
        address.bstrVal != nullptr) {
        const int wideLength = static_cast<int>(SysStringLen(address.bstrVal));
        // The first call only measures. Because the length is passed explicitly, no terminating
        // zero is counted or written and the string gets exactly the converted bytes; an empty
        // address gives 0 and skips the second call.
        const int length = WideCharToMultiByte(CP_THREAD_ACP, 0, address.bstrVal, wideLength,
                                               nullptr, 0, nullptr, nullptr);
        if (length > 0) {
            text.resize(length);
            WideCharToMultiByte(CP_THREAD_ACP, 0, address.bstrVal, wideLength, &text[0], length,
                                nullptr, nullptr);
        }
    }
    VariantClear(&address);
    return text;
}

void CancelNavigation(const DISPPARAMS& parameters) {
    if (parameters.cArgs < 1) return;
    VARIANT& cancel = parameters.rgvarg[0];
    // The type is checked before the write, since pboolVal is meaningful only for this exact
    // by-reference type.
    if (cancel.vt == (VT_BYREF | VT_BOOL) && cancel.pboolVal != nullptr)
        *cancel.pboolVal = VARIANT_TRUE;
}

} // namespace

CIPagewarden::CIPagewarden() {
    // Paired with the Unlock in the destructor, so that DllCanUnloadNow answers S_FALSE while an
    // object lives.
    CPagewardenModule::Instance().Lock();
}

CIPagewarden::~CIPagewarden() {
    // The connection point held a reference: an object that reaches here is
    // no longer advised, only the browser pointer is left.
    if (m_browser != nullptr) m_browser->Release();
    CPagewardenModule::Instance().Unlock();
}

HRESULT STDMETHODCALLTYPE CIPagewarden::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // Both base classes derive from IUnknown, so one path has to be chosen. IUnknown goes through
    // IIPagewarden each time, because COM tells objects apart by that pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IIPagewarden)) {
        *object = static_cast<IIPagewarden*>(this);
    } else if (IsEqualIID(iid, IID_IObjectWithSite)) {
        *object = static_cast<IObjectWithSite*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE CIPagewarden::AddRef() {
    return InterlockedIncrement(&m_refCount);
}

ULONG STDMETHODCALLTYPE CIPagewarden::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    // The return value comes from the local count, because m_refCount is gone once the object is
    // deleted.
    if (count == 0) delete this;
    return count;
}

HRESULT STDMETHODCALLTYPE CIPagewarden::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIPagewarden::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return CPagewardenModule::Instance().GetInterfaceTypeInfo(locale, info);
}

HRESULT STDMETHODCALLTYPE CIPagewarden::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count,
                                                      LCID locale, DISPID* ids) {
    ITypeInfo* info = nullptr;
    HRESULT hr = CPagewardenModule::Instance().GetInterfaceTypeInfo(locale, &info);
    if (FAILED(hr)) return hr;
    hr = DispGetIDsOfNames(info, names, count, ids);
    info->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE CIPagewarden::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                               DISPPARAMS* parameters, VARIANT* result,
                                               EXCEPINFO* exception, UINT* argumentError) {
    if (parameters == nullptr) return E_INVALIDARG;
    // The browser sends its other events here too; they are acknowledged with S_OK and otherwise
    // ignored.
    if (id != DISPID_BEFORENAVIGATE2) return S_OK;

    const std::string address = AddressText(*parameters);
    const size_t marker = address.find(kMarker);
    if (marker == std::string::npos) return S_OK;

    // For the address "x javascript:veskgame_run_client 7" the marker is found at 2, and the tail
    // runs from "javascript" to the 7. The navigation is cancelled even when the lobby did not
    // start, as StartLobby returns nothing and reports registry failures itself.
    StartLobby(address.c_str() + marker);
    CancelNavigation(*parameters);
    return S_OK;
}

void CIPagewarden::StartLobby(const char* tail) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tovarin", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        MessageBoxA(nullptr, "Tovarin注册表信息读取失败,错误代码:0!", "错误", MB_OK);
        return;
    }
    // One byte less than the buffer: a value that fills it would be left
    // without its terminating zero.
    char path[1024] = {};
    DWORD size = sizeof(path) - 1;
    if (RegQueryValueExA(key, "path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size) !=
        ERROR_SUCCESS) {
        MessageBoxA(nullptr, "Tovarin注册表信息读取失败,错误代码:1!", "错误", MB_OK);
    } else {
        std::string folder;
        if (const char* slash = std::strrchr(path, '\\'))
            folder.assign(path, static_cast<size_t>(slash - path) + 1);
        ShellExecuteA(nullptr, "open", path, tail, folder.empty() ? nullptr : folder.c_str(),
                      SW_SHOW);
    }
    RegCloseKey(key);
}

HRESULT STDMETHODCALLTYPE CIPagewarden::SetSite(IUnknown* site) {
    // Any earlier connection is undone first, so that one object never
    // receives a browser's events twice and never keeps a browser it has
    // been taken from.
    if (m_cookie != 0) ManageBrowserConnection(false);
    if (site == nullptr) {
        if (m_browser != nullptr) {
            m_browser->Release();
            m_browser = nullptr;
        }
        return S_OK;
    }

    IWebBrowser2* browser = nullptr;
    if (FAILED(site->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))))
        browser = nullptr;
    // If the query returned the browser already held, the old reference stays and the extra one is
    // released below. Otherwise the new reference moves into m_browser and the previous browser is
    // let go; a failed query thus leaves m_browser null.
    if (browser != m_browser) {
        IWebBrowser2* previous = m_browser;
        m_browser = browser;
        browser = nullptr;
        if (previous != nullptr) previous->Release();
    }
    if (browser != nullptr) browser->Release();

    // A failed connection is shown to the user, but SetSite still answers S_OK and keeps the
    // browser.
    if (m_browser != nullptr && FAILED(ManageBrowserConnection(true)))
        MessageBoxA(nullptr, "Failure sinking events from IWebBrowser2", "Pagewarden", MB_OK);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIPagewarden::GetSite(REFIID iid, void** site) {
    if (site == nullptr) return E_POINTER;
    *site = nullptr;
    return E_FAIL;
}

HRESULT CIPagewarden::ManageBrowserConnection(bool connect) {
    if (m_browser == nullptr) return E_UNEXPECTED;
    IConnectionPointContainer* container = nullptr;
    HRESULT hr = m_browser->QueryInterface(IID_IConnectionPointContainer,
                                           reinterpret_cast<void**>(&container));
    if (FAILED(hr)) return hr;
    IConnectionPoint* point = nullptr;
    hr = container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point);
    container->Release();
    if (FAILED(hr)) return hr;
    if (connect) {
        DWORD cookie = 0;
        hr = point->Advise(static_cast<IDispatch*>(this), &cookie);
        if (SUCCEEDED(hr)) m_cookie = cookie;
    } else {
        hr = point->Unadvise(m_cookie);
        // The cookie is dropped whatever Unadvise answered, so a later SetSite does not use it
        // again.
        m_cookie = 0;
    }
    point->Release();
    return hr;
}
