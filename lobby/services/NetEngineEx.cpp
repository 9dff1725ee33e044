#include "NetEngineEx.h"

#include "LobbyData.h"
#include "TranslateMsg.h"

#include <cstring>
#include <memory>

CNetEngineEx::CNetEngineEx() = default;

CNetEngineEx::~CNetEngineEx() {
    Close();
}

void CNetEngineEx::OnReceive(char* text, int length) {
    Deliver(text, length, ReceivedForm::Text);
}

void CNetEngineEx::Deliver(char* text, int length, ReceivedForm form) {
    std::unique_ptr<char[]> owned(text);
    try {
        CLobbyData::Instance()->PushReceived(text, length, form);
    } catch (...) {
        OnError(0);
    }
}

void CNetEngineEx::OnReceiveBinary(unsigned char* data, int length) {
    std::unique_ptr<unsigned char[]> owned(data);
    char* text = nullptr;
    try {
        CTranslateMsg translator;
        text = translator.BinaryToXml(data, length > 0 ? static_cast<unsigned>(length) : 0);
    } catch (...) {
        text = nullptr; // no memory for the text: the packet is dropped
    }
    owned.reset();
    if (text) Deliver(text, static_cast<int>(std::strlen(text)), ReceivedForm::Packet);
}

void CNetEngineEx::OnError(int) {
    m_alive = 0;
}
