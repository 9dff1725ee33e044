// The public key that downloaded updates are checked against: DER
// SubjectPublicKeyInfo bytes, fixed when the program is built. The product
// links UpdateKeyProduct (keys/update_public_key.inc); test programs link
// UpdateKeyTest, made from the tests' own key pair at build time.
#pragma once

#include <vector>

const std::vector<unsigned char>& UpdatePublicKey();
