// The class factory of a server's one class: one static object that lives as
// long as the module. Its references do not keep the library loaded, a
// LockServer(TRUE) does. TObject is created with new and a default
// constructor; TModule::Instance() is the module (a CServerModule).
//
//     using CMyFactory = CServerClassFactory<CMyObject, CMyModule>;
//     CMyFactory::Instance().QueryInterface(iid, object);
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <new>

template <class TObject, class TModule> class CServerClassFactory : public IClassFactory {
public:
    static CServerClassFactory& Instance() {
        static CServerClassFactory factory;
        return factory;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IClassFactory: aggregation is refused.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        TObject* created = new (std::nothrow) TObject;
        if (created == nullptr) return E_OUTOFMEMORY;
        // The query takes the reference that is handed out; without it the
        // object goes again.
        created->AddRef();
        HRESULT hr = created->QueryInterface(iid, object);
        created->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock)
            TModule::Instance().Lock();
        else
            TModule::Instance().Unlock();
        return S_OK;
    }
};
