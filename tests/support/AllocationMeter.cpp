/*
 * Keeps a running total of the bytes held through operator new and the highest value it reached.
 * Take adds a block's size and raises the peak; Give reads the size back from the header and
 * subtracts it. Since callers get a pointer past that header, every form of delete here must go
 * through Give.
 */
#include "AllocationMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_base{0};

// Each block carries its size in front, in a header that keeps the block
// aligned for any type.
const size_t kHeader = alignof(std::max_align_t);

void* Take(size_t size) {
    void* raw = std::malloc(size + kHeader);
    if (!raw) return nullptr;
    *static_cast<size_t*>(raw) = size;
    const size_t held = g_held.fetch_add(size) + size;
    size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return static_cast<char*>(raw) + kHeader;
}

void Give(void* block) {
    if (!block) return;
    void* raw = static_cast<char*>(block) - kHeader;
    g_held.fetch_sub(*static_cast<size_t*>(raw));
    std::free(raw);
}

void* TakeOrThrow(size_t size) {
    void* p = Take(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

namespace testmeter {

void Reset() {
    // With 100 bytes held, base and peak both become 100; taking 50 and freeing them leaves the
    // peak at 150, so PeakBytes gives 50.
    g_base = g_held.load();
    g_peak = g_held.load();
}

size_t PeakBytes() {
    return g_peak.load() - g_base.load();
}

} // namespace testmeter

void* operator new(size_t size) {
    return TakeOrThrow(size);
}
void* operator new[](size_t size) {
    return TakeOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Take(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return Take(size ? size : 1);
}
void operator delete(void* p) noexcept {
    Give(p);
}
void operator delete[](void* p) noexcept {
    Give(p);
}
void operator delete(void* p, size_t) noexcept {
    Give(p);
}
void operator delete[](void* p, size_t) noexcept {
    Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Give(p);
}
