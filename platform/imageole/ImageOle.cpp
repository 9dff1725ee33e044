// The library's entry point and its four COM exports.
#include "GifAnimator.h"
#include "IGifAnimator.h"
#include "ImageOleModule.h"
#include "ServerClassFactory.h"

#include <olectl.h>

namespace {
using CGifAnimatorFactory = CServerClassFactory<CGifAnimator, CImageOleModule>;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        // Returning FALSE on attach makes the loading of the library fail.
        return CImageOleModule::Instance().Init(instance) ? TRUE : FALSE;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() {
    // S_OK tells COM that it may unload the library, so the lock count must stay above zero while
    // an object lives.
    return CImageOleModule::Instance().GetLockCount() == 0 ? S_OK : S_FALSE;
}

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(classId, CLSID_GifAnimator)) return CLASS_E_CLASSNOTAVAILABLE;
    // The factory is one shared instance, and its QueryInterface decides which interfaces a caller
    // can get.
    return CGifAnimatorFactory::Instance().QueryInterface(iid, object);
}

STDAPI DllRegisterServer() {
    return CImageOleModule::Instance().RegisterServer();
}

STDAPI DllUnregisterServer() {
    return CImageOleModule::Instance().UnregisterServer();
}
