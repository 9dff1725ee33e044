// The game client's parser of received texts, as its receiver calls it: the
// text with its length, the message (if any) freed after use.
#include "GameMessages.h"
#include "GameProtocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameProtocol protocol;
    std::unique_ptr<CMessage> message(
        protocol.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    return 0;
}
