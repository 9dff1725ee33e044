/*
 * Answers the table's questions from the client context and passes its orders on; nothing is
 * cached here, so a change made in the context shows at the next call. The connection calls fetch
 * the current engine each time, because a reset replaces it, and accept that there may be none.
 * The context pointer itself is used unchecked and must outlive this object. Settings are read
 * from the ini file again on each call.
 */
#include "GameContextLink.h"

#include "GameContext.h"
#include "NetEngineEx.h"

CMessage* CGameContextLink::PopMessage() {
    return m_context->PopMessage();
}
CMessage* CGameContextLink::PopImmediateMessage() {
    return m_context->PopImmediateMessage();
}
void CGameContextLink::Send(const unsigned char* text, unsigned length) {
    m_context->Send(text, length);
}
void CGameContextLink::ResetNetEngine() {
    m_context->ResetNetEngine();
}
void CGameContextLink::Connect(const std::string& host, int port) {
    // Without an engine the request is dropped and the caller is not told. The cast keeps the low
    // 16 bits of the port, so 40000 is passed as -25536.
    if (CNetEngineEx* engine = m_context->GetNetEngine())
        engine->Connect(host, static_cast<short>(port));
}
bool CGameContextLink::IsFirstPacketPending() {
    CNetEngineEx* engine = m_context->GetNetEngine();
    // No engine counts as nothing pending.
    return engine && engine->GetFirstPacket() == 1;
}
bool CGameContextLink::IsAlive() {
    CNetEngineEx* engine = m_context->GetNetEngine();
    return engine && engine->IsAlive();
}
void CGameContextLink::ClearAlive() {
    if (CNetEngineEx* engine = m_context->GetNetEngine()) engine->ClearAlive();
}
int CGameContextLink::GetConnState() {
    CNetEngineEx* engine = m_context->GetNetEngine();
    // With no engine the link reads as new, so callers need no separate case for it.
    return engine ? engine->GetConnState() : kLinkNew;
}
std::string CGameContextLink::PlayerId() {
    return m_context->m_playerId;
}
std::string CGameContextLink::Validation() {
    return m_context->m_validation;
}
std::string CGameContextLink::RoomId() {
    return m_context->m_roomId;
}
std::string CGameContextLink::Host() {
    return m_context->m_host;
}
int CGameContextLink::Port() {
    return m_context->m_port;
}
std::string CGameContextLink::AlternateHost() {
    return m_context->m_alternateHost;
}
int CGameContextLink::AlternatePort() {
    return m_context->m_alternatePort;
}
int CGameContextLink::Vip() {
    return m_context->m_vip;
}
void CGameContextLink::SetVip(int vip) {
    m_context->m_vip = vip;
}
int CGameContextLink::Match() {
    return m_context->m_match;
}
bool CGameContextLink::EnterExisting() {
    return m_context->m_joinPrivateGame;
}
std::string CGameContextLink::VipPassword() {
    return m_context->m_privatePassword;
}
std::string CGameContextLink::MinMoney() {
    return m_context->m_minMoney;
}
std::string CGameContextLink::Stake() {
    return m_context->m_stake;
}
std::string CGameContextLink::GameId() {
    return m_context->m_gameId;
}
void CGameContextLink::SetGameId(const std::string& id) {
    m_context->m_gameId = id;
}
void CGameContextLink::SetChatNickName(const std::string& name) {
    m_context->m_chatNickName = name;
}
uint32_t CGameContextLink::LoginStamp() {
    return m_context->m_loginTime.load();
}
void CGameContextLink::SetLoginStamp(uint32_t stamp) {
    m_context->m_loginTime = stamp;
}
std::string CGameContextLink::VersionSetting() {
    return SystemSetting("version");
}

std::string CGameContextLink::SystemSetting(const std::string& key) {
    char buffer[512] = {};
    // The folder is put in front because the profile functions look for a bare file name in the
    // Windows directory.
    const std::string path = m_context->ClientFolder() + "\\config.ini";
    // A missing file, section or key gives the empty default. A value longer than 511 characters
    // is cut to leave room for the terminator.
    GetPrivateProfileStringA("SYSTEM", key.c_str(), "", buffer, sizeof(buffer), path.c_str());
    return buffer;
}
