// What reading a hostile text costs: time and memory grow with its length.
#include "AllocationMeter.h"
#include "Loomreader.h"
#include "TimeScale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Elements nested depth-first, each of its own name, closed innermost first.
std::string NestedDistinctNames(size_t bytes) {
    std::string open;
    std::vector<std::string> names;
    for (size_t closing = 0; open.size() + closing < bytes; closing += names.back().size() + 3) {
        names.push_back("n" + std::to_string(names.size()));
        open += "<" + names.back() + ">";
    }
    for (size_t i = names.size(); i-- > 0;)
        open += "</" + names[i] + ">";
    return open;
}

// Siblings, each with a few attributes.
std::string FlatWithAttributes(size_t bytes) {
    std::string s = "<GameMessage game=\"QTZ\"><Message name=\"ChuPai\" type=\"Request\">";
    while (s.size() < bytes)
        s += "<card number=\"12\" suit=\"3\"/>";
    return s + "</Message></GameMessage>";
}

// The shortest elements there are, one after the other: the most element
// records a text of this length can ask for.
std::string TinyElements(size_t bytes) {
    std::string s;
    s.reserve(bytes);
    while (s.size() < bytes)
        s += "<a/>";
    return s;
}

// The same with one attribute in front, and one element more than the text
// of bytes characters would hold: the records' last blocks, of elements and
// of attributes, are as empty as they can be.
std::string TinyElementsPastABlock(size_t bytes) {
    std::string s = "<a x=\"\"/>";
    while (s.size() < bytes + 9)
        s += "<a/>";
    return s;
}

struct CostCase {
    const char* what;
    std::string (*make)(size_t);
    size_t bytes;
};

TEST(ReaderCost, TimeAndMemoryGrowWithTheText) {
    const CostCase cases[] = {
        {"nested 440 KB", NestedDistinctNames, 440 * 1024},
        {"nested 880 KB", NestedDistinctNames, 880 * 1024},
        {"flat 2 MB", FlatWithAttributes, 2 * 1024 * 1024},
        {"tiny elements 2 MB", TinyElements, 2 * 1024 * 1024},
        {"tiny elements past a block, 2 MB", TinyElementsPastABlock, 2 * 1024 * 1024},
    };
    for (const CostCase& c : cases) {
        const std::string text = c.make(c.bytes);
        testmeter::Reset();
        const auto start = std::chrono::steady_clock::now();
        size_t elements = 0;
        {
            XMLTextReader reader;
            reader.SetXmlData(text.data(), static_cast<int>(text.size()));
            while (reader.Read()) {
                ++elements;
                while (reader.MoveToNextAttribute())
                    reader.Value();
            }
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_GT(elements, text.size() / 32) << c.what;
        // Unloaded, each takes well under a second; a reader quadratic in
        // end tags takes 8 s for the 440 KB text and minutes for 880 KB.
        EXPECT_LT(spent, testtime::Bound(5000)) << c.what;
        EXPECT_LT(testmeter::PeakBytes(), 8 * text.size()) << c.what;
    }
}

// Texts whose elements are never all closed: they fail, but on the way they
// must take no more memory than a text that is read.
TEST(ReaderCost, TextsThatNeverCloseTheirElementsStayWithinTheBound) {
    const struct {
        const char* what;
        const char* tag; // repeated to 2 MB
        const char* tail;
        int code;
    } cases[] = {
        {"empty start tags", "<>", "", 0},
        {"short start tags", "<a>", "", 0},
        {"short start tags with text", "<a>b", "<a>", 0},
        {"start tags with an attribute", "<a =\"\">", "", 0},
        // A text bound to fail is still checked to its end: its code stays
        // the one a malformed tag gives.
        {"empty start tags, then a stray '>'", "<>", ">", -1},
        {"short start tags, then an unreadable tag", "<a>", "<a \"/>", -1},
    };
    for (const auto& c : cases) {
        std::string text;
        text.reserve(2 * 1024 * 1024 + 16);
        while (text.size() < 2 * 1024 * 1024)
            text += c.tag;
        text += c.tail;
        testmeter::Reset();
        int code = 1;
        try {
            XMLTextReader reader;
            reader.SetXmlData(text.data(), static_cast<int>(text.size()));
        } catch (const XMLReadError& e) {
            code = e.Code();
        }
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_LT(testmeter::PeakBytes(), 8 * text.size()) << c.what;
    }
}

} // namespace
