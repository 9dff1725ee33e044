// The lobby's own SendText for the connection engine it compiles in: every
// text any lobby connection sends passes the store's packet switch. With the
// switch on, a request that has a packet form goes out as a packet (kind 0);
// one without (no packet row, no message id, more than the packet buffer
// holds, or not XML at all) goes out as its text frame (kind 1), so nothing
// is lost on the way.
#include "LobbyData.h"
#include "Loomreader.h"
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
        if (packet) {
            SendFrame(kBinaryFrame, packet, translator.PacketLength());
            return;
        }
    } catch (const XMLReadError&) {
        // Not XML (the machine identifier line): it has no packet form.
    } catch (...) {
        return; // no memory: nothing can be sent
    }
    SendFrame(kTextFrame, data, length);
}
