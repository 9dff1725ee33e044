#include "NetEngineEx.h"

#include "LobbyData.h"
#include "LogManager.h"
#include "TranslateMsg.h"

#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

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
        std::string dropped;
        const int type = CLobbyData::Instance()->PushReceived(text, length, form, m_room, &dropped);
        if (!dropped.empty()) LogManager::Instance().Write("room", dropped);
        m_answerWatch.Heard(::GetTickCount(), CAnswerWatch::AnswersOfType(type));
    } catch (...) {
        OnError(0);
    }
}

void CNetEngineEx::OnReceiveBinary(unsigned char* data, int length) {
    std::unique_ptr<unsigned char[]> owned(data);
    char* text = nullptr;
    // A packet that is dropped still shows that the server is there, and
    // when its id names an answer it answers its request: the server will
    // not send that answer again.
    unsigned answers = CAnswerWatch::kNone;
    try {
        CTranslateMsg translator;
        text = translator.BinaryToXml(data, length > 0 ? static_cast<unsigned>(length) : 0);
        if (!text && length >= 2 && translator.FindMessageById(data[1]))
            answers = CAnswerWatch::AnswersOfName(translator.CurrentEntry().name);
    } catch (...) {
        text = nullptr; // no memory for the text: the packet is dropped
    }
    owned.reset();
    if (text)
        Deliver(text, static_cast<int>(std::strlen(text)), ReceivedForm::Packet);
    else
        m_answerWatch.Heard(::GetTickCount(), answers);
}

void CNetEngineEx::OnError(int) {
    // A room connection's refused attempt may still have an address to try;
    // an error once connected is a lost connection.
    if (m_room && GetConnState() == kStateConnecting) {
        AttemptFailed();
        return;
    }
    m_alive = 0;
}

void CNetEngineEx::OnConnect() {
    CThreadEngine::OnConnect();
    if (GetConnState() == kStateConnected) {
        m_connectedAt = ::GetTickCount();
        m_connected = true;
    }
    if (m_room && GetConnState() == kStateFailed) AttemptFailed();
}

void CNetEngineEx::ConnectRoom(const std::string& host, short port, const std::string& altHost,
                               short altPort) {
    m_room = true;
    if (!altHost.empty() && altHost != "0") {
        m_altHost = altHost;
        m_altPort = altPort;
    }
    Connect(host, port);
}

void CNetEngineEx::AttemptFailed() {
    if (m_altHost.empty()) {
        m_alive = 0;
        return;
    }
    const std::string host = m_altHost;
    m_altHost.clear();
    Connect(host, m_altPort);
}
