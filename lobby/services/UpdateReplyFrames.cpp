#include "UpdateReplyFrames.h"

namespace {

uint32_t Le32(const std::string& bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

CUpdateReplyFrames::CUpdateReplyFrames(uint32_t maxText) : m_maxText(maxText), m_skipping(0) {}

void CUpdateReplyFrames::Reset() {
    m_skipping = 0;
    m_pending.clear();
}

void CUpdateReplyFrames::Append(const char* bytes, size_t count) {
    // The rest of a too long frame first: never kept.
    const size_t dropped = count < m_skipping ? count : static_cast<size_t>(m_skipping);
    m_skipping -= static_cast<uint32_t>(dropped);
    m_pending.append(bytes + dropped, count - dropped);
}

bool CUpdateReplyFrames::Next(std::string& text) {
    while (m_skipping == 0 && m_pending.size() >= kHeaderSize) {
        const uint32_t length = Le32(m_pending);
        // Sizes are compared as what is here after the header, never as
        // header + length, which wraps in 32 bits.
        const size_t here = m_pending.size() - kHeaderSize;
        if (length > m_maxText) {
            const size_t taken = here < length ? here : static_cast<size_t>(length);
            m_skipping = length - static_cast<uint32_t>(taken);
            m_pending.erase(0, kHeaderSize + taken);
            continue;
        }
        if (here < length) return false;
        const std::string body = m_pending.substr(kHeaderSize, length);
        m_pending.erase(0, kHeaderSize + length);
        text = body.substr(0, body.find('\0'));
        return true;
    }
    return false;
}
