/*
 * Recognises the install command and cuts a user and credential out of a command line. The form is
 * not checked here beyond both parts being non-empty.
 */
#include "WebLoginScan.h"

namespace lobbycmd {

bool IsInstallCommand(const std::string& commandLine) {
    return commandLine == "reg";
}

bool ScanWebLoginPair(const std::string& commandLine, std::string& user, std::string& credential) {
    user.clear();
    credential.clear();
    const size_t start = commandLine.find("('");
    if (start == std::string::npos) return false;
    // ('ann,12ab') gives "ann" and "12ab": the first quote starts the user, the comma switches to
    // the credential, and the next quote ends the scan.
    enum { kBefore, kFirst, kSecond } state = kBefore;
    for (size_t i = start; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (state == kBefore) {
            if (c == '\'') state = kFirst;
            continue;
        }
        if (c == ',') {
            state = kSecond;
            continue;
        }
        if (c == '\'') {
            if (state == kSecond) break;
            continue;
        }
        (state == kFirst ? user : credential) += c;
    }
    return !user.empty() && !credential.empty();
}

} // namespace lobbycmd
