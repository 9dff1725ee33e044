/*
 * Records the module's handle and paths once at load, and counts locks atomically for callers on
 * any thread.
 */
#include "ServerModule.h"

bool CServerModule::Init(HINSTANCE instance) {
    m_instance = instance;
    char path[MAX_PATH];
    wchar_t widePath[MAX_PATH];
    DWORD length = GetModuleFileNameA(instance, path, MAX_PATH);
    DWORD wideLength = GetModuleFileNameW(instance, widePath, MAX_PATH);
    // A return of MAX_PATH means the path was cut off, so it is refused, and neither path is
    // stored.
    if (length == 0 || length >= MAX_PATH || wideLength == 0 || wideLength >= MAX_PATH)
        return false;
    m_path.assign(path, length);
    m_widePath.assign(widePath, wideLength);
    return true;
}

LONG CServerModule::Lock() {
    return InterlockedIncrement(&m_lockCount);
}

LONG CServerModule::Unlock() {
    return InterlockedDecrement(&m_lockCount);
}

LONG CServerModule::GetLockCount() const {
    return m_lockCount;
}
