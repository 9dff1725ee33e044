// These calls cross into Loomreader.dll in the Windows build: the caller frees
// the writer's buffer, and catches the reader's failure, on its own side.
#include "Loomreader.h"

#include <gtest/gtest.h>

#include <string>

// The element is ended with nothing started inside it, so the exact text expected is the short
// form ending in "/>". The number in the value makes each round's text different.
TEST(ModuleBoundary, CallerFreesWriterBuffer) {
    for (int i = 0; i < 1000; ++i) {
        XMLTextWriter w;
        w.WriteStartElement("GameMessage");
        w.WriteAttributeString("game", std::string("QTZ") + std::to_string(i));
        w.WriteEndElement();
        unsigned len = 0;
        unsigned char* data = w.GetXmlData(&len);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), len),
                  "<GameMessage game=\"QTZ" + std::to_string(i) + "\"/>");
        delete[] data;
    }
}

TEST(ModuleBoundary, ReaderFailureIsCaughtByTypeAndByCatchAll) {
    XMLTextReader r;
    const std::string bad = "<a>";
    try {
        // The tag itself is well formed but its element is never closed, which is reported as code
        // 0.
        r.SetXmlData(bad.data(), static_cast<int>(bad.size()));
        FAIL() << "no exception";
    } catch (const XMLReadError& e) {
        EXPECT_EQ(e.Code(), 0);
        EXPECT_STRNE(e.what(), "");
    }
    bool caught = false;
    try {
        // An end tag with no element open fails while the tags are still being read.
        r.SetXmlData("</a>", 4);
    } catch (...) {
        caught = true;
    }
    EXPECT_TRUE(caught);
    // A failed SetXmlData clears the reader, so there is no element to move to.
    EXPECT_FALSE(r.Read());
}

TEST(ModuleBoundary, StringsCrossBothWays) {
    XMLTextReader r;
    std::string text = "<a>\xCE\xC4\xB1\xBE<b name=\"\xC4\xE3\xBA\xC3\"/></a>";
    r.SetXmlData(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(r.Read());
    // The bytes above 0x7F come back unchanged, as the text between the start tag of a and the
    // next '<'.
    EXPECT_EQ(r.Value(), "\xCE\xC4\xB1\xBE");
    ASSERT_NE(r.GetRoot()->FirstChild(), nullptr);
    EXPECT_EQ(r.GetRoot()->FirstChild()->GetAttribute("name"), "\xC4\xE3\xBA\xC3");
}
