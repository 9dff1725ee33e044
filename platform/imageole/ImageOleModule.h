// ImageOle.dll's module object (lock count and file name, CServerModule) and
// its registration: the class of the animated-picture object with its
// in-process server and program identifiers.
#pragma once

#include "ServerModule.h"

#include <windows.h>

class CImageOleModule : public CServerModule {
public:
    static CImageOleModule& Instance();

    HRESULT RegisterServer();
    HRESULT UnregisterServer();
};
