#include "NetEngineEx.h"

#include "GameContext.h"
#include "GameConvert.h"
#include "GameTranslateMsg.h"

#include <cstring>
#include <memory>

CNetEngineEx::CNetEngineEx(CGameContext* context) : m_context(context) {}

CNetEngineEx::~CNetEngineEx() = default;

void CNetEngineEx::OnReceive(char* text, int length) {
    std::unique_ptr<char[]> owned(text);
    if (m_firstPacket.exchange(false)) m_context->m_loginTime = GameTimeNow();
    // Nothing may leave a callback: the worker does not catch.
    try {
        m_context->QueueIncoming(text, length);
    } catch (...) {
        m_context->StopOnFault();
    }
}

void CNetEngineEx::OnReceiveBinary(unsigned char* data, int length) {
    std::unique_ptr<unsigned char[]> owned(data);
    char* text = nullptr;
    try {
        CTranslateMsg translator(m_context->MessageTable());
        text = translator.BinaryToXml(data, length);
    } catch (...) {
        return; // no memory for the conversion: the packet is dropped
    }
    // A packet without a known form gives no text and is dropped.
    if (text) OnReceive(text, static_cast<int>(std::strlen(text)));
}

void CNetEngineEx::OnError(int code) {
    m_alive = 0;
}
