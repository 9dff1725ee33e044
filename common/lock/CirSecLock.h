// CCirSecLock: a recursive lock, as a base class of the lists and windows
// that guard themselves, or as a member. The owning thread may take it
// again; each Lock needs its Unlock. Hold it with CAutoLock.
#pragma once

#include "AutoLock.h"

#include <mutex>

class CCirSecLock {
public:
    CCirSecLock() = default;
    virtual ~CCirSecLock() = default;
    CCirSecLock(const CCirSecLock&) = delete;
    CCirSecLock& operator=(const CCirSecLock&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};
