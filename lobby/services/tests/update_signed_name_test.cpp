// The signed message's name part: the same bytes the update service's signer
// writes (tests/peers/make_update_files.py), and distinct for distinct names.
#include "UpdateSignedName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UpdateSignedName, IsTheNamesLengthAndBytes) {
    const struct {
        std::string name;
        std::string prefix;
    } cases[] = {
        {"good.zip", std::string("\x08\0\0\0good.zip", 12)},
        {"", std::string(4, '\0')},
        // GBK text as the reply carries it.
        {"\xB8\xFC\xD0\xC2.zip", std::string("\x08\0\0\0\xB8\xFC\xD0\xC2.zip", 12)},
        {std::string(300, 'n'), std::string("\x2C\x01\0\0", 4) + std::string(300, 'n')},
        // No file has a name this long: nothing can be signed for it.
        {std::string(0xFFFF, 'n'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(UpdateSignedNamePrefix(c.name), c.prefix);
    }
    // A name that runs into the file's bytes cannot stand for another name.
    EXPECT_NE(UpdateSignedNamePrefix("a.zip") + "PK", UpdateSignedNamePrefix("a.zipP") + "K");
}

} // namespace
