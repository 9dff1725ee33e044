// The update server named by the updater's settings ("Updater\config.ini",
// section "system", key "system"): an XML text whose second element carries
// the host as its first attribute and the port (decimal) as its second.
#pragma once

#include <string>

// False when the text is not XML or the element or an attribute is missing.
bool ReadUpdateServer(const std::string& text, std::string& host, int& port);
