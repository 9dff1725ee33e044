/*
 * Runs the login as a state machine: each turn of Run takes one reply, checks the connection and
 * then acts on the current state. SendLogin and OnReply move the state forward, while the switch
 * in Run turns loss, refusal and timeout into a new server choice or the end of the run. m_choose
 * permits at most one fallback choice per run, because FallbackChoice clears it. The store carries
 * replies, account values and the engine between this thread and the windows, so the ticket and
 * the account values are written under its lock.
 */
#include "NLogin.h"

#include "LobbyData.h"
#include "LobbyMessages.h"
#include "SystemSeam.h"
#include "LobbyProtocol.h"
#include "LoginTicket.h"
#include "MachineId.h"
#include "NetEngineEx.h"

#include <memory>

CNLogin::CNLogin() {
    SetState(kCreated);
    SetStatusText("请登录");
}

// The join has to happen here, while the members that Run uses still exist. On the login's own
// thread it is skipped, since a thread that waits for itself would never end.
CNLogin::~CNLogin() {
    SignalEvent();
    // The loop looks at its event every turn (about 2 ms); wait for it to
    // end before the object goes.
    if (!OnOwnThread()) JoinThread();
}

int CNLogin::Begin(int choose) {
    m_choose = choose;
    return StartWithEvent();
}

void CNLogin::PostText(const std::string& text) {
    HWND owner = m_owner;
    if (!owner) return;
    std::string* line = new std::string(text);
    // After a successful post the string belongs to the receiver; after a failed one nobody else
    // has the pointer, so it is deleted at once.
    if (!PostMessageA(owner, kStatusMessage, 0, reinterpret_cast<LPARAM>(line))) delete line;
}

void CNLogin::SendOnLobby(const std::string& text) {
    CLobbyData::Instance()->SendOnLobby(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<unsigned>(text.size()));
}

// Takes one message per call and does not drain the queue: OnReply pushes messages it does not
// know back, so a loop until empty could meet the same message for ever.
void CNLogin::PollReply() {
    CMessage* message = CLobbyData::Instance()->PopMessage();
    if (message) OnReply(message);
}

int CNLogin::SendLogin() {
    std::string version, name;
    if (!ServerAddressBook::Instance()->GetVersionInfo(version, name)) {
        // State 0 sends Run into its kLost branch on the next turn, so a missing version text ends
        // in the same fallback or failure as a broken connection.
        SetState(kLost);
        Status("无法读取版本号，请重新安装程序");
        PostText("无法读取版本号，请重新安装程序！");
        return 0;
    }
    CLobbyData* store = CLobbyData::Instance();
    CLobbyProtocol protocol;
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> text(
        protocol.BuildLogin(store->m_userName, version, name, &length));
    if (text) SendOnLobby(std::string(reinterpret_cast<char*>(text.get()), length));
    SetState(kSent);
    Status("通信中");
    PostText("通信中。。。");
    return 1;
}

void CNLogin::OnReply(CMessage* message) {
    if (!message) return;
    CLobbyData* store = CLobbyData::Instance();
    switch (message->type) {
    case LOBBY_MSG_LOGIN_KEY: {
        std::unique_ptr<CLoginAckMsg> ack(static_cast<CLoginAckMsg*>(message));
        std::string digest, user;
        {
            // The ticket is built from copies, so the store lock is held just for the string
            // copies and not during the computation or the send.
            CAutoLock<LobbyStoreLock> guard(&store->m_lock);
            digest = store->m_digest;
            user = store->m_userName;
        }
        const std::string ticket = LoginTicket(digest, LoginSalt(), ack->key);
        {
            // The room page reads the ticket on the windows' thread.
            CAutoLock<LobbyStoreLock> guard(&store->m_lock);
            store->m_ticket = ticket;
        }
        CLobbyProtocol protocol;
        unsigned length = 0;
        std::unique_ptr<unsigned char[]> text(protocol.BuildPlayerValidate(user, ticket, &length));
        if (text) SendOnLobby(std::string(reinterpret_cast<char*>(text.get()), length));
        ack.reset();
        Status("正在验证身份");
        PostText("正在验证身份。。。");
        break;
    }
    case LOBBY_MSG_LOGIN_SUCCESS: {
        std::unique_ptr<CLoginSuccessMsg> success(static_cast<CLoginSuccessMsg*>(message));
        SendOnLobby("MAC=" + GetMachineId());
        // The account values first: the owner reads them once it sees the
        // success state. On a reconnection the lobby windows are open and
        // read them meanwhile, under the store lock.
        {
            CAutoLock<LobbyStoreLock> guard(&store->m_lock);
            store->m_money = success->money;
            store->m_locked = success->locked;
            store->m_moneyVesk = success->moneyVesk;
            store->m_nickName = success->nickName;
            store->m_gouWuJuan = success->gouWuJuan;
            store->m_extra = success->extra;
            store->m_sex = success->sex;
        }
        // A locked account has its values stored as well, but kRefused makes Run reset the engine
        // and finish in kFailed instead of kLoggedIn.
        if (success->locked) {
            Status("您已成功登录，但是您的帐户已被锁定。");
            SetState(kRefused);
            PostText("登录失败，用户帐户已经被锁定。");
        } else {
            SetState(kLoggedIn);
        }
        break;
    }
    case LOBBY_MSG_LOGIN_FAILED: {
        std::unique_ptr<CLoginFailedMsg> failed(static_cast<CLoginFailedMsg*>(message));
        const std::string text = failed->reason + "，请重新登录！";
        Status(text.c_str());
        SetState(kRefused);
        PostText(text);
        break;
    }
    case LOBBY_MSG_NEED_UPDATE:
        Status("发现最新版本!");
        delete message;
        SetState(kNewVersion);
        break;
    case LOBBY_MSG_PLAYER_COUNT:
        delete message;
        break;
    default:
        // Not for the login: the lobby windows take it later.
        store->PushMessage(message);
        break;
    }
}

void CNLogin::Draw(HDC dc, int x, int y, int a, int b) {
    const DWORD now = GetTickCount();
    const int state = GetState();
    // However often the owner redraws, the dots grow at most once in 50 ms, and only in the four
    // states tested here.
    if (now - m_animTick > 50 &&
        (state == kSent || state == kConnecting || state == kChoosing || state == 8)) {
        GrowDots();
        m_animTick = now;
    }
    CLoaderBase::Draw(dc, x, y, a, b);
}

// Clearing m_choose uses up the owner's permission: if the connection after this choice fails too,
// Run calls Fail instead of choosing again.
void CNLogin::FallbackChoice(ServerCol& choice) {
    SetState(kChoosing);
    choice.Start();
    Status("正在选择服务器");
    m_choose = 0;
    // A fresh engine for the connection that follows the choice.
    CLobbyData::Instance()->ResetNetEngine();
}

void CNLogin::Fail() {
    // The text is set before the state, so an owner that polls and sees kFailed finds the reason
    // already in place.
    Status("连接服务器失败");
    SetState(kFailed);
    PostText("连接服务器失败！");
    CLobbyData::Instance()->ResetNetEngine();
}

int CNLogin::Run() {
    CLobbyData* store = CLobbyData::Instance();
    ServerAddressBook* book = ServerAddressBook::Instance();
    store->m_loginStarted = true;
    std::string host;
    int port = 0, comport = 0;
    book->GetUpdaterServer(host, port, comport);
    ServerCol choice;
    m_animTick = GetTickCount();
    DWORD t0 = GetTickCount();
    const DWORD replyTimeout = static_cast<DWORD>(store->m_timeValue[2]);

    if (store->m_timeValue[3] != 0 && m_choose) {
        SetState(kChoosing);
        choice.Start();
        Status("正在选择服务器");
        PostText("正在选择服务器。。。");
    } else {
        SetState(kConnecting);
        store->Connect(host, comport);
    }
    Status("正在连接服务器");

    HANDLE runEvent = RunEvent();
    bool running = true;
    // The wait of up to 1 ms also paces the loop. Without an event this sleeps and returns false,
    // so only a state change can end the run.
    auto stopAsked = [runEvent] {
        if (runEvent) return WaitForSingleObject(runEvent, 1) == WAIT_OBJECT_0;
        Sleep(1);
        return false;
    };
    while (running && !stopAsked()) {
        PollReply();
        CNetEngineEx* engine = store->NetEngine();
        if (engine && engine->m_alive == 0) SetState(kLost);

        switch (GetState()) {
        case kLost:
            // Raising the flag keeps the next turn from reading the same loss again and
            // overwriting the state set below. It comes before the calls that reset the engine,
            // because this pointer is to the old one.
            if (engine) engine->m_alive = 1;
            if (m_choose)
                FallbackChoice(choice);
            else
                Fail();
            break;
        case kSent:
            // Unsigned subtraction stays right when the tick counter wraps: with t0 = 0xFFFFFF00
            // and a current tick of 0x100 the difference is 512 ms.
            if (GetTickCount() - t0 > replyTimeout) {
                if (m_choose)
                    FallbackChoice(choice);
                else
                    Fail();
            }
            // Takes effect when the reply timeout is longer than kOverallLimit. With a timeout of
            // 300000 the test above stays false and the login gives up here, just after 120000 ms;
            // with 30000 the test above acts first.
            if (GetTickCount() - t0 > kOverallLimit) {
                SetState(kFailed);
                Status("连接服务器失败");
                store->ResetNetEngine();
                PostText("连接服务器失败！");
            }
            break;
        case kLoggedIn:
        case kAbandoned:
            running = false;
            break;
        // The status text is left alone, so the reason for the refusal stays visible; kFailed then
        // ends the loop on the next turn.
        case kRefused:
        case 7:
            SetState(kFailed);
            m_choose = 0;
            store->ResetNetEngine();
            break;
        // A missing engine counts as a failed connection. SendLogin leaves this state whether it
        // succeeds or not, so "Login" is sent once per connection.
        case kConnecting: {
            CNetEngineEx* current = store->NetEngine();
            const int conn = current ? current->GetConnState() : CThreadEngine::kStateFailed;
            if (conn == CThreadEngine::kStateConnected) {
                SendLogin();
            } else if (conn == CThreadEngine::kStateFailed) {
                if (m_choose)
                    FallbackChoice(choice);
                else
                    Fail();
            }
            break;
        }
        case kChoosing:
            if (choice.Poll() == 1) {
                // The address is read again from the file before GetUpdaterServer, which answers
                // from memory and would otherwise still return the server loaded earlier.
                book->LoadUpdaterConfig();
                // True only for a choice made at the start of the run. After a fallback m_choose
                // is 0, so the stored setting is not touched.
                if (store->m_timeValue[3] != 0 && m_choose) {
                    // Chosen: the next start connects without a choice.
                    {
                        CAutoLock<LobbyStoreLock> guard(&store->m_lock);
                        store->m_timeValue[3] = 0;
                        store->m_timeText[3] = "0";
                    }
                    systemseam::WriteIniValue(store->m_configFile, "SYSTEM", "time4", "0");
                }
                m_choose = 0;
                book->GetUpdaterServer(host, port, comport);
                SetState(kConnecting);
                store->Connect(host, comport);
                t0 = GetTickCount();
            }
            break;
        case kFailed:
            m_choose = 0;
            running = false;
            break;
        case kNewVersion:
            Status("发现最新版本");
            if (HWND owner = m_owner) PostMessageA(owner, kNewVersionMessage, 1, 0);
            running = false;
            break;
        default: // 8, 10, 12: waiting
            break;
        }
        if (running) Sleep(1);
    }
    // Closed only after the loop, because stopAsked waits on this handle in every turn.
    CloseRunEvent();
    return 0;
}
