/*
 * Runs IsWebAddress over a table of addresses; a failure prints the address concerned.
 */
#include "WebAddress.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyHttpAndHttpsAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"http://127.0.0.1/pay", true},
        {"HTTPS://127.0.0.1/pay?x=1", true},
        {"Http://a", true},
        {"file:///C:/x.exe", false},
        {"javascript:alert(1)", false},
        {"C:\\x.exe", false},
        {"http:x", false},
        {" http://a", false},
        {"httpx://a", false},
        {"", false},
        {"mailto:a@b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}
