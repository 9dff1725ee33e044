/*
 * Checks the exact text XMLTextWriter produces, its length limit, and that written values survive
 * being read. Start, attribute and end calls record elements, with attributes going to the
 * innermost one still open; GetXmlData then turns the record into an array the caller frees, and
 * reports its length. A table pairs such calls with the expected text, covering tag forms, nesting
 * and escaping. The limit tests work around 9999 characters, beyond which the result is null with
 * length 0. The last test passes values through the writer and then XMLTextReader.
 */
#include "Loomreader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// One serialisation, copied out. The null flag is needed because a refused text and an empty
// document both leave text empty.
struct Text {
    std::string text;
    unsigned length;
    bool null;
};

Text Serialise(XMLTextWriter& w) {
    // A value no test expects, so a length of 0 after a refusal must have been set by GetXmlData.
    unsigned length = 12345;
    std::unique_ptr<unsigned char[]> data(w.GetXmlData(&length));
    if (!data) return {"", length, true};
    // Built up to the closing NUL and not from length, so comparing the string's size with length
    // checks one against the other.
    return {std::string(reinterpret_cast<char*>(data.get())), length, false};
}

struct WriterCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(XMLTextWriter&)> build;
    const char* expected;
};

class WriterTextTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterTextTest, WritesExactText) {
    XMLTextWriter w;
    GetParam().build(w);
    Text t = Serialise(w);
    ASSERT_FALSE(t.null);
    EXPECT_EQ(t.text, GetParam().expected);
    EXPECT_EQ(t.length, std::string(GetParam().expected).size());
}

// An element closed without children is written as "/>", and one with children gets an end tag.
// One that is never closed also gets an end tag, even without children: <a></a>.
const WriterCase kWriterCases[] = {
    {"Empty", [](XMLTextWriter&) {}, ""},
    {"AttributesAndLeaves",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteAttributeString("x", "1");
         w.WriteStartElement("b");
         w.WriteEndElement();
         w.WriteStartElement("c");
         w.WriteAttributeString("y", "");
         w.WriteEndElement();
         w.WriteEndElement();
     },
     "<a x=\"1\"><b/><c y=\"\"/></a>"},
    {"LeafFollowsStartNotNesting",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteStartElement("b");
         w.WriteStartElement("c");
         w.WriteEndElement();
         w.WriteEndElement();
         w.WriteStartElement("d");
         w.WriteEndElement();
         w.WriteEndElement();
     },
     "<a><b><c/></b><d/></a>"},
    {"NeverClosedGetsEndTag", [](XMLTextWriter& w) { w.WriteStartElement("a"); }, "<a></a>"},
    {"AttributeAfterChildGoesToInnermostOpen",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteStartElement("b");
         w.WriteEndElement();
         // b is closed, so a is the innermost open element. Its start tag is only written out by
         // GetXmlData, which lets the attribute land there although a child came first.
         w.WriteAttributeString("late", "v");
         w.WriteEndElement();
     },
     "<a late=\"v\"><b/></a>"},
    {"DuplicateAttributesKeptInOrder",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteAttributeString("k", "1");
         // Names are not compared with earlier ones: a repeated name adds a second attribute and
         // does not overwrite the first.
         w.WriteAttributeString("k", "2");
         w.WriteEndElement();
     },
     "<a k=\"1\" k=\"2\"/>"},
    {"ProtocolEnvelope",
     [](XMLTextWriter& w) {
         w.WriteStartElement("GameMessage");
         w.WriteAttributeString("game", "QTZ");
         w.WriteStartElement("Message");
         w.WriteAttributeString("name", "ChuPai");
         w.WriteStartElement("Card");
         w.WriteAttributeString("value", "3");
         w.WriteEndElement();
         w.WriteStartElement("Card");
         w.WriteAttributeString("value", "4");
         w.WriteEndElement();
         w.WriteEndElement();
         w.WriteEndElement();
     },
     "<GameMessage game=\"QTZ\"><Message name=\"ChuPai\"><Card value=\"3\"/><Card "
     "value=\"4\"/></Message></GameMessage>"},
    {"SiblingTopLevelClosesPending",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteStartElement("b");
         w.WriteEndElement();
         w.WriteEndElement();
         w.WriteStartElement("z");
         w.WriteEndElement();
     },
     "<a><b/></a><z/>"},
    {"StructuralCharactersInValuesAreReferences",
     [](XMLTextWriter& w) {
         w.WriteStartElement("Chat");
         // Written raw, the quote would end the value, "/>" would close Chat, and Evil would
         // become an element of its own.
         w.WriteAttributeString("text", "\"/><Evil a=\"1");
         w.WriteEndElement();
     },
     "<Chat text=\"&quot;/&gt;&lt;Evil a=&quot;1\"/>"},
    {"AmpersandAndGbkPassUnchanged",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         // None of these three '&' starts a reference, so they stay single characters. The GBK
         // bytes cannot be mistaken for markup: second bytes start at 0x40, above the quote, '&',
         // '<' and '>'.
         w.WriteAttributeString("t", "a&b & \xC4\xE3\xBA\xC3&");
         w.WriteEndElement();
     },
     "<a t=\"a&b & \xC4\xE3\xBA\xC3&\"/>"},
    // An '&' that would read back as a reference is itself a reference.
    {"AmpersandStartingAReferenceIsEscaped",
     [](XMLTextWriter& w) {
         w.WriteStartElement("a");
         w.WriteAttributeString("t", "1&lt; &amp; &quot;&gt;");
         w.WriteEndElement();
     },
     "<a t=\"1&amp;lt; &amp;amp; &amp;quot;&amp;gt;\"/>"},
    {"CloseWithNothingOpenIsIgnored",
     [](XMLTextWriter& w) {
         // With nothing open, an end or an attribute has no element to act on and leaves no trace.
         // The surplus end after a is dropped in the same way.
         w.WriteEndElement();
         w.WriteAttributeString("x", "1");
         w.WriteStartElement("a");
         w.WriteEndElement();
         w.WriteEndElement();
     },
     "<a/>"},
};

INSTANTIATE_TEST_SUITE_P(Writer, WriterTextTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// <a v="..."/> is 9 characters around the value.
void WriteOneValue(XMLTextWriter& w, const std::string& value) {
    w.WriteStartElement("a");
    w.WriteAttributeString("v", value);
    w.WriteEndElement();
}

TEST(WriterLimit, ExactlyNineThousandNineHundredNinetyNineCharactersFit) {
    XMLTextWriter w;
    WriteOneValue(w, std::string(9999 - 9, 'x'));
    Text t = Serialise(w);
    ASSERT_FALSE(t.null);
    EXPECT_EQ(t.length, 9999u);
    EXPECT_EQ(t.text.size(), 9999u);
}

TEST(WriterLimit, OneMoreCharacterGivesNullAndZeroLength) {
    XMLTextWriter w;
    // 9991 characters of value and 9 around it make 10000. The text is refused as a whole, not cut
    // to fit.
    WriteOneValue(w, std::string(9999 - 9 + 1, 'x'));
    Text t = Serialise(w);
    EXPECT_TRUE(t.null);
    EXPECT_EQ(t.length, 0u);
}

TEST(WriterLimit, ReferencesCountTowardsTheLimit) {
    // 3330 quotes become 3330 * 6 = 19980 characters.
    XMLTextWriter w;
    // Unescaped, the text would be 3330 + 9 = 3339 characters and would fit, so the null shows
    // that the limit applies to the escaped form.
    WriteOneValue(w, std::string(3330, '"'));
    EXPECT_TRUE(Serialise(w).null);
}

TEST(WriterLimit, EndTagsCountTowardsTheLimit) {
    XMLTextWriter w;
    w.WriteStartElement("a");
    w.WriteStartElement("b");
    w.WriteAttributeString("v", std::string(9999 - 3 - 9, 'x'));
    // Closes b only. a stays open, and the end tag it gets during serialisation brings the total
    // to 10003.
    w.WriteEndElement();
    Text t = Serialise(w);
    // <a> (3) + <b v=""/> (9) + value (9987) = 9999, and </a> (4) does not fit.
    EXPECT_TRUE(t.null);
    EXPECT_EQ(t.length, 0u);
}

TEST(WriterLimit, FailedSerialisationLeavesWriterUsable) {
    XMLTextWriter w;
    WriteOneValue(w, std::string(20000, 'x'));
    EXPECT_TRUE(Serialise(w).null);
    // Asking again must give the same refusal, not a partial text left from the first attempt.
    EXPECT_TRUE(Serialise(w).null);
}

TEST(WriterRepeat, SecondCallGivesTheSameText) {
    XMLTextWriter w;
    WriteOneValue(w, "1");
    EXPECT_EQ(Serialise(w).text, "<a v=\"1\"/>");
    // Serialising neither uses up the recorded elements nor adds to the earlier output.
    EXPECT_EQ(Serialise(w).text, "<a v=\"1\"/>");
}

} // namespace

// Whatever value is written reads back unchanged, references and ampersands
// included ("1&lt;" came from the write-then-read fuzz target).
TEST(WriterRoundTrip, ValuesReadBackAsWritten) {
    // "&amp;lt;" shows that references are resolved once: it is written as "&amp;amp;lt;", and
    // resolving twice would give "&lt;". In "&&lt;;" only the second '&' starts a reference, and
    // "x&gt" lacks the ';' that would complete one.
    const char* const values[] = {"1&lt;",  "&amp;",    "&quot;x", "a&b",        "&&lt;;",
                                  "<&gt;>", "&amp;lt;", "&",       "\"&quot;\"", "x&gt"};
    for (const char* value : values) {
        XMLTextWriter w;
        w.WriteStartElement("a");
        w.WriteAttributeString("v", value);
        w.WriteEndElement();
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> text(w.GetXmlData(&length));
        ASSERT_TRUE(text);
        XMLTextReader r;
        r.SetXmlData(reinterpret_cast<char*>(text.get()), static_cast<int>(length));
        ASSERT_TRUE(r.Read());
        ASSERT_TRUE(r.MoveToNextAttribute());
        // The array is kept until the end of the round so that a failure can print the written
        // form next to the value.
        EXPECT_EQ(r.Value(), value) << reinterpret_cast<char*>(text.get());
    }
}
