// The field cursor over received packets: packets shorter than their three
// header bytes, a bare header, and fields that fit or run past the end. Each
// packet is read once from a heap block of exactly its size (the sanitizers
// see any byte read past it) and once at the start of a larger block whose
// bytes after the packet hold a well-formed field, which a cursor that
// overran its packet would return.
#include "PacketForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct CursorCase {
    const char* what;
    std::vector<unsigned char> packet;
    std::vector<std::string> fields; // what Next gives, in order, before it refuses
};

// A field "X" that no packet of the table holds.
const unsigned char kBeyond[] = {3, 0x41, 1, 1, 0, 'X'};

std::vector<std::string> ReadAll(const unsigned char* packet, unsigned length) {
    PacketFieldCursor cursor(packet, length);
    std::vector<std::string> fields;
    std::string field;
    while (fields.size() < 8 && cursor.Next(field, kMaxPacketField))
        fields.push_back(field);
    return fields;
}

class PacketCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(PacketCursorTest, ReadsOnlyInsideThePacket) {
    const CursorCase& c = GetParam();
    const unsigned length = static_cast<unsigned>(c.packet.size());

    std::unique_ptr<unsigned char[]> exact(new unsigned char[length]);
    std::copy(c.packet.begin(), c.packet.end(), exact.get());
    EXPECT_EQ(c.fields, ReadAll(exact.get(), length)) << c.what << ", exact block";

    std::vector<unsigned char> padded(c.packet);
    padded.insert(padded.end(), kBeyond, kBeyond + sizeof kBeyond);
    padded.insert(padded.end(), kBeyond, kBeyond + sizeof kBeyond);
    EXPECT_EQ(c.fields, ReadAll(padded.data(), length)) << c.what << ", larger block";
}

TEST_P(PacketCursorTest, RawBytesStayInsideThePacket) {
    const CursorCase& c = GetParam();
    const unsigned length = static_cast<unsigned>(c.packet.size());
    std::unique_ptr<unsigned char[]> exact(new unsigned char[length]);
    std::copy(c.packet.begin(), c.packet.end(), exact.get());
    PacketFieldCursor cursor(exact.get(), length);
    const unsigned body = length > 3 ? length - 3 : 0;
    std::string out;
    EXPECT_FALSE(cursor.Raw(out, body + 1)) << c.what;
    ASSERT_TRUE(cursor.Raw(out, body)) << c.what;
    EXPECT_EQ(std::string(c.packet.begin() + (length - body), c.packet.end()), out) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, PacketCursorTest,
    ::testing::Values(
        CursorCase{"no bytes", {}, {}}, CursorCase{"one byte", {1}, {}},
        CursorCase{"two bytes", {1, 0x41}, {}}, CursorCase{"header only", {1, 0x41, 1}, {}},
        CursorCase{"half a length word", {1, 0x41, 1, 2}, {}},
        CursorCase{"empty field", {1, 0x41, 1, 0, 0}, {""}},
        CursorCase{"two fields", {1, 0x41, 1, 2, 0, 'a', 'b', 1, 0, 'c'}, {"ab", "c"}},
        CursorCase{"field past the end", {1, 0x41, 1, 1, 0, 'a', 3, 0, 'b', 'c'}, {"a"}},
        CursorCase{"text up to its NUL", {1, 0x41, 1, 3, 0, 'a', 0, 'b'}, {"a"}}));

} // namespace
