// The form the lobby posts to the service's main page: the player's name
// and credential digest, each percent-encoded, sent with kFormHeader.
#pragma once

#include <string>

namespace webpage {

extern const char kFormHeader[];

// Every byte but letters, digits and "-._~" as "%XX" (upper-case hex).
std::string PercentEncode(const std::string& value);
// "membername=<user>&memberpassword=<digest>", both values encoded.
std::string MainPageForm(const std::string& user, const std::string& digest);

} // namespace webpage
