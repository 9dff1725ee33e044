// clang-format off
#include "InitGDIPlus.h"
#include <gdiplus.h>
// clang-format on

#include <cstdio>

void InitGDIPlus::Start() {
    if (!m_started) {
        char name[64];
        std::snprintf(name, sizeof(name), "GDIPlusInitID=%lx",
                      static_cast<unsigned long>(::GetCurrentProcessId()));
        HANDLE mapping =
            ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4, name);
        // The last error has to be read straight after the mapping call, before another call can
        // change it.
        if (mapping && ::GetLastError() == ERROR_ALREADY_EXISTS) {
            ::CloseHandle(mapping);
        } else if (mapping) {
            Gdiplus::GdiplusStartupInput input;
            m_started = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
            // The handle stays open while GDI+ runs, because the name exists only as long as a
            // handle to it does.
            if (m_started)
                m_mapping = mapping;
            else
                ::CloseHandle(mapping);
        }
    }
    // Counted even when GDI+ was not started here, so each Start needs its Release.
    ++m_refCount;
}

void InitGDIPlus::Release() {
    if (m_refCount > 0) --m_refCount;
    if (m_started && m_refCount == 0) {
        // GDI+ objects must be gone before this point.
        Gdiplus::GdiplusShutdown(m_token);
        ::CloseHandle(m_mapping);
        m_mapping = nullptr;
        m_started = false;
    }
}
