// The library's entry point and its four COM exports.
#include "CPagewardenClassFactory.h"
#include "Pagewarden_h.h"
#include "PagewardenModule.h"

#include <olectl.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        // The module must know its instance before any export uses its path. Returning FALSE on
        // process attach makes the load of the library fail.
        return CPagewardenModule::Instance().Init(instance) ? TRUE : FALSE;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() {
    // The count covers live objects and LockServer calls; S_OK permits COM to unload the library.
    return CPagewardenModule::Instance().GetLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(classId, CLSID_IPagewarden)) return CLASS_E_CLASSNOTAVAILABLE;
    // The factory's QueryInterface decides which interfaces are offered, here IUnknown and
    // IClassFactory.
    return CPagewardenClassFactory::Instance().QueryInterface(iid, object);
}

STDAPI DllRegisterServer() {
    return CPagewardenModule::Instance().RegisterServer();
}

STDAPI DllUnregisterServer() {
    return CPagewardenModule::Instance().UnregisterServer();
}
