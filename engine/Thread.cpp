#include "Thread.h"

#include "Exception.h"

#include <climits>
#include <process.h>

Thread::Thread() : handle_(nullptr), id_(0) {}

Thread::~Thread() {
    if (handle_) CloseHandle(handle_);
}

unsigned __stdcall Thread::Entry(void* self) {
    static_cast<Thread*>(self)->Run();
    return 0;
}

void Thread::Start() {
    if (handle_) {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
        handle_ = nullptr;
    }
    const uintptr_t h = _beginthreadex(nullptr, 0, &Thread::Entry, this, 0, &id_);
    if (h == 0) throw ThreadException();
    CloseHandle(reinterpret_cast<HANDLE>(h));
}

Semaphore::Semaphore() : handle_(CreateSemaphoreA(nullptr, 0, LONG_MAX, nullptr)) {}

Semaphore::~Semaphore() {
    if (handle_) CloseHandle(handle_);
}

void Semaphore::Release() {
    ReleaseSemaphore(handle_, 1, nullptr);
}

HANDLE Semaphore::Duplicate() const {
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!handle_ || !DuplicateHandle(self, handle_, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}
