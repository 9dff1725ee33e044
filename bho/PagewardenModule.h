// The library's module object: the lock count that decides whether the
// library may be unloaded, the module's own file name, and registration.
//
// Every live COM object and every IClassFactory::LockServer(TRUE) holds one
// lock. The count changes with interlocked operations; everything else runs
// on the thread that loads, registers or unregisters the library.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

class CPagewardenModule {
public:
    static CPagewardenModule& Instance();

    // On process attach. False when the module's file name cannot be known
    // (the load then fails).
    bool Init(HINSTANCE instance);

    LONG Lock();
    LONG Unlock();
    LONG GetLockCount() const;

    // The AppID as registry text, "{...}".
    static std::string AppIdText();

    // Both registration tables and the type library; the thread locale is
    // the system default locale meanwhile.
    HRESULT RegisterServer();
    HRESULT UnregisterServer();

    // The type information of the dual interface, from the type library in
    // this module's resources.
    HRESULT GetInterfaceTypeInfo(LCID locale, ITypeInfo** info) const;

private:
    HRESULT LoadTypeLibrary(ITypeLib** library) const;

    HINSTANCE m_instance = nullptr;
    std::string m_path;
    std::wstring m_widePath;
    volatile LONG m_lockCount = 0;
};
