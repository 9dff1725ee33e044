/*
 * Pairs WSAStartup and WSACleanup calls under one process-wide lock.
 */
#include "WinsockStartup.h"

namespace {

CriticalSection& StartupLock() {
    static CriticalSection lock;
    return lock;
}

} // namespace

int WinsockStartup::Acquire() {
    LockBase<CriticalSection> guard(&StartupLock());
    WSADATA data;
    const int started = WSAStartup(MAKEWORD(2, 2), &data);
    if (started != 0) return started;
    // WSAStartup can succeed with a lower version, and that success holds a reference which must
    // be given back.
    if (data.wVersion != MAKEWORD(2, 2)) {
        WSACleanup();
        return WSAVERNOTSUPPORTED;
    }
    return 0;
}

void WinsockStartup::Release() {
    LockBase<CriticalSection> guard(&StartupLock());
    WSACleanup();
}
