// CUpdateReplyFrames: the update server's reply frames gathered from the
// bytes of successive receives. A frame is the body length (32-bit
// little-endian), a kind byte that is not looked at, and the body.
//
// A frame whose body is longer than the longest text accepted is dropped
// whole, however long it says it is: its bytes are counted off as they
// arrive and never kept. Every size is computed so that it cannot wrap, in
// 32 bits as in 64 (a frame announcing 0xFFFFFFFB bytes drops that many).
// What is kept never exceeds one accepted frame and one receive.
//
// Threads: one thread at a time (the update connection's receive thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CUpdateReplyFrames {
public:
    static const size_t kHeaderSize = 5;

    explicit CUpdateReplyFrames(uint32_t maxText);

    // Forgets every byte received so far (a new connection).
    void Reset();
    // The bytes of one receive.
    void Append(const char* bytes, size_t count);
    // Takes the next whole frame's body, up to its first NUL; false when no
    // whole frame is there yet.
    bool Next(std::string& text);
    // Bytes of a too long frame still to drop.
    uint32_t Skipping() const { return m_skipping; }
    // Bytes kept for frames still incomplete.
    size_t Pending() const { return m_pending.size(); }

private:
    uint32_t m_maxText;
    uint32_t m_skipping;
    std::string m_pending;
};
