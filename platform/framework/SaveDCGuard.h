// CSaveDCGuard: SaveDC for the guard's lifetime, RestoreDC when it goes.
#pragma once

#include "DC.h"
#include "LoomframeApi.h"

class LOOMFRAME_API CSaveDCGuard {
public:
    explicit CSaveDCGuard(CDC& dc) : m_hdc(dc.m_hDC), m_saved(::SaveDC(dc.m_hDC)) {}
    ~CSaveDCGuard() {
        if (m_saved) ::RestoreDC(m_hdc, m_saved);
    }
    CSaveDCGuard(const CSaveDCGuard&) = delete;
    CSaveDCGuard& operator=(const CSaveDCGuard&) = delete;

private:
    HDC m_hdc;
    int m_saved;
};
