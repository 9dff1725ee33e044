/*
 * Gives the lock destructor and the guard template their home in the library.
 */
#include "Lock.h"

CriticalSection::~CriticalSection() {
    DeleteCriticalSection(&m_section);
}

template class LockBase<CriticalSection>;
