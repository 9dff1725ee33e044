// The library's module object (lock count and file name, CServerModule),
// its registration and its type library.
#pragma once

#include "ServerModule.h"

#include <windows.h>
#include <oaidl.h>

#include <string>

class CPagewardenModule : public CServerModule {
public:
    static CPagewardenModule& Instance();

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
};
