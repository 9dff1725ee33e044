// The login's secrets, made the way the lobby server makes them:
//   credential digest = upper-case shared digest of (pass phrase, salt);
//   ticket            = digest of (digest of (credential digest, salt), key),
// where key is what the server sent in "LoginKey". The salt is a setting
// ([SYSTEM] "loginsalt" of the lobby's "config.ini"), shared with the server;
// without one the built-in default applies. Read it through LoginSalt only.
#pragma once

#include <string>

// The salt the lobby and its servers use unless the setting names another.
extern const char* const kDefaultLoginSalt;

// configured when it is not empty, else the default.
std::string ChooseLoginSalt(const std::string& configured);

// 32 upper-case hexadecimal digits.
std::string CredentialDigest(const std::string& passphrase, const std::string& salt);

// 32 lower-case hexadecimal digits.
std::string LoginTicket(const std::string& credentialDigest, const std::string& salt,
                        const std::string& key);

// The salt of this installation: [SYSTEM] "loginsalt" of the configuration
// file the store read at start-up, or the default. The one place the salt is
// read, for the login and the login windows alike.
std::string LoginSalt();
