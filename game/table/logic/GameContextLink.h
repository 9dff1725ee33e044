// CGameContextLink: ITableLink over the client's CGameContext (Windows).
//
// The first-packet flag is the current engine's: 1 until the first message
// of its connection has arrived (a reset makes a new engine, so a new flag).
//
// Threads: the table's user-interface thread only.
#pragma once

#include "TableLink.h"

class CGameContext;

class CGameContextLink : public ITableLink {
public:
    explicit CGameContextLink(CGameContext* context) : m_context(context) {}

    CMessage* PopMessage() override;
    CMessage* PopImmediateMessage() override;
    void Send(const unsigned char* text, unsigned length) override;
    void ResetNetEngine() override;
    void Connect(const std::string& host, int port) override;
    bool IsAlive() override;
    void ClearAlive() override;
    int GetConnState() override;
    bool IsFirstPacketPending() override;
    std::string PlayerId() override;
    std::string Validation() override;
    std::string RoomId() override;
    std::string Host() override;
    int Port() override;
    std::string AlternateHost() override;
    int AlternatePort() override;
    int Vip() override;
    void SetVip(int vip) override;
    int Match() override;
    bool EnterExisting() override;
    std::string VipPassword() override;
    std::string MinMoney() override;
    std::string Stake() override;
    std::string GameId() override;
    void SetGameId(const std::string& id) override;
    void SetChatNickName(const std::string& name) override;
    uint32_t LoginStamp() override;
    void SetLoginStamp(uint32_t stamp) override;
    std::string VersionSetting() override;
    std::string SystemSetting(const std::string& key) override;

private:
    CGameContext* m_context; // not owned
};
