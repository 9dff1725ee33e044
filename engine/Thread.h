// A thread running a virtual entry, and a counting semaphore.
#pragma once

#include "Lock.h"

class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts Run on a new thread that runs detached: nothing joins it, so Run
    // owns the object's lifetime from then on. Raises ThreadException.
    void Start();
    virtual int Run() { return 0; }

private:
    static unsigned __stdcall Entry(void* self);
    HANDLE m_handle;
    unsigned m_id;
};

class Semaphore {
public:
    Semaphore(); // count 0
    virtual ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Release();
    // A handle of the caller's own to the same semaphore, so that it can wait
    // on it even when this object is destroyed meanwhile; the caller closes it.
    HANDLE Duplicate() const;

private:
    HANDLE m_handle;
};
