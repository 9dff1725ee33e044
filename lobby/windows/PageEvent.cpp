#include "PageEvent.h"

#include <cstdlib>

namespace webpage {

namespace {

// The two values after "('": characters before the first single quote are
// dropped, that quote opens the first value, whose further quotes are
// skipped; a comma switches to the second value, whose opening quote (right
// after the comma) is skipped and whose next quote ends the reading. Commas
// never belong to a value.
bool ScanEventValues(const std::string& event, std::string& first, std::string& second) {
    const size_t start = event.find("('");
    if (start == std::string::npos) return false;
    enum { kBefore, kFirst, kSecondOpen, kSecond } state = kBefore;
    for (size_t i = start; i < event.size(); ++i) {
        const char c = event[i];
        if (state == kBefore) {
            if (c == '\'') state = kFirst;
            continue;
        }
        if (c == ',') {
            if (state == kFirst) state = kSecondOpen;
            continue;
        }
        if (c == '\'') {
            if (state == kFirst) continue;
            if (state == kSecondOpen) {
                state = kSecond;
                continue;
            }
            break;
        }
        if (state == kFirst) {
            first += c;
        } else {
            second += c;
            state = kSecond;
        }
    }
    return true;
}

} // namespace

int PageEventCommand(const std::string& event, long* value) {
    if (value) *value = 0;
    std::string first, second;
    if (!ScanEventValues(event, first, second)) return -1;
    switch (std::atoi(first.c_str())) {
    case 0:
        if (second.empty()) return -1;
        if (value) *value = std::atol(second.c_str());
        return 9;
    case 1:
        return 11;
    default:
        return -1;
    }
}

std::string PageOf(const std::string& address) {
    std::string page = address.substr(0, address.find('#'));
    return page.substr(0, page.find('?'));
}

bool IsSamePage(const std::string& a, const std::string& b) {
    return PageOf(a) == PageOf(b);
}

} // namespace webpage
