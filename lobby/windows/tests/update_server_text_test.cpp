// The update server read from the updater's settings text.
#include "UpdateServerText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Values are matched by position, not by attribute name: a and b serve as well as ip and port, and
// the third attribute, comport, changes nothing. A second value that is no number, such as x1,
// still counts as found and gives port 0.
TEST(UpdateServerText, HostAndPortFromTheSecondElement) {
    struct Case {
        const char* text;
        bool found;
        const char* host;
        int port;
    } cases[] = {
        {"<config><value ip=\"127.0.0.1\" port=\"4567\" comport=\"9\"/></config>", true,
         "127.0.0.1", 4567},
        {"<config><value a=\"up.example\" b=\"80\"/></config>", true, "up.example", 80},
        {"<config><value ip=\"h\" port=\"x1\"/></config>", true, "h", 0},
        {"<value ip=\"127.0.0.1\" port=\"4567\"/>", false, "", 0}, // one element only
        {"<config><value ip=\"127.0.0.1\"/></config>", false, "", 0},
        {"<config><value/></config>", false, "", 0},
        {"", false, "", 0},
        {"<config><value ip=\"h\" port=\"1\"", false, "", 0}, // not XML
    };
    for (const Case& c : cases) {
        // Both outputs start empty for each row, so a row that finds nothing also shows they were
        // left that way.
        std::string host;
        int port = 0;
        EXPECT_EQ(ReadUpdateServer(c.text, host, port), c.found) << c.text;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

} // namespace
