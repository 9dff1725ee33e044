/*
 * Converts 32-bit values to and from bytes, lowest byte first whatever the host's order; signed
 * values travel as their unsigned bit pattern. 0x01020304 is stored as 04 03 02 01.
 */
#include "Archive.h"

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(const BYTE* data, UINT size)
    : m_mode(load), m_data(data), m_size(data ? size : 0) {}

CArchive& CArchive::operator<<(int32_t value) {
    WriteWord(static_cast<uint32_t>(value));
    return *this;
}

CArchive& CArchive::operator<<(uint32_t value) {
    WriteWord(value);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value) {
    value = static_cast<int32_t>(ReadWord());
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value) {
    value = ReadWord();
    return *this;
}

uint32_t CArchive::ReadWord() {
    // The position never passes the size, so the subtraction cannot wrap. A failed read jumps to
    // the end, which makes every later read fail too.
    if (m_mode != load || m_size - m_position < 4) {
        m_failed = true;
        m_position = m_size;
        return 0;
    }
    const BYTE* p = m_data + m_position;
    m_position += 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void CArchive::WriteWord(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        m_stored.push_back(static_cast<BYTE>(value >> shift));
}
