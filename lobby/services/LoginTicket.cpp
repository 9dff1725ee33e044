/*
 * Turns the pass phrase, the salt and the server's key into the login ticket through chained
 * digests. LoginSalt supplies the salt, and the result of CredentialDigest is the first input of
 * LoginTicket.
 */
#include "LoginTicket.h"

#include "LobbyData.h"
#include "SystemSeam.h"
#include "Md5.h"

#include <cctype>

const char* const kDefaultLoginSalt = "tuvomirk";

std::string ChooseLoginSalt(const std::string& configured) {
    return configured.empty() ? std::string(kDefaultLoginSalt) : configured;
}

std::string CredentialDigest(const std::string& passphrase, const std::string& salt) {
    std::string digest = Md5().HexDigest(passphrase + salt);
    // The case matters: LoginTicket digests these characters as text, so lower-case digits would
    // give another ticket.
    for (char& c : digest)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
}

std::string LoginTicket(const std::string& credentialDigest, const std::string& salt,
                        const std::string& key) {
    const Md5 md5;
    const std::string inner = md5.HexDigest(credentialDigest + salt);
    return md5.HexDigest(inner + key);
}

std::string LoginSalt() {
    return ChooseLoginSalt(
        systemseam::ReadIniValue(CLobbyData::Instance()->m_configFile, "SYSTEM", "loginsalt"));
}
