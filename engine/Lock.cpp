#include "Lock.h"

CriticalSection::~CriticalSection() {
    DeleteCriticalSection(&section_);
}

template class LockBase<CriticalSection>;
