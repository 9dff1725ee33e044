// What the login window decides without a window: the typed name and pass
// phrase, the server line of the radio buttons, the notice page read by
// position, and the login form posted to the main web page.
#pragma once

#include <string>

namespace logininput {

enum Check { kOk, kBadName, kIncomplete };

// kBadName for a name with a byte above 0x80; trailing blanks (0x20) go;
// kIncomplete when the name or the pass phrase is then empty; else kOk with
// the name in lower case in storedName.
Check CheckInput(const std::string& name, const std::string& pass, std::string& storedName);

// The radio buttons of the server line (ids 1033 to 1036).
struct ServerLine {
    const char* svrSelect; // written to [SYSTEM] "SvrSelect"
    int netType;           // the store's new net type
    bool setTime4Number;   // the store's time4 number becomes 1
};
// False for an id that is no radio button of the row.
bool ServerLineFor(int radioId, int currentNetType, ServerLine& line);
// The radio id checked for a SvrSelect value; 0 for none.
int RadioForSvrSelect(int svrSelect);

// The notice page: first element (kind, exclusive flag), second (text),
// third (web address, width, height), by position; what is missing reads
// as empty or 0. A text that is not XML leaves every field empty.
struct Notice {
    int kind = 0;
    int exclusive = 0;
    std::string text;
    std::string address;
    int width = 0;
    int height = 0;
};
Notice ReadNotice(const char* text);

// "membername=<user>&memberpassword=<digest>", both values percent-encoded
// (letters, digits and "-._~" stay as they are).
std::string LoginForm(const std::string& user, const std::string& digest);

} // namespace logininput
