// CRuntimeClass: dynamic creation of window classes by a class record. A
// class writes DECLARE_DYNCREATE(Class) in its body and
// IMPLEMENT_DYNCREATE(Class, Base) beside its code; RUNTIME_CLASS(Class)
// names its record, whose CreateObject makes a new object of the class with
// its default constructor (null when it cannot be allocated).
#pragma once

#include "Object.h"

#include <new>

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

// clang-format off
#define DECLARE_DYNCREATE(theClass)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##theClass;                                                    \
    static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                   \
    CObject* theClass::CreateObject() { return new (std::nothrow) theClass; }                      \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
// clang-format on
