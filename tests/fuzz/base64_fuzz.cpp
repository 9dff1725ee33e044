// Base64 decoding of a received value: never more than three bytes for four
// characters.
#include "Base64.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string out =
        Base64Decode(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (out.size() > size / 4 * 3 + 2) __builtin_trap();
    return 0;
}
