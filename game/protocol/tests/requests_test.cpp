// Golden texts of the request builders, byte for byte.
#include "GameProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Builder = std::function<unsigned char*(CGameProtocol&, unsigned*)>;

// One row of the golden table. The name ends up in the test's name, build calls one builder on a
// fresh CGameProtocol, and expected is compared as a whole, so even a changed attribute order
// fails.
struct RequestCase {
    const char* name;
    Builder build;
    const char* expected;
};

// Takes over the array and returns a copy, so the text is freed on each way out. A null text comes
// back as "<null>", which turns a refused request into a readable mismatch instead of a read
// through null.
std::string Take(unsigned char* text, unsigned length) {
    std::unique_ptr<unsigned char[]> owned(text);
    if (!text) return "<null>";
    // The length leaves out the terminating zero, and strlen needs that zero to be there. EXPECT
    // is used because ASSERT can't stand in a function that returns a value.
    EXPECT_EQ(length, std::strlen(reinterpret_cast<char*>(text)));
    return std::string(reinterpret_cast<char*>(text), length);
}

class RequestTextTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTextTest, WritesTheGoldenText) {
    CGameProtocol protocol;
    // No golden text has this length, so a builder that leaves the length unwritten is caught by
    // the comparison in Take.
    unsigned length = 12345;
    // The build is a statement of its own so that length is already set when it is copied into
    // Take's argument.
    unsigned char* text = GetParam().build(protocol, &length);
    EXPECT_EQ(Take(text, length), GetParam().expected);
}

// Adjacent raw strings join into one text with no line break. The rows fix details that look
// accidental but are compared: the game is "QTZ", "Lobby" or "lobby", and ReadyForPlaying,
// CancelAutoPlay, AutoPlay and JiaoFen carry no type attribute. The Double rows expect "True" for
// 2 and 4 and "False" for 1, 0 and -5, while AskForLandLord expects "True" for -3, so a negative
// number counts differently in the two.
const RequestCase kRequests[] = {
    {"PlayerInfoValidate",
     [](CGameProtocol& p, unsigned* n) {
         return p.BuildPlayerInfoValidate("1001", "tk9", "2.1", n);
     },
     R"(<GameMessage game="QTZ"><Message name="PlayerInfoValidate" type="Request">)"
     R"(<player id="1001" validation="tk9" version="2.1"/></Message></GameMessage>)"},
    {"RequestDesk", [](CGameProtocol& p, unsigned* n) { return p.BuildRequestDesk("r17", n); },
     R"(<GameMessage game="QTZ"><Message name="RequestDesk" type="Request">)"
     R"(<room id="r17"/></Message></GameMessage>)"},
    {"ReadyForPlaying",
     [](CGameProtocol& p, unsigned* n) { return p.BuildReadyForPlaying("1001", n); },
     R"(<GameMessage game="QTZ"><Message name="ReadyForPlaying">)"
     R"(<player id="1001"/></Message></GameMessage>)"},
    {"Leaving", [](CGameProtocol& p, unsigned* n) { return p.BuildLeaving(n); },
     R"(<GameMessage game="QTZ"><Message name="Leaving" type="Request"/></GameMessage>)"},
    {"CancelAutoPlay",
     [](CGameProtocol& p, unsigned* n) { return p.BuildCancelAutoPlay("1001", n); },
     R"(<GameMessage game="QTZ"><Message name="CancelAutoPlay">)"
     R"(<player id="1001"/></Message></GameMessage>)"},
    {"AutoPlay", [](CGameProtocol& p, unsigned* n) { return p.BuildAutoPlay("1001", n); },
     R"(<GameMessage game="QTZ"><Message name="AutoPlay">)"
     R"(<player id="1001"/></Message></GameMessage>)"},
    {"Bet", [](CGameProtocol& p, unsigned* n) { return p.BuildBet("1002", "500", n); },
     R"(<GameMessage game="QTZ"><Message name="Bet" type="Request">)"
     R"(<bet player="1002" money="500"/></Message></GameMessage>)"},
    {"RequestCreateGame",
     [](CGameProtocol& p, unsigned* n) {
         // Five different values, so two arguments swapped inside the builder would show in the
         // text.
         return p.BuildRequestCreateGame("1001", "r17", "pw", "1000", "50", n);
     },
     R"(<GameMessage game="Lobby"><Message name="RequestCreateGame" type="Request">)"
     R"(<player id="1001" roomid="r17" password="pw" minmoney="1000" stack="50"/>)"
     R"(</Message></GameMessage>)"},
    {"RequestEnterGame",
     [](CGameProtocol& p, unsigned* n) { return p.BuildRequestEnterGame("g5", "r17", "pw", n); },
     R"(<GameMessage game="Lobby"><Message name="RequestEnterGame" type="Request">)"
     R"(<game id="g5" roomid="r17" password="pw"/></Message></GameMessage>)"},
    {"DoubleLevel2", [](CGameProtocol& p, unsigned* n) { return p.BuildDouble("1001", 2, n); },
     R"(<GameMessage game="QTZ"><Message name="Double" type="Request">)"
     R"(<player id="1001" double="True"/></Message></GameMessage>)"},
    {"DoubleLevel1", [](CGameProtocol& p, unsigned* n) { return p.BuildDouble("1001", 1, n); },
     R"(<GameMessage game="QTZ"><Message name="Double" type="Request">)"
     R"(<player id="1001" double="False"/></Message></GameMessage>)"},
    {"DoubleLevel0", [](CGameProtocol& p, unsigned* n) { return p.BuildDouble("1001", 0, n); },
     R"(<GameMessage game="QTZ"><Message name="Double" type="Request">)"
     R"(<player id="1001" double="False"/></Message></GameMessage>)"},
    {"DoubleNegative", [](CGameProtocol& p, unsigned* n) { return p.BuildDouble("1001", -5, n); },
     R"(<GameMessage game="QTZ"><Message name="Double" type="Request">)"
     R"(<player id="1001" double="False"/></Message></GameMessage>)"},
    {"DoubleLevel4", [](CGameProtocol& p, unsigned* n) { return p.BuildDouble("1001", 4, n); },
     R"(<GameMessage game="QTZ"><Message name="Double" type="Request">)"
     R"(<player id="1001" double="True"/></Message></GameMessage>)"},
    {"AskForLandLordYes",
     [](CGameProtocol& p, unsigned* n) { return p.BuildAskForLandLord("1001", -3, n); },
     R"(<GameMessage game="QTZ"><Message name="AskForLandLord" type="Request">)"
     R"(<player id="1001" askforlandlord="True"/></Message></GameMessage>)"},
    {"AskForLandLordNo",
     [](CGameProtocol& p, unsigned* n) { return p.BuildAskForLandLord("1001", 0, n); },
     R"(<GameMessage game="QTZ"><Message name="AskForLandLord" type="Request">)"
     R"(<player id="1001" askforlandlord="False"/></Message></GameMessage>)"},
    {"JiaoFen", [](CGameProtocol& p, unsigned* n) { return p.BuildJiaoFen("1001", 3, n); },
     R"(<GameMessage game="QTZ"><Message name="JiaoFen">)"
     R"(<player id="1001" score="3"/></Message></GameMessage>)"},
    {"JiaoFenNegative", [](CGameProtocol& p, unsigned* n) { return p.BuildJiaoFen("1001", -1, n); },
     R"(<GameMessage game="QTZ"><Message name="JiaoFen">)"
     R"(<player id="1001" score="-1"/></Message></GameMessage>)"},
    // Colour bytes from the lowest: 121, 219, 255, and a fourth that is ignored.
    {"Chat",
     [](CGameProtocol& p, unsigned* n) {
         // 0x79 is 121, 0xDB is 219 and 0xFF is 255. The top byte 0xAA, which would be 170,
         // appears nowhere in the text.
         return p.BuildChat(0xAAFFDB79u, "Lin", " ", "hello all", n);
     },
     R"(<GameMessage game="lobby"><Message name="Chat" type="Request">)"
     R"(<Chat sysmsg="0" color="121,219,255" playername="Lin" messageplace="desk" sendto=" ")"
     R"( chatcontent="hello all"/></Message></GameMessage>)"},
    {"ChatBlack", [](CGameProtocol& p, unsigned* n) { return p.BuildChat(0, "a", "b", "", n); },
     R"(<GameMessage game="lobby"><Message name="Chat" type="Request">)"
     R"(<Chat sysmsg="0" color="0,0,0" playername="a" messageplace="desk" sendto="b")"
     R"( chatcontent=""/></Message></GameMessage>)"},
    // Typed text cannot change the structure of the request.
    {"ChatWithMarkup",
     [](CGameProtocol& p, unsigned* n) {
         // Only the lowest colour byte is set, which gives "255,0,0". Quotes and angle brackets
         // become references in the name as well as in the content, while the ampersand followed
         // by a space stays as typed.
         return p.BuildChat(0xFF, "x\"y", " ", "<b>\"hi\" & bye</b>", n);
     },
     R"(<GameMessage game="lobby"><Message name="Chat" type="Request">)"
     R"(<Chat sysmsg="0" color="255,0,0" playername="x&quot;y" messageplace="desk" sendto=" ")"
     R"( chatcontent="&lt;b&gt;&quot;hi&quot; & bye&lt;/b&gt;"/></Message></GameMessage>)"},
};

INSTANTIATE_TEST_SUITE_P(Builders, RequestTextTest, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a row name must keep to that. The JiaoFen
                             // row runs as Builders/RequestTextTest.WritesTheGoldenText/JiaoFen.
                             return std::string(info.param.name);
                         });

TEST(RequestText, TooLongForTheWriterGivesNullAndLengthZero) {
    CGameProtocol protocol;
    // Starts at a value other than 0, so the 0 expected below must have been written by the
    // failing builder.
    unsigned length = 77;
    unsigned char* text = protocol.BuildChat(0, "p", " ", std::string(10000, 'x'), &length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0u);
    // Deleting null does nothing; the line matters only when the expectation above failed and a
    // text did come back.
    delete[] text;
}

TEST(RequestText, ChatJustFittingTheWriterIsBuilt) {
    CGameProtocol protocol;
    unsigned length = 0;
    // A chat with empty content measures the fixed part of the request. ASSERT stops here on null,
    // because the sum below would then rest on a meaningless length.
    unsigned char* empty = protocol.BuildChat(0, "p", " ", "", &length);
    ASSERT_NE(empty, nullptr);
    delete[] empty;
    // Each 'x' needs no escaping and adds exactly one byte. With a fixed part of 200 bytes, for
    // example, room would be 9799. It has to be worked out now, since the next build overwrites
    // length.
    const unsigned room = 9999 - length; // the content that still fits
    unsigned char* full = protocol.BuildChat(0, "p", " ", std::string(room, 'x'), &length);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(length, 9999u);
    delete[] full;
    // One byte more would make 10000, and the whole request is refused rather than cut.
    unsigned char* over = protocol.BuildChat(0, "p", " ", std::string(room + 1, 'x'), &length);
    EXPECT_EQ(over, nullptr);
    delete[] over;
}

} // namespace
