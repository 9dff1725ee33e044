/*
 * Decodes the fixed-size status record and turns its amounts into account texts. Read has to
 * succeed before ApplyTo has anything useful to compare or format.
 */
#include "StatusRecord.h"

#include <cstdio>
#include <cstring>

namespace {

std::string TwoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

} // namespace

bool StatusRecord::FromTable(const std::string& senderTitle) {
    return senderTitle == "Vesk斗地主";
}

bool StatusRecord::Read(const void* data, size_t size) {
    if (!data || size != 272) return false;
    const char* bytes = static_cast<const char*>(data);
    // The search stops at 256 bytes, so a name without a terminator is refused before any field
    // changes.
    const void* end = std::memchr(bytes, '\0', 256);
    if (!end) return false;
    name.assign(bytes, static_cast<const char*>(end) - bytes);
    // Copied bytewise because the buffer need not be aligned for a double.
    std::memcpy(&money, bytes + 256, sizeof(double));
    std::memcpy(&second, bytes + 264, sizeof(double));
    return true;
}

bool StatusRecord::ApplyTo(unsigned long kind, const std::string& userName, std::string& moneyText,
                           std::string& secondText) const {
    if (kind != 0 && kind != 2) return false;
    if (name != userName) return false;
    // A money of 0 or less keeps the old text, yet the result is still true; 1250.5 becomes
    // "1250.50".
    if (money > 0) moneyText = TwoDecimals(money);
    if (kind == 2) secondText = TwoDecimals(second);
    return true;
}
