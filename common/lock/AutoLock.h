// CAutoLock: the one scoped holder of a lock outside the connection engine.
// It enters the lock on construction and leaves it on destruction, on every
// path. Any lock type with Lock() and Unlock() works (CCirSecLock, the
// engine's CriticalSection, the lobby store's locks):
//   CAutoLock hold(&m_lock);
#pragma once

template <class LockType> class CAutoLock {
public:
    explicit CAutoLock(LockType* lock) : m_lock(lock) { m_lock->Lock(); }
    ~CAutoLock() { m_lock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    LockType* m_lock;
};
