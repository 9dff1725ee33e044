// The browser's connection point for DWebBrowserEvents2, as the fake browser
// offers it: it keeps every advised sink, hands out cookies and counts
// Advise and Unadvise calls. Lives inside its browser and counts its
// references there. Test thread only.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <map>
#include <vector>

class CFakeEventPoint final : public IConnectionPoint {
public:
    CFakeEventPoint(IUnknown* owner, IConnectionPointContainer* container);
    ~CFakeEventPoint();
    CFakeEventPoint(const CFakeEventPoint&) = delete;
    CFakeEventPoint& operator=(const CFakeEventPoint&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** c) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    int Advises() const { return m_advises; }
    int Unadvises() const { return m_unadvises; }
    int Connections() const { return static_cast<int>(m_sinks.size()); }
    // The connected sinks, each with a reference the caller releases.
    std::vector<IDispatch*> Sinks() const;

private:
    IUnknown* m_owner;
    IConnectionPointContainer* m_container;
    std::map<DWORD, IDispatch*> m_sinks;
    DWORD m_nextCookie = 1;
    int m_advises = 0;
    int m_unadvises = 0;
};
