/*
 * Checks the form of a login name and credential, character by character; nothing here tells
 * whether the account exists.
 */
#include "WebLoginPair.h"

bool IsWebLoginName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        // Refuses control characters, blanks, quotes, 0x7F and any byte above it.
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'') return false;
    }
    return true;
}

bool IsWebLoginCredential(const std::string& credential) {
    if (credential.size() != 32) return false;
    for (char c : credential) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !letter) return false;
    }
    return true;
}

bool IsWebLoginPair(const std::string& name, const std::string& credential) {
    return IsWebLoginName(name) && IsWebLoginCredential(credential);
}

bool TakeWebLoginPair(std::string& name, const std::string& credential) {
    const size_t end = name.find_last_not_of(' ');
    // "ann  " becomes "ann"; a name of blanks alone becomes empty and fails the check. The
    // caller's name stays trimmed even when the result is false.
    name.erase(end == std::string::npos ? 0 : end + 1);
    return IsWebLoginPair(name, credential);
}
