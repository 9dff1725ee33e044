// The class factory of the one class. One static object that lives as long
// as the module: its references do not keep the library loaded, a
// LockServer(TRUE) does.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CPagewardenClassFactory : public IClassFactory {
public:
    static CPagewardenClassFactory& Instance();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IClassFactory: aggregation is refused.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;
};
