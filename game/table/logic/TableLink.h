// ITableLink: the card table's road to its game context: the two message
// queues, sending a request text, resetting and reconnecting the engine, the
// engine's flags and the start values. The client implements it over
// CGameContext (GameContextLink); tests use a scripted one.
//
// Threads: the table's user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

class CMessage;

// Engine connection states, as the connection engine reports them.
enum {
    kLinkNew = 0,
    kLinkFailed = 1,
    kLinkConnecting = 2,
    kLinkConnected = 3,
    kLinkClosed = 4,
};

class ITableLink {
public:
    virtual ~ITableLink() = default;

    // The oldest message of a queue, owned by the caller; null when none.
    virtual CMessage* PopMessage() = 0;
    virtual CMessage* PopImmediateMessage() = 0;
    // One request text on the current connection; the bytes are copied.
    virtual void Send(const unsigned char* text, unsigned length) = 0;

    // A fresh unconnected engine (the normal queue is emptied), then
    // Connect starts connecting it.
    virtual void ResetNetEngine() = 0;
    virtual void Connect(const std::string& host, int port) = 0;
    virtual bool IsAlive() = 0;
    virtual void ClearAlive() = 0;
    virtual int GetConnState() = 0;
    // True until the current engine received its first packet.
    virtual bool IsFirstPacketPending() = 0;

    // Start values and fields of the context.
    virtual std::string PlayerId() = 0;
    virtual std::string Validation() = 0;
    virtual std::string RoomId() = 0;
    virtual std::string Host() = 0;
    virtual int Port() = 0;
    virtual std::string AlternateHost() = 0;
    virtual int AlternatePort() = 0;
    virtual int Vip() = 0;
    virtual void SetVip(int vip) = 0;
    virtual int Match() = 0;
    virtual bool EnterExisting() = 0;
    virtual std::string VipPassword() = 0;
    virtual std::string MinMoney() = 0;
    virtual std::string Stake() = 0;
    virtual std::string GameId() = 0;
    virtual void SetGameId(const std::string& id) = 0;
    virtual void SetChatNickName(const std::string& name) = 0;
    virtual uint32_t LoginStamp() = 0;
    virtual void SetLoginStamp(uint32_t stamp) = 0;
    // The "version" value of the client's settings, section SYSTEM (an XML
    // fragment whose second attribute is the version).
    virtual std::string VersionSetting() = 0;
    // A value of the client's settings, section SYSTEM ("" when missing).
    virtual std::string SystemSetting(const std::string& key) = 0;
};
