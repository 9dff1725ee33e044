// Web addresses from outside (the server, chat, a page) are opened only when
// they name a web page: scheme http or https, any letter case, followed by
// "://". Everything else (files, scripts, programs) is refused.
#pragma once

#include <string>

bool IsWebAddress(const std::string& address);
