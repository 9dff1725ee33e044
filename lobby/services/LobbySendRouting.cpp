// The lobby's own SendText for the connection engine it compiles in: every
// text any lobby connection sends passes the store's packet switch. With the
// switch on, every text goes out as a packet (kind 0): a request without a
// packet form (no packet row, no message id, more than the packet buffer
// holds) as an empty one, and a text that is not XML at all (the machine
// identifier line) not at all. A server that speaks packets gets no text
// frame from a lobby set to packets.
#include "LobbyData.h"
#include "Loomwire.h"
#include "TranslateMsg.h"

#include <string>

void CThreadEngine::SendText(const unsigned char* const data, unsigned int length) {
    if (CLobbyData::Instance()->m_packetSwitch != 0) {
        SendTranslated(data, length);
        return;
    }
    SendFrame(kTextFrame, data, length);
}

void CThreadEngine::SendTranslated(const unsigned char* const data, unsigned int length) {
    if (CLobbyData::Instance()->m_packetSwitch == 0) {
        SendFrame(kTextFrame, data, length);
        return;
    }
    if (!data) return;
    try {
        const std::string text(reinterpret_cast<const char*>(data), length);
        CTranslateMsg translator;
        unsigned char* packet = translator.XmlToBinary(text.c_str());
        SendFrame(kBinaryFrame, packet, packet ? translator.PacketLength() : 0);
    } catch (...) {
        // Not XML (the reader refused it), or no memory: nothing is sent.
    }
}
