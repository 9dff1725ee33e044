// Allocation failures on demand, for tests of what the code does when memory
// runs out (as it does for a large block in a crowded 32-bit process).
//
// AllocationFault.cpp replaces the program's operator new and new[] (plain
// and nothrow): list it among the test program's own sources, so that it
// replaces them for the code compiled into that program (a DLL keeps its
// own). Blocks come from malloc, as the runtime's own operator new takes them,
// so the runtime's delete frees them.
#pragma once

#include <atomic>
#include <cstddef>

namespace testsupport {

// While it lives, every allocation of exactly `size` bytes fails: it throws
// std::bad_alloc, or returns null in the nothrow forms. With
// callingThreadOnly, only the allocations of the thread that made it fail.
class AllocationFault {
public:
    AllocationFault(std::size_t size, bool callingThreadOnly);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // How many allocations failed so far.
    int Failures() const;
};

} // namespace testsupport
