#include "ServerChoice.h"

#include "AutoLock.h"

#include "LobbyData.h"
#include "ReceivedValue.h"
#include "Loomreader.h"
#include "TranslateMsg.h"

#include <mmsystem.h>

#include <cstring>
#include <memory>

namespace {
bool LoadAddressBook() {
    return ServerAddressBook::Instance()->LoadAll();
}
} // namespace

void InstallServerChoice() {
    CLobbyData::Instance()->m_addressBookLoader = &LoadAddressBook;
}

// ---------------------------------------------------------------- CChoiceServer

CChoiceServer::CChoiceServer() : m_time(0), m_state(kNew) {}

CChoiceServer::~CChoiceServer() {
    Close();
}

bool CChoiceServer::Start(ServerEntry server) {
    {
        CAutoLock hold(&m_lock);
        m_server = server;
        m_time = static_cast<int>(timeGetTime());
        m_state = kConnecting;
    }
    Connect(server.ip, static_cast<short>(ClampedAtoi(server.comport)));
    return true;
}

void CChoiceServer::SetState(int state) {
    CAutoLock hold(&m_lock);
    if (m_state == kClosed) return;
    if (state == kAnswered) {
        // A second answer keeps the first round trip.
        if (m_state == kAnswered) return;
        m_time = static_cast<int>(timeGetTime()) - m_time;
    }
    m_state = state;
}

void CChoiceServer::SendPing() {
    SetState(kPingSent);
    std::string ping;
    ServerAddressBook::Instance()->GetPingText(ping);
    SendText(reinterpret_cast<const unsigned char*>(ping.data()),
             static_cast<unsigned>(ping.size()));
}

int CChoiceServer::GetState() {
    CAutoLock hold(&m_lock);
    return m_state;
}

int CChoiceServer::GetTime() {
    CAutoLock hold(&m_lock);
    return m_time;
}

ServerEntry CChoiceServer::Server() {
    CAutoLock hold(&m_lock);
    return m_server;
}

void CChoiceServer::OnConnect() {
    CThreadEngine::OnConnect();
    if (GetConnState() == kStateConnected) {
        SetState(kConnected);
        SendPing();
    } else {
        SetState(kNew);
    }
}

void CChoiceServer::CheckAnswer(const char* text, int length) {
    XMLTextReader reader;
    try {
        reader.SetXmlData(text, length);
    } catch (...) {
        SetState(kClosed);
        return;
    }
    if (!reader.Read()) {
        SetState(kWrongAnswer);
        return;
    }
    reader.MoveToNextAttribute();
    if (reader.Value() != "QTZ") {
        SetState(kWrongAnswer);
        return;
    }
    if (reader.Read() && reader.MoveToNextAttribute() && reader.Value() == "PingData")
        SetState(kAnswered);
}

void CChoiceServer::OnReceive(char* text, int length) {
    std::unique_ptr<char[]> owned(text);
    try {
        CheckAnswer(text, length);
    } catch (...) {
        SetState(kClosed);
    }
}

void CChoiceServer::OnReceiveBinary(unsigned char* data, int length) {
    // With the packet switch on the server answers in packets: read them as
    // their XML text, like every reply of the lobby.
    std::unique_ptr<unsigned char[]> owned(data);
    try {
        CTranslateMsg translator;
        std::unique_ptr<char[]> text(
            translator.BinaryToXml(data, length > 0 ? static_cast<unsigned>(length) : 0));
        if (text) CheckAnswer(text.get(), static_cast<int>(std::strlen(text.get())));
    } catch (...) {
        SetState(kClosed);
    }
}

void CChoiceServer::OnError(int code) {
    // A server that closes its side after it has answered has still
    // answered: its round trip stands.
    if (code == kPeerClosedCode && GetState() == kAnswered) return;
    SetState(kClosed);
}

// -------------------------------------------------------------------- ServerCol

ServerCol::ServerCol() : m_slots(kMaxSlots), m_finished(0), m_total(0), m_bestTime(-1) {
    for (CChoiceServer*& probe : m_probes)
        probe = nullptr;
}

ServerCol::~ServerCol() {
    for (int i = 0; i < kMaxSlots; ++i)
        DropProbe(i);
}

void ServerCol::DropProbe(int slot) {
    CChoiceServer* probe = m_probes[slot];
    m_probes[slot] = nullptr;
    if (!probe) return;
    probe->Close();
    delete probe;
}

void ServerCol::Refill(int slot) {
    const ServerEntry server = m_remaining.front();
    m_remaining.erase(m_remaining.begin());
    CChoiceServer* probe = nullptr;
    try {
        probe = NewProbe();
    } catch (...) {
        probe = nullptr;
    }
    if (!probe) {
        ++m_finished; // no worker thread: the server counts as failed
        return;
    }
    m_probes[slot] = probe;
    const int netType = CLobbyData::Instance()->m_netType;
    if (netType != 0 && ClampedAtoi(server.netType) != netType) return; // never started
    probe->Start(server);
}

CChoiceServer* ServerCol::NewProbe() {
    return new CChoiceServer;
}

int ServerCol::Finish() {
    if (m_bestTime != -1) ServerAddressBook::Instance()->WriteUpdaterServer(m_best);
    Reset();
    return 1;
}

void ServerCol::Start() {
    Reset();
    ServerAddressBook::Instance()->GetServerList(m_remaining);
    m_total = static_cast<int>(m_remaining.size());
    m_slots = m_total < kMaxSlots ? m_total : kMaxSlots;
    for (int slot = 0; slot < m_slots; ++slot)
        Refill(slot);
}

void ServerCol::Reset() {
    for (int i = 0; i < kMaxSlots; ++i)
        DropProbe(i);
    m_finished = 0;
    m_total = 0;
    m_bestTime = -1;
    m_slots = kMaxSlots;
    m_best = ServerEntry();
    m_remaining.clear();
}

int ServerCol::Poll() {
    CLobbyData* store = CLobbyData::Instance();
    // Nothing (more) to probe: the run is over, with the winner found so far
    // if any. Servers whose probe could not be made count as finished as soon
    // as they are taken, so this may be the first turn that sees the end.
    if (m_total == 0 || m_finished >= m_total) return Finish();
    for (int slot = 0; slot < m_slots; ++slot) {
        CChoiceServer* probe = m_probes[slot];
        if (!probe) continue;
        int state = probe->GetState();
        const int time = probe->GetTime();
        if (state != CChoiceServer::kAnswered &&
            static_cast<int>(timeGetTime() - static_cast<DWORD>(time)) > store->m_timeValue[1])
            state = CChoiceServer::kWrongAnswer;
        switch (state) {
        case CChoiceServer::kConnected:
        case CChoiceServer::kConnecting:
        case 3:
        case CChoiceServer::kPingSent:
            continue;
        case CChoiceServer::kAnswered:
            if (m_bestTime == -1 || time < m_bestTime) {
                m_bestTime = time;
                m_best = probe->Server();
            }
            if (m_bestTime <= store->m_timeValue[0]) m_finished = m_total;
            break;
        default:
            break;
        }
        ++m_finished;
        if (m_finished >= m_total) return Finish();
        DropProbe(slot);
        // Only the slot is emptied when no server is left; the store's net
        // type stays as the login windows set it.
        if (!m_remaining.empty()) Refill(slot);
    }
    return 0;
}
