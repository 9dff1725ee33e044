// A game request text into its packet with the installed "qtz\QTZMsg.ini",
// as the client's send path does it: the packet within its buffer.
#include "GameTranslateMsg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<MsgEntry> table = ReadMessageTable(VESK_GAME_DATA_DIR "/QTZMsg.ini");
    CTranslateMsg translator(table);
    const unsigned char* packet =
        translator.XmlToBinary(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!packet && translator.PacketLength() != 0) __builtin_trap();
    if (translator.PacketLength() > CTranslateMsg::kPacketBufferSize) __builtin_trap();
    return 0;
}
