// A received lobby packet: translated with the installed "Msg.ini" as the
// lobby's connection translates every kind-0 frame, then the text (if any)
// through the receive path, and freed.
#include "LobbyStore.h"
#include "TranslateMsg.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::StartLobbyStore();
    std::unique_ptr<char[]> text;
    {
        CTranslateMsg translator;
        text.reset(translator.BinaryToXml(data, static_cast<unsigned>(size)));
    }
    if (text) fuzzinput::ReceiveInLobby(text.get(), static_cast<int>(std::strlen(text.get())));
    return 0;
}
