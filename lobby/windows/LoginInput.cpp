/*
 * Holds the login page's logic apart from its window: checking the typed name, mapping the server
 * choice, reading the notice and building the form text. The functions share no state and work
 * only on their arguments. Results come back as values or through reference parameters, which a
 * refused input leaves unchanged.
 */
#include "LoginInput.h"

#include "BoxText.h"
#include "Loomreader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace logininput {

Check CheckInput(const std::string& name, const std::string& pass, std::string& storedName) {
    if (!boxtext::IsAsciiText(name)) return kBadName;
    std::string trimmed = name;
    // Only trailing blanks go, so "Bob  " is stored as "bob" while a leading blank stays. A name
    // of blanks alone ends up empty and counts as incomplete.
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    if (trimmed.empty() || pass.empty()) return kIncomplete;
    for (char& c : trimmed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    storedName = trimmed;
    return kOk;
}

bool ServerLineFor(int radioId, int currentNetType, ServerLine& line) {
    // With a current net type of -1 the second value is 0 for every radio button; otherwise 1034,
    // 1035 and 1036 give 3, 1 and 2.
    const int named = currentNetType == -1;
    switch (radioId) {
    case 1033:
        line = {"0", 0, false};
        return true;
    case 1034:
        line = {"1", named ? 0 : 3, true};
        return true;
    case 1035:
        line = {"2", named ? 0 : 1, true};
        return true;
    case 1036:
        line = {"3", named ? 0 : 2, true};
        return true;
    default:
        return false;
    }
}

int RadioForSvrSelect(int svrSelect) {
    // 2 gives 1035; a value outside 0 to 3 gives 0, which is no radio button.
    return svrSelect >= 0 && svrSelect <= 3 ? 1033 + svrSelect : 0;
}

Notice ReadNotice(const char* text) {
    Notice notice;
    if (!text) return notice;
    std::vector<std::vector<std::string>> elements;
    try {
        XMLTextReader reader;
        reader.SetXmlData(text, static_cast<int>(std::strlen(text)));
        // At most three elements with three attributes each are read, as nothing beyond them is
        // used.
        while (elements.size() < 3 && reader.Read()) {
            std::vector<std::string> values;
            while (values.size() < 3 && reader.MoveToNextAttribute())
                values.push_back(reader.Value());
            elements.push_back(values);
        }
    } catch (...) {
        // Elements read before the error are dropped too, so broken XML gives a default notice,
        // never a half-filled one.
        return Notice();
    }
    // Stands in an empty string for an absent element or attribute, which atoi then turns into 0.
    auto value = [&](size_t element, size_t attribute) {
        if (element >= elements.size() || attribute >= elements[element].size())
            return std::string();
        return elements[element][attribute];
    };
    notice.kind = std::atoi(value(0, 0).c_str());
    notice.exclusive = std::atoi(value(0, 1).c_str());
    notice.text = value(1, 0);
    notice.address = value(2, 0);
    notice.width = std::atoi(value(2, 1).c_str());
    notice.height = std::atoi(value(2, 2).c_str());
    return notice;
}

namespace {

std::string PercentEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : value) {
        // Must be unsigned: a negative char would be invalid for isalnum and would index outside
        // kHex.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            // The high four bits come first: '&' is 0x26 and becomes "%26", so it cannot end the
            // form field early.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string LoginForm(const std::string& user, const std::string& digest) {
    return "membername=" + PercentEncode(user) + "&memberpassword=" + PercentEncode(digest);
}

} // namespace logininput
