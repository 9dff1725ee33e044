// An identifier as the registry writes it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// upper-case hexadecimal.
#pragma once

#include <windows.h>

#include <string>

std::string GuidRegistryText(REFGUID guid);
