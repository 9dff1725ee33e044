/*
 * Plays the browser's end of a COM event connection for the tests. Advise asks the sink for
 * IDispatch and stores that pointer under a new cookie, Unadvise takes it out again, and Sinks
 * copies the current set for firing. The map owns one reference per stored sink.
 */
#include "CFakeEventPoint.h"

#include <exdisp.h>
#include <olectl.h>

CFakeEventPoint::CFakeEventPoint(IUnknown* owner, IConnectionPointContainer* container)
    : m_owner(owner), m_container(container) {}

CFakeEventPoint::~CFakeEventPoint() {
    // Sinks that were never unadvised still hold the map's reference, so it is given back here.
    for (auto& [cookie, sink] : m_sinks)
        sink->Release();
}

HRESULT STDMETHODCALLTYPE CFakeEventPoint::QueryInterface(REFIID iid, void** object) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CFakeEventPoint::AddRef() {
    return m_owner->AddRef();
}

ULONG STDMETHODCALLTYPE CFakeEventPoint::Release() {
    return m_owner->Release();
}

HRESULT STDMETHODCALLTYPE CFakeEventPoint::GetConnectionInterface(IID* iid) {
    *iid = DIID_DWebBrowserEvents2;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE
CFakeEventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    *container = m_container;
    m_container->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFakeEventPoint::Advise(IUnknown* sink, DWORD* cookie) {
    // Counted before the checks, so refused calls count too.
    ++m_advises;
    if (sink == nullptr || cookie == nullptr) return E_POINTER;
    // The browser talks to its sinks through IDispatch only.
    IDispatch* dispatch = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_nextCookie++;
    // The map keeps the reference that QueryInterface added.
    m_sinks[*cookie] = dispatch;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFakeEventPoint::Unadvise(DWORD cookie) {
    ++m_unadvises;
    auto found = m_sinks.find(cookie);
    if (found == m_sinks.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = found->second;
    // The entry goes first: the sink's Release may run code that calls back into this point.
    m_sinks.erase(found);
    sink->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFakeEventPoint::EnumConnections(IEnumConnections** connections) {
    return E_NOTIMPL;
}

std::vector<IDispatch*> CFakeEventPoint::Sinks() const {
    std::vector<IDispatch*> sinks;
    for (const auto& [cookie, sink] : m_sinks) {
        // Keeps a sink alive if it unadvises while the caller walks the copy.
        sink->AddRef();
        sinks.push_back(sink);
    }
    return sinks;
}
