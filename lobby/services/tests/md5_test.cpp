// The shared digest, the login's secrets and the machine identifier text.
#include "LoginTicket.h"
#include "MachineId.h"
#include "Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes (i * 7 + 3) mod 251 for i from 0: no NUL in the first 250, so the
// texts can also go through the NUL-terminated form.
std::string Pattern(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>((i * 7 + 3) % 251);
    return text;
}

struct Case {
    std::string input;
    const char* digest;
};

TEST(Md5, MatchesRfc1321TestSuite) {
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    const Md5 md5;
    for (const Case& c : cases) {
        EXPECT_EQ(c.digest, md5.HexDigest(c.input)) << "input of " << c.input.size() << " bytes";
        EXPECT_EQ(c.digest, md5.HexDigest(c.input.c_str(), 0)) << "NUL-terminated form";
    }
}

// Every length that is not a non-zero multiple of 64 gives the published
// MD5, across the boundaries of the padding (55/56 bytes: the length moves to
// an extra block; 63, 65: around a whole block).
TEST(Md5, PublishedValueWheneverTheLengthIsNotAWholeNumberOfBlocks) {
    const struct {
        size_t length;
        const char* digest;
    } cases[] = {
        {1, "8666683506aacd900bbd5a74ac4edf68"},   {55, "030157be00035d098644cfc70e5deaea"},
        {56, "8e758df1ec8681fc06daa64253668f13"},  {57, "7cc4dbe44c422ac3e98466e4ff92bb95"},
        {63, "4a805576b511a836fefee199fb797ae5"},  {65, "940b4e909b09d4828b0eebe642613192"},
        {119, "c78b1987e67f5f382adb7de5fed3e55e"}, {120, "4bebaf2293f8b2e434f1a4f024eea593"},
        {127, "72a9cc53dbae65d0146d626d46f6fb74"}, {129, "ed0fec46be329a097e88d7e3a1643f35"},
        {191, "35ba52ded9d6724532ca37991198df91"}, {193, "5ff7977675fc155c895052b4509390ed"},
    };
    const Md5 md5;
    for (const auto& c : cases) {
        const std::string text = Pattern(c.length);
        EXPECT_EQ(c.digest, md5.HexDigest(text.data(), static_cast<unsigned>(text.size())))
            << c.length << " bytes";
    }
}

// A whole number of blocks gets no 0x80 byte: the value differs from the
// published MD5 of the same input (second column). The first column was
// computed apart from this code, by an MD5 written from RFC 1321 with the
// padding changed as described in Md5.h.
TEST(Md5, NoEndMarkerAfterAWholeNumberOfBlocks) {
    const struct {
        std::string input;
        const char* shared;
        const char* published;
    } cases[] = {
        {Pattern(64), "c83ae1d8afce2dbf1ca3546ba79c78d3", "7a0cbe2eab91195c56eae7f83588d243"},
        {Pattern(128), "93aed6ab68c1137c71d42fd911284a2a", "087b965e51e4b1200ebfd13e9761caa5"},
        {Pattern(192), "5a0a52ffb270fe521bfb938826ef6c00", "ea2569c5d39f81b7d5cfabd2a35bafc4"},
        {std::string(64, 'a'), "fdbb18a4bc912050c64979d90fb1d1b5",
         "014842d480b571495a4a0363793f7367"},
    };
    const Md5 md5;
    for (const auto& c : cases) {
        const std::string digest =
            md5.HexDigest(c.input.data(), static_cast<unsigned>(c.input.size()));
        EXPECT_EQ(c.shared, digest) << c.input.size() << " bytes";
        EXPECT_NE(c.published, digest) << c.input.size() << " bytes";
    }
}

TEST(Md5, LengthZeroMeansUpToTheNul) {
    const char text[] = "abc\0def";
    const Md5 md5;
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", md5.HexDigest(text, 0));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", md5.HexDigest(text, 3));
    // With a length, the NUL and what follows it count.
    EXPECT_EQ("a5e4d5963ae44c1f4bfb37b1a3d55a3c", md5.HexDigest(text, 7));
}

TEST(LoginTicket, CredentialDigestIsUpperCaseDigestOfPassPhraseAndSalt) {
    // MD5 of "secretvekmoqtz", in upper case.
    EXPECT_EQ("BCE1AC67D2B88B5952113600BD557A43", CredentialDigest("secret", "vekmoqtz"));
}

// Key of 32 characters: the second input is exactly 64 bytes (32-digit inner
// digest, then the key), the case where the variant matters. The expected
// values were computed apart from this code, as in the test above.
TEST(LoginTicket, ThirtyTwoCharacterKeyUsesTheSharedPadding) {
    const std::string credential = "0123456789ABCDEF0123456789ABCDEF";
    const std::string key = "00112233445566778899aabbccddeeff";
    EXPECT_EQ("200fe83a37a63feabfebbef6c6fbd0de", Md5().HexDigest(credential + "vekmoqtz"));
    EXPECT_EQ("1972746e5e683cf39971c309fe7963b5", LoginTicket(credential, "vekmoqtz", key));
    // What a plain MD5 would have given for the second step.
    EXPECT_NE("50b14e03f10f463430d46cdf94515cec", LoginTicket(credential, "vekmoqtz", key));
}

TEST(LoginTicket, SaltSettingFallsBackToTheDefault) {
    EXPECT_EQ(std::string(kDefaultLoginSalt), ChooseLoginSalt(""));
    EXPECT_EQ("abcdefgh", ChooseLoginSalt("abcdefgh"));
    EXPECT_EQ(8u, std::string(kDefaultLoginSalt).size());
}

TEST(MachineId, NodeBytesInHexWithoutLeadingZeros) {
    const struct {
        unsigned char node[6];
        const char* text;
    } cases[] = {
        {{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, "0-1a-2b-3c-4d-5e"},
        {{0x05, 0x0a, 0xff, 0x10, 0x01, 0x00}, "5-a-ff-10-1-0"},
        {{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01}, "de-ad-be-ef-0-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FormatMachineId(true, c.node));
}

TEST(MachineId, NoUuidGivesFiveHyphens) {
    const unsigned char node[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ("-----", FormatMachineId(false, node));
}

} // namespace
