/*
 * Hands out one static factory that creates the browser helper objects. DllGetClassObject reaches
 * it through Instance and QueryInterface, and the client then calls CreateInstance.
 */
#include "CPagewardenClassFactory.h"

#include "CIPagewarden.h"
#include "PagewardenModule.h"

#include <new>

CPagewardenClassFactory& CPagewardenClassFactory::Instance() {
    static CPagewardenClassFactory factory;
    return factory;
}

HRESULT STDMETHODCALLTYPE CPagewardenClassFactory::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    // No AddRef is needed before returning, since the factory's references are not counted.
    return S_OK;
}

ULONG STDMETHODCALLTYPE CPagewardenClassFactory::AddRef() {
    // A constant, as the factory is a static object that no Release may delete.
    return 2;
}

ULONG STDMETHODCALLTYPE CPagewardenClassFactory::Release() {
    return 1;
}

HRESULT STDMETHODCALLTYPE CPagewardenClassFactory::CreateInstance(IUnknown* outer, REFIID iid,
                                                                  void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    CIPagewarden* created = new (std::nothrow) CIPagewarden;
    if (created == nullptr) return E_OUTOFMEMORY;
    // The query takes the reference that is handed out; without it the
    // object goes again.
    created->AddRef();
    // On success two references exist here and the Release below leaves the caller's one. If the
    // interface is refused, that Release drops the count from 1 to 0 and deletes the object.
    HRESULT hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE CPagewardenClassFactory::LockServer(BOOL lock) {
    if (lock)
        CPagewardenModule::Instance().Lock();
    else
        CPagewardenModule::Instance().Unlock();
    return S_OK;
}
