/*
 * Computes the login digest over an input held whole in memory. HexDigest runs Transform on each
 * full 64-byte block, then pads what is left into one or two further blocks and writes the state
 * as hexadecimal. The four state words carry the result from block to block, so the blocks must be
 * taken in input order.
 */
#include "Md5.h"

#include <cstdint>
#include <cstring>

namespace {

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must stay within 1 to 31, as the values of kShift do: shifting by 32 is undefined.
inline uint32_t Rotate(uint32_t x, unsigned n) {
    return (x << n) | (x >> (32 - n));
}

void Transform(uint32_t state[4], const unsigned char block[64]) {
    uint32_t x[16];
    // Bytes are assembled low first, whatever the machine's byte order: 01 02 03 04 gives
    // 0x04030201.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned i = 0; i < 64; ++i) {
        const unsigned round = i / 16;
        uint32_t f;
        unsigned k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        // Step 17, for example, adds word (5 * 17 + 1) % 16 = 6 and rotates by kShift[1][1], which
        // is 9.
        const uint32_t next = b + Rotate(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

std::string Md5::HexDigest(const char* text, unsigned length) const {
    if (!text) text = "";
    if (length == 0) length = static_cast<unsigned>(std::strlen(text));
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);

    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    unsigned done = 0;
    // An input of 150 bytes gives two blocks here and leaves 22 bytes for the padding.
    for (; length - done >= 64; done += 64)
        Transform(state, in + done);

    unsigned char block[64];
    std::memset(block, 0, sizeof block);
    const unsigned rest = length - done;
    std::memcpy(block, in + done, rest);
    // The shared variant: the end marker only after a partial block or an
    // empty input, never after a whole number of blocks.
    if (rest != 0 || length == 0) block[rest] = 0x80;
    // The length field starts at byte 56. With 55 bytes left the marker still fits before it; with
    // 56 it does not, so this block goes out first and a zeroed one takes the length.
    if (rest >= 56) {
        Transform(state, block);
        std::memset(block, 0, sizeof block);
    }
    const uint32_t bits = length * 8u;
    for (int i = 0; i < 4; ++i)
        block[56 + i] = static_cast<unsigned char>(bits >> (8 * i));
    Transform(state, block);

    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint32_t word : state)
        for (int i = 0; i < 4; ++i) {
            // Low byte first: a word 0x67452301 prints as "01234567".
            const unsigned byte = (word >> (8 * i)) & 0xff;
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    return out;
}

std::string Md5::HexDigest(const std::string& text) const {
    // An empty string must not fall back to a NUL scan of another text.
    if (text.empty()) return HexDigest("", 0);
    // The explicit size keeps bytes after an embedded NUL in the digest.
    return HexDigest(text.data(), static_cast<unsigned>(text.size()));
}
