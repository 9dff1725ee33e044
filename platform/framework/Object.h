// CObject: the common base of framework objects (window objects, GDI
// wrappers, the application). It carries only the virtual destructor, so any
// framework object can be deleted through a base pointer.
#pragma once

#include "LoomframeApi.h"

class LOOMFRAME_API CObject {
public:
    CObject() = default;
    virtual ~CObject();

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
