// The check of downloaded update data: an RSA signature (PKCS #1 v1.5) over
// the SHA-256 digest of the file's name and bytes (UpdateSignedName.h),
// verified with CryptoAPI against the update public key built into the
// program (UpdatePublicKey.h).
#pragma once

#include <cstddef>
#include <string>

// True when signature (raw bytes, most significant first as openssl writes
// them) is the update key's signature of the file saved as name with the
// length bytes at data. The data is hashed in pieces, and stop (when given)
// is looked at before each: once it is set the check ends, false.
bool VerifyUpdateSignature(const std::string& name, const char* data, size_t length,
                           const std::string& signature, const volatile long* stop = nullptr);
