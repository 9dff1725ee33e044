// The lock types of the network library, exported by Loomwire.dll for its
// users' own locks. The constructors and Lock/Unlock are inline here; the
// destructors live in the library.
#pragma once

// WinSock 2 before windows.h, so that no user of these headers gets the old
// WinSock declarations first.
#include <winsock2.h>
#include <windows.h>

#if defined(LOOMWIRE_BUILD)
#define LOOMWIRE_API __declspec(dllexport)
#elif defined(LOOMWIRE_IMPORT)
#define LOOMWIRE_API __declspec(dllimport)
#else
#define LOOMWIRE_API
#endif

// A recursive mutual-exclusion lock: the thread that holds it may enter again.
class LOOMWIRE_API CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Lock() { EnterCriticalSection(&m_section); }
    void Unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

// Holds a lock for its own lifetime.
template <class T> class LockBase {
public:
    explicit LockBase(T* lock) : m_lock(lock) { m_lock->Lock(); }
    ~LockBase();
    LockBase(const LockBase&) = delete;
    LockBase& operator=(const LockBase&) = delete;

private:
    T* m_lock;
};

template <class T> LockBase<T>::~LockBase() {
    m_lock->Unlock();
}

extern template class LOOMWIRE_API LockBase<CriticalSection>;
