// A received game packet: translated with the installed "qtz\QTZMsg.ini" as
// the client's connection translates every kind-0 frame, then parsed, and
// everything freed.
#include "GameMessages.h"
#include "GameProtocol.h"
#include "GameTranslateMsg.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<MsgEntry> table = ReadMessageTable(VESK_GAME_DATA_DIR "/QTZMsg.ini");
    if (table.empty()) __builtin_trap();
    std::unique_ptr<char[]> text;
    {
        CTranslateMsg translator(table);
        text.reset(translator.BinaryToXml(data, static_cast<int>(size)));
    }
    if (!text) return 0;
    CGameProtocol protocol;
    std::unique_ptr<CMessage> message(
        protocol.Parse(text.get(), static_cast<int>(std::strlen(text.get()))));
    return 0;
}
