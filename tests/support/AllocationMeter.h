// Counts the bytes a test program holds through operator new, for tests that
// bound what a piece of work may build. Linking AllocationMeter.cpp replaces
// the program's global operator new and delete; only the native build uses
// it (a Windows module's own allocations would not pass through it).
#pragma once

#include <cstddef>

namespace testmeter {

// Starts a new measurement: the peak is taken from what is held now.
void Reset();
// Most bytes held at once since Reset, beyond what was held at Reset.
size_t PeakBytes();

} // namespace testmeter
