// InitGDIPlus: GDI+ started once per process. The first Start creates the
// file mapping "GDIPlusInitID=<process id in hex>"; when it already exists,
// another part of the process started GDI+ and this object does not. Every
// Start counts; the Release that brings the count to 0 shuts GDI+ down when
// this object started it.
#pragma once

#include <windows.h>

class InitGDIPlus {
public:
    void Start();
    void Release();
    bool Started() const { return m_started; }

private:
    HANDLE m_mapping = nullptr;
    bool m_started = false;
    ULONG_PTR m_token = 0;
    int m_refCount = 0;
};
