// What the lobby reads from its web pages' navigations, and the form it
// posts to the main page.
#include "MainPageForm.h"
#include "PageEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageEvent, CommandsFromTheTwoQuotedValues) {
    struct Case {
        const char* event;
        int command;
        long value;
    } cases[] = {
        {"veskgame_on_mainweb_event('0','57')", 9, 57},
        {"veskgame_on_mainweb_event('1','')", 11, 0},
        {"veskgame_on_mainweb_event('1','9')", 11, 0},
        {"veskgame_on_mainweb_event('0','')", -1, 0},
        {"veskgame_on_mainweb_event('2','57')", -1, 0},
        {"veskgame_on_mainweb_event", -1, 0},
        {"veskgame_on_mainweb_event'0','57'", -1, 0},
        {"", -1, 0},
        // Quotes inside the first value are skipped; one ends the second.
        {"x('0'','12'3')", 9, 12},
    };
    for (const Case& c : cases) {
        long value = -5;
        EXPECT_EQ(webpage::PageEventCommand(c.event, &value), c.command) << c.event;
        EXPECT_EQ(value, c.value) << c.event;
    }
}

TEST(PageEvent, SamePageIgnoresFragmentThenQuery) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"http://127.0.0.1/main.htm", "http://127.0.0.1/main.htm?id=2", true},
        {"http://127.0.0.1/main.htm?id=1", "http://127.0.0.1/main.htm?id=2#top", true},
        {"http://127.0.0.1/main.htm#a?b", "http://127.0.0.1/main.htm", true},
        // The fragment is cut first: a "?" after "#" is no query.
        {"http://127.0.0.1/main.htm#x", "http://127.0.0.1/main.htm#y?z", true},
        {"http://127.0.0.1/main.htm", "http://127.0.0.1/help.htm", false},
        {"http://127.0.0.1/a.htm?x#y", "http://127.0.0.1/b.htm?x#y", false},
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpage::IsSamePage(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(webpage::PageOf("http://h/p?q#f"), "http://h/p");
}

TEST(MainPageForm, ValuesArePercentEncoded) {
    EXPECT_EQ(webpage::MainPageForm("alice", "5EBE2294ECD0E0F08EAB7690D2A6EE69"),
              "membername=alice&memberpassword=5EBE2294ECD0E0F08EAB7690D2A6EE69");
    // A name holding the form's own separators and GBK bytes stays one
    // value.
    EXPECT_EQ(webpage::MainPageForm("a&b=c d", "x+y"),
              "membername=a%26b%3Dc%20d&memberpassword=x%2By");
    EXPECT_EQ(webpage::PercentEncode("\xD5\xC5-._~/"), "%D5%C5-._~%2F");
    EXPECT_STREQ(webpage::kFormHeader, "Content-Type: application/x-www-form-urlencoded");
}

} // namespace
