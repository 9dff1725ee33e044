/*
 * Formats an identifier as text of fixed length: 38 characters with braces, so 40 bytes hold it
 * and its terminator.
 */
#include "GuidText.h"

std::string GuidRegistryText(REFGUID guid) {
    char text[40];
    wsprintfA(text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
              static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
              guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
              guid.Data4[6], guid.Data4[7]);
    return text;
}
