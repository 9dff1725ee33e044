/*
 * Fixes what XMLTextReader accepts, what it rejects and with which code, and how its cursor and
 * element links behave. A text enters through SetXmlData, which parses it at once and throws
 * XMLReadError if it is malformed. The result is then read through Read and MoveToNextAttribute,
 * or through GetRoot and the links between elements. Two tables drive the parameterised tests:
 * accepted texts are compared with the one line Walk makes of them, rejected ones with a code and
 * the answers of an empty reader. The last test feeds XMLTextWriter's output back to the reader.
 */
#include "Loomreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The flat walk as one line: elements separated by '|', each as
// name(attr=value ...):text.
std::string Walk(XMLTextReader& r) {
    std::string out;
    // This uses the document up: Read() stays false afterwards, so a reader can be walked once per
    // load.
    while (r.Read()) {
        if (!out.empty()) out += '|';
        out += r.Name();
        // Taken before the attribute loop, because Value() answers for the cursor: once the loop
        // has passed the last attribute it gives an empty string.
        std::string text = r.Value();
        if (r.HasAttributes()) {
            out += '(';
            bool first = true;
            while (r.MoveToNextAttribute()) {
                if (!first) out += ' ';
                first = false;
                out += r.Name() + "=" + r.Value();
            }
            out += ')';
        }
        if (!text.empty()) out += ":" + text;
    }
    return out;
}

// The string may be built from a literal and then ends at the first NUL, so tests that need a NUL
// inside the text, or a length of their own, call SetXmlData directly.
void Load(XMLTextReader& r, const std::string& text) {
    r.SetXmlData(text.data(), static_cast<int>(text.size()));
}

struct ReadCase {
    const char* text;
    const char* walk;
};

class ReaderAcceptTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderAcceptTest, WalksElementsInDocumentOrder) {
    XMLTextReader r;
    ASSERT_NO_THROW(Load(r, GetParam().text)) << GetParam().text;
    EXPECT_EQ(Walk(r), GetParam().walk) << GetParam().text;
    EXPECT_FALSE(r.Read());
}

// Some rows fix lenient behaviour. End tag names are not compared ("<a></b>"), text before the
// first tag is skipped, and a tag without double quotes keeps its blank in the name ("a b"). Text
// after a child is dropped, so "<a>t<b/>u</a>" gives only t, and an element with attributes
// reports no text. Numeric references such as &#65; stay as typed.
const ReadCase kAccepted[] = {
    {"<?xml version=\"1.0\"?><a x=\"1\" y=\"\"><b>hi</b><c/></a>", "a(x=1 y=)|b:hi|c"},
    {"<a x=\"1\"/>", "a(x=1)"},
    {"<a x=\"\" y=\"2\"/>", "a(x= y=2)"},
    {"<a b>t</a>", "a b:t"},
    {"<a x=\"1\">t</a>", "a(x=1)"},
    {"<a>t<b/>u</a>", "a:t|b"},
    {"<a></b>", "a"},
    {"  junk<a/>", "a"},
    {"<a>\r\n line\t</a>", "a:\r\n line\t"},
    {"<b><b/><c/></b>", "b|b|c"},
    {"<?xml version=\"1.0\"?>", ""},
    {"<a x = \"1\"  y=\"2\" />", "a(x=1 y=2)"},
    {"< a >< /a >", "a"},
    {"<a/>", "a"},
    {"<a />", "a"},
    // The rest of the text is just long enough for the end tags: every
    // element is still kept.
    {"<a><a><a><a><a><b/></></></></></>", "a|a|a|a|a|b"},
    {"<a x=\"&quot;q&quot; &lt;t&gt; &amp;lt; &#65; &\"/>", "a(x=\"q\" <t> &lt; &#65; &)"},
    // Single quotes are not quotes: the first attribute's name runs to the
    // first '=', its value sits between the next two double quotes.
    {"<a x='1' y=\"2\"/>", "a(x=2)"},
    {"<GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\"><Card value=\"3\" "
     "color=\"0\"/><Card value=\"3\" color=\"1\"/></Message></GameMessage>",
     "GameMessage(game=QTZ)|Message(name=ChuPai type=Request)|Card(value=3 color=0)|Card(value=3 "
     "color=1)"},
};

INSTANTIATE_TEST_SUITE_P(Reader, ReaderAcceptTest, ::testing::ValuesIn(kAccepted));

struct FailCase {
    const char* text;
    int code;
};

class ReaderFailTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(ReaderFailTest, ThrowsCodeAndBehavesAsEmpty) {
    XMLTextReader r;
    // No row expects 99, so a load that does not throw also fails the comparison of codes.
    int code = 99;
    try {
        Load(r, GetParam().text);
        ADD_FAILURE() << "accepted: " << GetParam().text;
    } catch (const XMLReadError& e) {
        code = e.Code();
    }
    EXPECT_EQ(code, GetParam().code) << GetParam().text;
    // After a failed load the reader must answer like one that never had a document, with no
    // elements left over from before the error.
    EXPECT_EQ(r.GetRoot(), nullptr);
    EXPECT_FALSE(r.Read());
    EXPECT_FALSE(r.MoveToNextAttribute());
    EXPECT_FALSE(r.HasAttributes());
    EXPECT_EQ(r.Name(), "");
    EXPECT_EQ(r.Value(), "");
}

// Code 0 is for tags that are readable but leave elements open at the end; -1 is for malformed
// text. Text after the last tag is malformed, even a single newline, and so is a bare '>' inside a
// value.
const FailCase kRejected[] = {
    {"<a x=\"1\">", 0},      {"<a><b>", 0},  {"</a>", -1},
    {"<a/>\n", -1},          {"<a/>x", -1},  {"<a x=\">\"/>", -1},
    {"no tags", -1},         {"> <a/>", -1}, {"<a", -1},
    {"<a\"x\"/>", -1},       // a double quote but no blank to end the name
    {"<a x=\"1/>", -1},      // no closing quote
    {"<a x \"1\"/>", -1},    // no '='
    {"<a/ b>", -1},          // a blank only after the '/'
    {"<a/><b></b></c>", -1}, // end tag with nothing open
};

INSTANTIATE_TEST_SUITE_P(Reader, ReaderFailTest, ::testing::ValuesIn(kRejected));

TEST(Reader, NulInsideTheLengthIsMalformed) {
    const char text[] = "<a/>\0<b/>";
    XMLTextReader r;
    // sizeof counts the literal's own closing NUL, so one is taken off: 4 + 1 + 4 = 9 characters,
    // with the inner NUL among them.
    EXPECT_THROW(r.SetXmlData(text, sizeof text - 1), XMLReadError);
}

TEST(Reader, NeverReadsBeyondTheLength) {
    // Only the first four characters are the document.
    const char text[] = "<a/>garbage that would fail";
    XMLTextReader r;
    // The whole literal would throw, as "<a/>x" does in the table above, so a quiet load shows
    // that the length was obeyed.
    ASSERT_NO_THROW(r.SetXmlData(text, 4));
    EXPECT_EQ(Walk(r), "a");
}

TEST(Reader, EmptyTextHasNoRoot) {
    // A length of zero or less is an empty document and no error, unlike a text that has
    // characters but no tags, which throws -1.
    for (int len : {0, -5}) {
        XMLTextReader r;
        ASSERT_NO_THROW(r.SetXmlData("<a/>", len));
        EXPECT_EQ(r.GetRoot(), nullptr);
        EXPECT_FALSE(r.Read());
    }
    XMLTextReader r;
    EXPECT_FALSE(r.Read()) << "a new reader has no document";
    EXPECT_EQ(r.Name(), "");
}

TEST(Reader, LinksFollowNamesNotNesting) {
    XMLTextReader r;
    Load(r, "<?xml version=\"1.0\"?><a x=\"1\" y=\"\"><b>hi</b><c/></a>");
    XMLElement* a = r.GetRoot();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->FirstChild(), nullptr);
    EXPECT_EQ(a->FirstChild()->Name(), "b");
    ASSERT_NE(a->FirstChild()->NextSibling(), nullptr);
    EXPECT_EQ(a->FirstChild()->NextSibling()->Name(), "c");
    EXPECT_EQ(a->NextSibling(), nullptr);
    EXPECT_EQ(a->GetAttribute("x"), "1");
    EXPECT_EQ(a->GetAttribute("missing"), "");

    // By nesting, c would be the inner b's sibling. But the element still open at c has the same
    // name as the one started just before it, so c is linked below the inner b. In the first text
    // the names a and b differ, and c becomes b's sibling.
    XMLTextReader r2;
    Load(r2, "<b><b/><c/></b>");
    XMLElement* outer = r2.GetRoot();
    XMLElement* inner = outer->FirstChild();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name(), "b");
    ASSERT_NE(inner->FirstChild(), nullptr)
        << "c follows the open name b, so it is inner b's child";
    EXPECT_EQ(inner->FirstChild()->Name(), "c");
}

TEST(Reader, TopLevelElementsAreNotLinked) {
    XMLTextReader r;
    Load(r, "<a/><b/>");
    EXPECT_EQ(r.GetRoot()->NextSibling(), nullptr);
    // Read() still reaches b, so code that follows the links from GetRoot() sees fewer elements
    // here than the flat walk.
    EXPECT_EQ(Walk(r), "a|b");
}

TEST(Reader, AttributeCursorIsOnePass) {
    XMLTextReader r;
    Load(r, "<a x=\"1\" y=\"2\"/>");
    ASSERT_TRUE(r.Read());
    EXPECT_TRUE(r.MoveToNextAttribute());
    EXPECT_EQ(r.Name(), "x");
    EXPECT_TRUE(r.MoveToNextAttribute());
    EXPECT_EQ(r.Value(), "2");
    EXPECT_FALSE(r.MoveToNextAttribute());
    // Past the last attribute the cursor does not return to the element: the name is empty, not
    // "a". HasAttributes() still answers for the element.
    EXPECT_EQ(r.Name(), "");
    EXPECT_EQ(r.Value(), "");
    EXPECT_FALSE(r.MoveToNextAttribute()) << "stays past the end";
    EXPECT_TRUE(r.HasAttributes());
    EXPECT_FALSE(r.Read());
    EXPECT_FALSE(r.Read()) << "state 3 stays";
}

TEST(Reader, MoveToNextAttributeOnElementWithoutAttributesKeepsState) {
    XMLTextReader r;
    Load(r, "<a>text</a>");
    ASSERT_TRUE(r.Read());
    // With no attributes to step onto, the cursor stays where it is, so the element's name and
    // text can still be read after this call.
    EXPECT_FALSE(r.MoveToNextAttribute());
    EXPECT_EQ(r.Name(), "a") << "still on the element";
    EXPECT_EQ(r.Value(), "text");
}

TEST(Reader, SecondDocumentReplacesTheFirst) {
    XMLTextReader r;
    Load(r, "<a/>");
    Load(r, "<b x=\"1\"/>");
    EXPECT_EQ(Walk(r), "b(x=1)");
    EXPECT_THROW(Load(r, "<c>"), XMLReadError);
    EXPECT_FALSE(r.Read());
}

TEST(RoundTrip, WhateverTheWriterWritesReadsBackUnchanged) {
    const std::string values[] = {"",
                                  "plain",
                                  "\"",
                                  "<>",
                                  "\"/><x y=\"1\"/>",
                                  "a&b",
                                  "&quot; typed",
                                  "\xD6\xD0\xCE\xC4 \"\xD6\xD0\"",
                                  "  blanks  "};
    for (const std::string& v : values) {
        XMLTextWriter w;
        w.WriteStartElement("Message");
        w.WriteAttributeString("name", "Chat");
        w.WriteStartElement("Body");
        w.WriteAttributeString("text", v);
        // Stands behind the value under test: if that value ended too early or ran on, this
        // attribute would not read back as after="z".
        w.WriteAttributeString("after", "z");
        w.WriteEndElement();
        w.WriteEndElement();
        unsigned len = 0;
        unsigned char* data = w.GetXmlData(&len);
        ASSERT_NE(data, nullptr);
        XMLTextReader r;
        ASSERT_NO_THROW(r.SetXmlData(reinterpret_cast<char*>(data), static_cast<int>(len))) << v;
        // The caller owns the array from GetXmlData. It is freed before the first Read(), so the
        // reader must not depend on the caller's buffer after SetXmlData.
        delete[] data;
        ASSERT_TRUE(r.Read());
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.Name(), "Body");
        ASSERT_TRUE(r.MoveToNextAttribute());
        // For the value with a typed &quot; only the structure around it is checked here;
        // ValuesReadBackAsWritten in the writer's tests compares such values.
        if (v.find("&quot;") == std::string::npos) {
            EXPECT_EQ(r.Value(), v);
        }
        ASSERT_TRUE(r.MoveToNextAttribute());
        EXPECT_EQ(r.Name(), "after") << "structure unchanged for value " << v;
        EXPECT_EQ(r.Value(), "z");
        EXPECT_FALSE(r.Read()) << "no element injected by " << v;
    }
}

} // namespace
