/*
 * Hashes a name prefix and then the data with SHA-256, and verifies the RSA signature over that
 * digest with the built-in key. The result turns true only when every step succeeds, so a wrong
 * signature, a CryptoAPI failure and a stop request all look alike to the caller.
 */
#include "UpdateSignature.h"

#include "UpdatePublicKey.h"
#include "UpdateSignedName.h"

#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include <vector>

namespace {

// The piece hashed between two looks at the stop flag.
const size_t kHashPiece = 1u << 20;

// 2.5 MiB goes in as pieces of 1, 1 and 0.5 MiB. The last look at stop catches a request made
// during the final piece.
bool HashInPieces(HCRYPTHASH hash, const char* data, size_t length, const volatile long* stop) {
    for (size_t done = 0; done < length;) {
        if (stop && *stop) return false;
        const size_t piece = length - done < kHashPiece ? length - done : kHashPiece;
        if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(data + done),
                           static_cast<DWORD>(piece), 0))
            return false;
        done += piece;
    }
    return !(stop && *stop);
}

} // namespace

bool VerifyUpdateSignature(const std::string& name, const char* data, size_t length,
                           const std::string& signature, const volatile long* stop) {
    const std::vector<unsigned char>& der = UpdatePublicKey();
    const std::string prefix = UpdateSignedNamePrefix(name);
    // Null data is accepted only with length 0; the prefix alone is then hashed.
    if (signature.empty() || der.empty() || prefix.empty() || (length && !data) ||
        length > 0x7FFFFFFF)
        return false;
    // The decoder allocates this block itself, so it must be released with LocalFree.
    CERT_PUBLIC_KEY_INFO* info = nullptr;
    DWORD infoSize = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, X509_PUBLIC_KEY_INFO, der.data(),
                             static_cast<DWORD>(der.size()), CRYPT_DECODE_ALLOC_FLAG, nullptr,
                             &info, &infoSize))
        return false;
    bool good = false;
    HCRYPTPROV provider = 0;
    // CRYPT_VERIFYCONTEXT needs no stored key container, as only a public key is imported.
    if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
        HCRYPTKEY key = 0;
        if (CryptImportPublicKeyInfo(provider, X509_ASN_ENCODING, info, &key)) {
            HCRYPTHASH hash = 0;
            if (CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) {
                // CryptoAPI takes the signature least significant byte first.
                std::vector<unsigned char> reversed(signature.rbegin(), signature.rend());
                // The prefix must be hashed before the data, because the digest depends on the
                // order.
                good = CryptHashData(hash, reinterpret_cast<const BYTE*>(prefix.data()),
                                     static_cast<DWORD>(prefix.size()), 0) &&
                       HashInPieces(hash, data, length, stop) &&
                       CryptVerifySignatureA(hash, reversed.data(),
                                             static_cast<DWORD>(reversed.size()), key, nullptr, 0);
                CryptDestroyHash(hash);
            }
            CryptDestroyKey(key);
        }
        CryptReleaseContext(provider, 0);
    }
    LocalFree(info);
    return good;
}
