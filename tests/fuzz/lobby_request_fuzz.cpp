// A lobby request text into its packet with the installed "Msg.ini", as the
// lobby's send path does it while packets are on: the text up to its NUL, a
// text the reader rejects absorbed, the packet within its buffer.
#include "LobbyStore.h"
#include "TranslateMsg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::StartLobbyStore();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CTranslateMsg translator;
    try {
        const unsigned char* packet = translator.XmlToBinary(text.c_str());
        if (!packet && translator.PacketLength() != 0) __builtin_trap();
        if (translator.PacketLength() > CTranslateMsg::kPacketBufferSize) __builtin_trap();
    } catch (...) {
    }
    return 0;
}
