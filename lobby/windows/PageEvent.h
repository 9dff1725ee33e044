// What the lobby reads from the navigations of the service's web pages: the
// page events behind "veskgame_on_mainweb_event", and whether two addresses
// show the same page.
#pragma once

#include <string>

namespace webpage {

// The main-window command a page event asks for: 9 (enter the rooms of the
// match in value), 11 (open the main page again with the login form), or
// -1 (nothing: no "('" in the text, or another first value). The values are
// the two single-quoted texts after "('".
int PageEventCommand(const std::string& event, long* value);

// The address without its fragment (from the first "#") and then without
// its query (from the first "?").
std::string PageOf(const std::string& address);
bool IsSamePage(const std::string& a, const std::string& b);

} // namespace webpage
