// Lock helpers of the lobby: CCirSecLock, the recursive lock that lobby lists
// and windows derive from, and CAutoLock, a scoped holder for it or for any
// other lock with Lock()/Unlock() (the store's locks).
#pragma once

#include <mutex>

// A recursive lock as a base class. The owning thread may take it again; each
// Lock needs its Unlock. Copying is refused: a lock guards one object.
class CCirSecLock {
public:
    CCirSecLock() = default;
    virtual ~CCirSecLock() = default;
    CCirSecLock(const CCirSecLock&) = delete;
    CCirSecLock& operator=(const CCirSecLock&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

// Enters the lock on construction and leaves it on destruction, on every
// path. Works with any lock type offering Lock() and Unlock():
//   CAutoLock guard(&store->m_lock);
template <class LockType> class CAutoLock {
public:
    explicit CAutoLock(LockType* lock) : lock_(lock) { lock_->Lock(); }
    ~CAutoLock() { lock_->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    LockType* lock_;
};
