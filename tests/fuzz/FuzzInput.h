// Small helpers shared by the fuzz targets: taking bytes off the front of an
// input, and the installed data files the programs read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzinput {

// Hands out the bytes of one input from the front; empty when used up.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_size == 0; }
    uint8_t Byte() {
        if (!m_size) return 0;
        --m_size;
        return *m_data++;
    }
    // The next n bytes (fewer at the end).
    std::string Take(size_t n) {
        if (n > m_size) n = m_size;
        std::string s(reinterpret_cast<const char*>(m_data), n);
        m_data += n;
        m_size -= n;
        return s;
    }
    std::string Rest() { return Take(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
};

} // namespace fuzzinput
