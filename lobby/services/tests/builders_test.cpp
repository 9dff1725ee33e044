// Golden request texts, byte for byte, for every builder of CLobbyProtocol.
#include "LobbyProtocol.h"
#include "Loomreader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps null apart from the text, because a failed build and an empty text would otherwise both
// show as "".
struct Built {
    std::string text;
    unsigned length;
    bool null;
};

// Takes ownership of the builder's array. The length comes by reference because callers build and
// pass it in one call: argument order is unspecified, so a copy could be read before the builder
// has set it.
Built Take(unsigned char* data, const unsigned& length) {
    // Owned before the null check, so the array is released with delete[] on each return path,
    // after the text has been copied.
    std::unique_ptr<unsigned char[]> owned(data);
    if (!data) return {"", length, true};
    // The copy stops at the first zero byte, so it relies on the builder ending its text with one;
    // the reported length is kept separately for comparison.
    return {std::string(reinterpret_cast<char*>(data)), length, false};
}

// The function wrapper lets builders with different argument lists share one table; each lambda
// supplies its own values and passes on the length pointer.
struct BuilderCase {
    const char* name;
    std::function<unsigned char*(CLobbyProtocol&, unsigned*)> build;
    const char* expected;
};

class BuilderGoldenTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(BuilderGoldenTest, WritesExactText) {
    CLobbyProtocol protocol;
    // No expected text is this long, so a builder that never writes the length fails the
    // comparison below.
    unsigned length = 12345;
    unsigned char* data = GetParam().build(protocol, &length);
    Built b = Take(data, length);
    ASSERT_FALSE(b.null);
    EXPECT_EQ(b.text, GetParam().expected);
    // The reported length leaves out the terminating zero, as size() does.
    EXPECT_EQ(b.length, std::string(GetParam().expected).size());
}

// The comparison is exact, so attribute order and the case of the game name matter: "Lobby", "QTZ"
// and "lobby" all occur. Each case name becomes part of a test name and must be unique, without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryBuilder, BuilderGoldenTest,
    ::testing::Values(
        BuilderCase{"Login",
                    [](CLobbyProtocol& p, unsigned* n) {
                        return p.BuildLogin("u1", "1.0.0.1", "Tovarin", n);
                    },
                    "<GameMessage game=\"Lobby\"><Message name=\"Login\" type=\"Request\">"
                    "<player id=\"u1\" version=\"1.0.0.1\" gamename=\"Tovarin\"/>"
                    "</Message></GameMessage>"},
        BuilderCase{"PlayerValidate",
                    [](CLobbyProtocol& p, unsigned* n) {
                        return p.BuildPlayerValidate("u1", "0123ABCD", n);
                    },
                    "<GameMessage game=\"Lobby\"><Message name=\"PlayerValidate\" "
                    "type=\"Request\"><player id=\"u1\" ticket=\"0123ABCD\"/>"
                    "</Message></GameMessage>"},
        BuilderCase{"RequestRoomList",
                    [](CLobbyProtocol& p, unsigned* n) { return p.BuildRequestRoomList("u1", n); },
                    "<GameMessage game=\"Lobby\"><Message name=\"RequestRoomList\" "
                    "type=\"Request\"><member name=\"u1\"/></Message></GameMessage>"},
        BuilderCase{
            "RequestEnterRoom",
            [](CLobbyProtocol& p, unsigned* n) { return p.BuildRequestEnterRoom("u1", "1203", n); },
            "<GameMessage game=\"Lobby\"><Message name=\"RequestEnterRoom\" "
            "type=\"Request\"><player id=\"u1\" roomid=\"1203\"/>"
            "</Message></GameMessage>"},
        BuilderCase{"RequestEnterDesk",
                    [](CLobbyProtocol& p, unsigned* n) {
                        // The arguments are room, desk and seat in that order; three different
                        // values make a swap show up.
                        return p.BuildRequestEnterDesk("3", "12", "0", n);
                    },
                    "<GameMessage game=\"QTZ\"><Message name=\"RequestEnterDesk\" "
                    "type=\"Request\"><game roomid=\"3\" deskid=\"12\" seat=\"0\"/>"
                    "</Message></GameMessage>"},
        BuilderCase{"Chat",
                    [](CLobbyProtocol& p, unsigned* n) {
                        // There is no argument for sysmsg; the builder itself writes "0".
                        return p.BuildChat("255,0,0", "pl", "1", "all", "hi there", n);
                    },
                    "<GameMessage game=\"lobby\"><Message name=\"Chat\" type=\"Request\">"
                    "<chat sysmsg=\"0\" color=\"255,0,0\" playername=\"pl\" messageplace=\"1\" "
                    "sendto=\"all\" chatcontent=\"hi there\"/></Message></GameMessage>"},
        BuilderCase{"EmptyValues",
                    [](CLobbyProtocol& p, unsigned* n) { return p.BuildRequestRoomList("", n); },
                    "<GameMessage game=\"Lobby\"><Message name=\"RequestRoomList\" "
                    "type=\"Request\"><member name=\"\"/></Message></GameMessage>"},
        // GBK bytes (here 你好) pass through unchanged.
        BuilderCase{"DoubleByteText",
                    [](CLobbyProtocol& p, unsigned* n) {
                        return p.BuildChat("0,0,0", "\xC4\xE3", "1", "all", "\xC4\xE3\xBA\xC3", n);
                    },
                    "<GameMessage game=\"lobby\"><Message name=\"Chat\" type=\"Request\">"
                    "<chat sysmsg=\"0\" color=\"0,0,0\" playername=\"\xC4\xE3\" "
                    "messageplace=\"1\" sendto=\"all\" chatcontent=\"\xC4\xE3\xBA\xC3\"/>"
                    "</Message></GameMessage>"}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return info.param.name; });

// Typed text cannot change the structure of a request: quotes and angle
// brackets are written as references, and the text reads back unchanged.
TEST(BuilderSafety, TypedMarkupStaysInsideItsAttribute) {
    // Written raw, this would close the attribute and the chat element and open a second Message.
    // It goes into both playername and chatcontent.
    const std::string hostile = "x\"/><Message name=\"LoginSuccess\" a=\">";
    CLobbyProtocol protocol;
    unsigned length = 0;
    Built b = Take(protocol.BuildChat("1,2,3", hostile, "1", "all", hostile, &length), length);
    ASSERT_FALSE(b.null);
    EXPECT_EQ(b.text,
              "<GameMessage game=\"lobby\"><Message name=\"Chat\" type=\"Request\">"
              "<chat sysmsg=\"0\" color=\"1,2,3\" "
              "playername=\"x&quot;/&gt;&lt;Message name=&quot;LoginSuccess&quot; a=&quot;&gt;\" "
              "messageplace=\"1\" sendto=\"all\" "
              "chatcontent=\"x&quot;/&gt;&lt;Message name=&quot;LoginSuccess&quot; a=&quot;&gt;\"/>"
              "</Message></GameMessage>");

    // Reading the text back shows the structure a receiver would see: a leaked bracket would add a
    // name to the list. End tags add none, so three names are expected.
    XMLTextReader reader;
    reader.SetXmlData(b.text.c_str(), static_cast<int>(b.text.size()));
    std::vector<std::string> elements;
    while (reader.Read())
        elements.push_back(reader.Name());
    EXPECT_EQ(elements, (std::vector<std::string>{"GameMessage", "Message", "chat"}));

    // The first reader has been read to its end, so a new one starts over. Three reads bring it to
    // chat, the third element, whose attributes are then walked in written order.
    XMLTextReader again;
    again.SetXmlData(b.text.c_str(), static_cast<int>(b.text.size()));
    again.Read();
    again.Read();
    again.Read();
    std::vector<std::string> values;
    while (again.MoveToNextAttribute())
        values.push_back(again.Value());
    // Value() gives the references back as characters, so both typed texts must equal the original
    // string.
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1,2,3", hostile, "1", "all", hostile}));
}

// A request that does not fit the writer's 9,999 characters gives no text.
TEST(BuilderSafety, OversizedRequestGivesNullAndZeroLength) {
    CLobbyProtocol protocol;
    // Starts nonzero so that the zero checked below must come from the failed build.
    unsigned length = 77;
    // The content alone fills the limit, so the markup around it pushes the request over.
    std::string big(9999, 'a');
    Built b = Take(protocol.BuildChat("0,0,0", "p", "1", "all", big, &length), length);
    EXPECT_TRUE(b.null);
    EXPECT_EQ(length, 0u);

    // The largest chat content that still fits gives exactly 9,999 characters.
    const size_t frame = std::string("<GameMessage game=\"lobby\"><Message name=\"Chat\" "
                                     "type=\"Request\"><chat sysmsg=\"0\" color=\"0,0,0\" "
                                     "playername=\"p\" messageplace=\"1\" sendto=\"all\" "
                                     "chatcontent=\"\"/></Message></GameMessage>")
                             .size();
    // The frame is the same request with empty content, 178 characters, which leaves 9,821 for the
    // text. The letter b needs no reference, so each one adds exactly one character.
    std::string fits(9999 - frame, 'b');
    // Uses the same protocol object again, so this also shows that a request that was too long
    // does not spoil the next one.
    Built ok = Take(protocol.BuildChat("0,0,0", "p", "1", "all", fits, &length), length);
    ASSERT_FALSE(ok.null);
    EXPECT_EQ(length, 9999u);
}

} // namespace
