// The lobby's command line: the install command and the web-login pair that
// a web page hands over through the browser helper, as in
//   javascript:veskgame_run_client('user,credential')
#pragma once

#include <string>

namespace lobbycmd {

// Exactly "reg" (case and blanks count).
bool IsInstallCommand(const std::string& commandLine);

// Reads the two values that follow "('" in commandLine: characters before
// the first single quote are dropped; that quote starts the first value; a
// comma switches to the second value (commas never belong to a value);
// further quotes are skipped while the first value is read, and a quote ends
// the scan once the second has begun. True when "('" was found and both
// values are non-empty; user and credential get the values either way.
bool ScanWebLoginPair(const std::string& commandLine, std::string& user, std::string& credential);

} // namespace lobbycmd
