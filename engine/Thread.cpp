/*
 * Runs a virtual method on a new detached thread, and wraps a counting kernel semaphore. Start
 * hands the object to Entry, which calls Run through it.
 */
#include "Thread.h"

#include "Exception.h"

#include <climits>
#include <process.h>

Thread::Thread() : m_handle(nullptr), m_id(0) {}

Thread::~Thread() {
    if (m_handle) CloseHandle(m_handle);
}

unsigned __stdcall Thread::Entry(void* self) {
    static_cast<Thread*>(self)->Run();
    return 0;
}

void Thread::Start() {
    if (m_handle) {
        WaitForSingleObject(m_handle, INFINITE);
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
    const uintptr_t h = _beginthreadex(nullptr, 0, &Thread::Entry, this, 0, &m_id);
    // _beginthreadex reports failure as 0, not as the -1 of _beginthread.
    if (h == 0) throw ThreadException();
    // Closing the handle does not end the thread, which runs on by itself.
    CloseHandle(reinterpret_cast<HANDLE>(h));
}

Semaphore::Semaphore() : m_handle(CreateSemaphoreA(nullptr, 0, LONG_MAX, nullptr)) {}

Semaphore::~Semaphore() {
    if (m_handle) CloseHandle(m_handle);
}

void Semaphore::Release() {
    ReleaseSemaphore(m_handle, 1, nullptr);
}

HANDLE Semaphore::Duplicate() const {
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!m_handle || !DuplicateHandle(self, m_handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}
