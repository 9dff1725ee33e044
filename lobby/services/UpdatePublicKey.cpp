/*
 * Hands out one constant key, built on the first call.
 */
#include "UpdatePublicKey.h"

const std::vector<unsigned char>& UpdatePublicKey() {
    static const std::vector<unsigned char> key = {
#include "update_public_key.inc"
    };
    return key;
}
