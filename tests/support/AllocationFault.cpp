/*
 * Each operator new below ends in Allocate, which asks MustFail whether to refuse the request
 * before it goes to malloc. An AllocationFault has no fields of its own: it sets three globals, so
 * two objects alive at once would overwrite each other's settings.
 */
#include "AllocationFault.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_failingSize{0};
std::atomic<DWORD> g_failingThread{0}; // 0: any thread
std::atomic<int> g_failures{0};

bool MustFail(std::size_t size) {
    if (size == 0 || g_failingSize.load() != size) return false;
    const DWORD thread = g_failingThread.load();
    if (thread != 0 && thread != GetCurrentThreadId()) return false;
    ++g_failures;
    return true;
}

void* Allocate(std::size_t size) noexcept {
    if (MustFail(size)) return nullptr;
    // malloc(0) may return null, which would read as a failure, so an empty request takes one
    // byte.
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    return block;
}

} // namespace

namespace testsupport {

AllocationFault::AllocationFault(std::size_t size, bool callingThreadOnly) {
    g_failures = 0;
    g_failingThread = callingThreadOnly ? GetCurrentThreadId() : 0;
    // Set last because a nonzero size arms the fault; the count and the thread are then already in
    // place.
    g_failingSize = size;
}

AllocationFault::~AllocationFault() {
    g_failingSize = 0;
    g_failingThread = 0;
}

int AllocationFault::Failures() const {
    return g_failures.load();
}

} // namespace testsupport

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}

void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
