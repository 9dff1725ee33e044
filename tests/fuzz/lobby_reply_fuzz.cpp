// The lobby's reply parser, reached through the store's receive path as the
// lobby connection reaches it.
#include "LobbyStore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::StartLobbyStore();
    fuzzinput::ReceiveInLobby(reinterpret_cast<const char*>(data), static_cast<int>(size));
    return 0;
}
