// The pair a web page hands the lobby for a web login comes from any page
// the browser shows, so it is taken only in the form the login expects: a
// user name of printable ASCII without blanks or quotes, and a credential of
// exactly 32 hexadecimal digits (either letter case; used unchanged).
// Anything else opens the normal login window instead.
#pragma once

#include <string>

bool IsWebLoginName(const std::string& name);
bool IsWebLoginCredential(const std::string& credential);
bool IsWebLoginPair(const std::string& name, const std::string& credential);
// The pair as the command line brings it: blanks (0x20) at the end of the
// name are removed first (the web login drops them too), then the pair is
// checked as above.
bool TakeWebLoginPair(std::string& name, const std::string& credential);
