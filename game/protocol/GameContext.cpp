#include "GameContext.h"

#include "AutoLock.h"

#include "GameConvert.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "GameTranslateMsg.h"
#include "ImageSet.h"
#include "Loomreader.h"
#include "NetEngineEx.h"

#include <cstdint>
#include <memory>

namespace {

CGameContext* g_context = nullptr;

// One private-profile value, at most 511 characters, "" when absent.
std::string ProfileString(const std::string& path, const char* section, const char* key) {
    char buffer[512] = {};
    GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), path.c_str());
    return buffer;
}

std::string CurrentDirectory() {
    DWORD n = GetCurrentDirectoryA(0, nullptr);
    if (n == 0) return std::string();
    std::string dir(n, '\0');
    n = GetCurrentDirectoryA(n, &dir[0]);
    dir.resize(n);
    return dir;
}

void DeleteAll(std::deque<CMessage*>& queue) {
    for (CMessage* m : queue)
        delete m;
    queue.clear();
}

} // namespace

CGameContext* CGameContext::GetInstance() {
    if (!g_context) g_context = new CGameContext();
    return g_context;
}

void CGameContext::DestroyInstance() {
    delete g_context;
    g_context = nullptr;
}

CGameContext::CGameContext() {
    Init(CurrentDirectory());
}

CGameContext::CGameContext(const std::string& directory) {
    Init(directory);
}

void CGameContext::Init(const std::string& directory) {
    m_currentDirectory = directory;
    m_sendType = StringToInt(ProfileString(ClientFolder() + "\\config.ini", "SYSTEM", "sendtype"));
    // Loaded here, on the user-interface thread before any connection, so
    // that no conversion on either thread ever finds it unloaded.
    LoadMessageTable();
}

CGameContext::~CGameContext() {
    delete m_imageSet;
    m_imageSet = nullptr;
    if (m_engine) {
        m_engine->Close(); // no event reaches it after this
        delete m_engine;
        m_engine = nullptr;
    }
    delete m_protocol;
    m_protocol = nullptr;
    CAutoLock hold(&m_lock);
    DeleteAll(m_normal);
    DeleteAll(m_immediate);
}

std::string CGameContext::ClientFolder() const {
    return m_currentDirectory + "\\qtz";
}

int CGameContext::LoadMessageTable() {
    if (m_msgTableLoaded) return 1;
    m_msgTableLoaded = true;
    m_msgTable = ReadMessageTable(ClientFolder() + "\\QTZMsg.ini");
    return 1;
}

int CGameContext::ConnectAndValidate() {
    // A connection made before (start-up asked twice) is closed, not left
    // running beside the new one; the request builders keep no state, so one
    // protocol object serves every connection.
    ReplaceEngine(new CNetEngineEx(this), false);
    if (!m_protocol) m_protocol = new CGameProtocol;
    const std::string version =
        VersionFromFragment(ProfileString(ClientFolder() + "\\config.ini", "SYSTEM", "version"));

    // Queued in the engine before the connection exists, so it is the first
    // frame the server receives.
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> text(
        m_protocol->BuildPlayerInfoValidate(m_playerId, m_validation, version, &length));
    Send(text.get(), length);
    m_loginTime = GameTimeNow();

    m_engine->Connect(m_host, static_cast<short>(m_port));
    return 1;
}

void CGameContext::Send(const unsigned char* text, unsigned length) {
    if (!text || !m_engine) return;
    if (m_sendType == 0) {
        m_engine->SendText(text, length);
    } else if (m_sendType == 1) {
        CTranslateMsg translator(m_msgTable);
        const unsigned char* packet =
            translator.XmlToBinary(reinterpret_cast<const char*>(text), static_cast<int>(length));
        // A request without a packet form still reaches the server, as text.
        if (packet)
            m_engine->SendBinary(packet, translator.PacketLength());
        else
            m_engine->SendText(text, length);
    }
}

void CGameContext::QueueIncoming(const char* text, int length) {
    bool fault = false;
    {
        CAutoLock hold(&m_lock);
        if (m_stopped) return;
        try {
            CGameProtocol parser;
            std::unique_ptr<CMessage> message(parser.Parse(text, length));
            if (message) {
                message->receiveTime = GameTimeNow();
                message->arrival = ++m_arrivals;
                std::deque<CMessage*>& queue =
                    IsImmediateMessageType(message->type) ? m_immediate : m_normal;
                queue.push_back(message.get());
                message.release();
            }
        } catch (...) {
            m_stopped = 1;
            fault = true;
        }
    }
    if (fault) RequestNetworkErrorBox();
}

void CGameContext::StopOnFault() {
    {
        CAutoLock hold(&m_lock);
        m_stopped = 1;
    }
    RequestNetworkErrorBox();
}

void CGameContext::RequestNetworkErrorBox() {
    m_errorPending = true;
    HWND window = m_notifyWindow.load();
    if (window) PostMessageA(window, kNetworkErrorMessage, 0, 0);
}

void CGameContext::SetNotifyWindow(HWND window) {
    m_notifyWindow = window;
    if (window && m_errorPending.load()) PostMessageA(window, kNetworkErrorMessage, 0, 0);
}

bool CGameContext::IsStopped() {
    CAutoLock hold(&m_lock);
    return m_stopped != 0;
}

namespace {
CMessage* PopFront(std::deque<CMessage*>& queue) {
    if (queue.empty()) return nullptr;
    CMessage* m = queue.front();
    queue.pop_front();
    return m;
}
} // namespace

CMessage* CGameContext::PopMessage() {
    CAutoLock hold(&m_lock);
    return m_stopped ? nullptr : PopFront(m_normal);
}

CMessage* CGameContext::PopImmediateMessage() {
    CAutoLock hold(&m_lock);
    if (m_stopped) return nullptr;
    // A change of auto-play waits for the normal records that came before
    // it; the immediate records behind it do not wait for it.
    const uint64_t firstNormal = m_normal.empty() ? UINT64_MAX : m_normal.front()->arrival;
    for (auto it = m_immediate.begin(); it != m_immediate.end(); ++it) {
        CMessage* m = *it;
        if (KeepsItsPlaceAfterEarlierTurns(m->type) && m->arrival > firstNormal) continue;
        m_immediate.erase(it);
        return m;
    }
    return nullptr;
}

void CGameContext::ResetNetEngine() {
    // The new engine first: when none can be made (no thread, no memory) the
    // current one stays in place, open, and the caller's connect makes a new
    // attempt on it; the next reset tries again.
    CNetEngineEx* fresh = nullptr;
    try {
        fresh = new CNetEngineEx(this);
    } catch (...) {
        return;
    }
    ReplaceEngine(fresh, true);
}

void CGameContext::ReplaceEngine(CNetEngineEx* fresh, bool emptyNormalQueue) {
    // Closed without the context lock: the worker may be waiting for it
    // inside a callback, holding the socket lock that Close needs. After
    // Close no message of the old connection is queued any more.
    CNetEngineEx* old = m_engine;
    if (old) old->Close();
    std::deque<CMessage*> removed;
    {
        CAutoLock hold(&m_lock);
        m_engine = fresh;
        if (emptyNormalQueue) removed.swap(m_normal);
    }
    delete old;
    DeleteAll(removed);
}

int CGameContext::CreateImageSet() {
    m_imageSet = new CImageSet;
    return m_imageSet ? 1 : 0;
}

CGameContext* GetGameContext() {
    return CGameContext::GetInstance();
}
CImageSet* GetContextImageSet() {
    return GetGameContext()->GetImageSet();
}
CNetEngineEx* GetContextNetEngine() {
    return GetGameContext()->GetNetEngine();
}
CGameProtocol* GetContextProtocol() {
    return GetGameContext()->GetProtocol();
}
