// The game server's messages as the client keeps them: one record class per
// message name, each with a fixed type code. The parser (CGameProtocol::Parse)
// makes them on the connection's thread, the game context queues them, and the
// card table takes them off the queues on the user-interface thread and
// deletes them through CMessage.
//
// Card values and suits are kept exactly as received (the card model checks
// them before anything indexes with them): value 3 to 14 for three to ace,
// 15 for two, 16 and 17 for the jokers; suit 0 to 3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Type codes of the received messages. Code 27 is not used.
enum GameMessageType : int {
    kMsgValidateFailed = 0,
    kMsgValidateSuccess = 1,
    kMsgKickPlayer = 2,
    kMsgDeskPlayerInfo = 3,
    kMsgGameStart = 4,
    kMsgBeginChouPai = 5,
    kMsgChouPai = 6,
    kMsgBeginJiaoFen = 7,
    kMsgJiaoFen = 8,
    kMsgSendCard = 9,
    kMsgSendRemainCard = 10,
    kMsgBeginChuPai = 11,
    kMsgChuPaiFailed = 12,
    kMsgChuPai = 13,
    kMsgReadyForPlaying = 14,
    kMsgGameResult = 15,
    kMsgAutoPlay = 16,
    kMsgCancelAutoPlay = 17,
    kMsgRestorePlayer = 18,
    kMsgMingPai = 19,
    kMsgInvalidClientVersion = 20,
    kMsgBeginBet = 21,
    kMsgEndBet = 22,
    kMsgPlayerGoal = 23,
    kMsgBetSuccess = 24,
    kMsgCreateGameSuccess = 25,
    kMsgReRequestDesk = 26,
    kMsgPingData = 28,
    kMsgBeginDouble = 29,
    kMsgDouble = 30,
    kMsgAnswerLeave = 31,
    kMsgWaittingPlayer = 32,
    kMsgGameNotice = 33,
    kMsgBeginAskForLandLord = 34,
    kMsgAskForLandLord = 35,
    kMsgChat = 36,
    kMsgWaittingArrange = 37,
    kMsgAskPlayerSignUp = 38,
    kMsgMoneyIsNotEnough = 39,
    kMsgRankTopN = 40,
    kMsgPlayerRank = 41,
    kMsgDeakRank = 42,
    kMsgRemainTime = 43,
    kMsgPlayerMoneyNew = 44,
};

// True for the codes that go to the immediate queue, which the table takes
// ahead of the normal one (a change of auto-play still waits there for the
// normal records that arrived before it, below).
bool IsImmediateMessageType(int type);
// True for the immediate codes that change who plays a seat's turns
// (auto-play and its end). Such a record is taken only once every normal
// record that arrived before it has been taken: the server played the turns
// it sent earlier in the old way, so the table must meet them in that way
// too. Normal records that arrive after it do not hold it back.
bool KeepsItsPlaceAfterEarlierTurns(int type);

class CMessage {
public:
    virtual ~CMessage();

    int type;
    // Multimedia-timer milliseconds when the record was queued.
    uint32_t receiveTime = 0;
    // Its place among every record its context queued, from 1.
    uint64_t arrival = 0;

protected:
    explicit CMessage(int code) : type(code) {}
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;
};

// Each class: fields in order, type code set by the constructor.
#define VESK_GAME_MESSAGE(Class, Code)                                                             \
    Class() : CMessage(Code) {}                                                                    \
    ~Class() override = default

class CValidateFaileMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CValidateFaileMsg, kMsgValidateFailed);
    std::string reason;
};

class CValidateSuccessMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CValidateSuccessMsg, kMsgValidateSuccess);
    std::string gameType;
};

class CKickPlayerMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CKickPlayerMsg, kMsgKickPlayer);
    std::string reason;
    int closeClient = 0;
    int reconnect = 0;
};

// One slot per received player element, in arrival order.
class CDeskInfoMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CDeskInfoMsg, kMsgDeskPlayerInfo);
    int playerCount = 0;
    std::string memberId;
    int seat[3] = {};
    std::string id[3];
    double money[3] = {};
    int ready[3] = {};
    int32_t ip[3] = {};
    std::string ipDetail[3];
    std::string ipLocation[3];
    int sex[3] = {};
    std::string nickName[3];
    std::string stake;
    int visible = -1;
    int showCard = -1;
};

class CStartGameMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CStartGameMsg, kMsgGameStart);
};

class CNotifySelCardMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotifySelCardMsg, kMsgBeginChouPai);
};

class CSelCardResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CSelCardResultMsg, kMsgChouPai);
    std::string id;
    int number = 0;
    int suit = 0;
};

class CNotifyCallScoreMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotifyCallScoreMsg, kMsgBeginJiaoFen);
    std::string id;
    int remainTime = 0; // seconds
};

class CCallScoreResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CCallScoreResultMsg, kMsgJiaoFen);
    std::string id;
    int score = 0;
};

class CSendCardMsg : public CMessage {
public:
    static const int kMaxCards = 17;
    VESK_GAME_MESSAGE(CSendCardMsg, kMsgSendCard);
    std::string id;
    int number[kMaxCards] = {};
    int suit[kMaxCards] = {};
};

class CSendRemainCardMsg : public CMessage {
public:
    static const int kMaxCards = 8;
    VESK_GAME_MESSAGE(CSendRemainCardMsg, kMsgSendRemainCard);
    int cardCount = 0;
    std::string id;
    int number[kMaxCards] = {};
    int suit[kMaxCards] = {};
};

class CNotifyCardOutMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotifyCardOutMsg, kMsgBeginChuPai);
    std::string id;
    int remainTime = 0; // seconds
};

class CRejectCardOutMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CRejectCardOutMsg, kMsgChuPaiFailed);
    std::string id;
};

// A play; both lists empty for a pass.
class CCardOutResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CCardOutResultMsg, kMsgChuPai);
    std::string id;
    std::vector<int> numbers;
    std::vector<int> suits;
};

class CPlayerReadyMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CPlayerReadyMsg, kMsgReadyForPlaying);
    std::string id;
};

class CGameResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CGameResultMsg, kMsgGameResult);
    std::string id[3];
    double score[3] = {};
    std::vector<int> numbers[3]; // cards the player still held
    std::vector<int> suits[3];
    int hasCards[3] = {};
    int bomb = 0;          // bombs of the game (-1 when not sent), +1 for a spring
    int chunTianState = 0; // 0 none, 1 spring ("ChunTian"), 2 anti-spring ("FanChun")
    double tax[3] = {};
    // The player's total score ("Score"), when the result names one.
    double total[3] = {};
    int hasTotal[3] = {};
};

class CAutoPlayMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CAutoPlayMsg, kMsgAutoPlay);
    std::string id;
};

class CCancelAutoPlayMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CCancelAutoPlayMsg, kMsgCancelAutoPlay);
    std::string id;
};

// Everything the table needs to rebuild a game in progress after reconnecting.
class CReconnectMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CReconnectMsg, kMsgRestorePlayer);
    std::string id[3];
    std::string memberId;
    std::string state;
    std::string nowPlayer;
    std::string stake;
    int vip = 0;
    std::string gameId;
    int visible = -1;
    int showCard = -1;
    int bomb = 0;
    int ready[3] = {};
    int seat[3] = {};
    double money[3] = {};
    int cardNum[3] = {};
    int jiaoFen[3] = {};
    int32_t ip[3] = {};
    int autoPlay[3] = {};
    std::string ipLocation[3];
    std::string ipDetail[3];
    int multiple[3] = {};
    std::vector<int> lastNumbers[3];
    std::vector<int> lastSuits[3];
    std::vector<int> myNumbers;
    std::vector<int> mySuits;
    std::vector<int> bottomNumbers;
    std::vector<int> bottomSuits;
    std::string banker;
    int askForLandLord[3] = {};
    int sex[3] = {};
    std::string nickName[3];
};

class CShowCardMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CShowCardMsg, kMsgMingPai);
    int number = 0;
    int suit = 0;
    int index = 0;
};

class CVersionErroMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CVersionErroMsg, kMsgInvalidClientVersion);
};

class CBeginBetMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CBeginBetMsg, kMsgBeginBet);
    std::string money;
};

class CEndBetMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CEndBetMsg, kMsgEndBet);
};

class CBetResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CBetResultMsg, kMsgPlayerGoal);
    std::string playerId;
    int rank = 0;
    std::string name;
    double ratio = 0.0;
    int money = 0;
};

class CBetSuccessMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CBetSuccessMsg, kMsgBetSuccess);
    std::string text;
    int amount = 0;
};

class CVipCreateSuccessMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CVipCreateSuccessMsg, kMsgCreateGameSuccess);
    std::string gameId;
};

class CNotifyRequestDeskMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotifyRequestDeskMsg, kMsgReRequestDesk);
};

class CPingDataMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CPingDataMsg, kMsgPingData);
    uint32_t parseTime = 0; // multimedia-timer milliseconds when parsed
};

class CNotifyCallDoubleMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotifyCallDoubleMsg, kMsgBeginDouble);
    std::string id;
    int remainTime = 0;
};

class CCallDoubleResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CCallDoubleResultMsg, kMsgDouble);
    std::string id;
    std::string doubleText; // "True" or "False", as received
};

class CNotyfyQuitMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotyfyQuitMsg, kMsgAnswerLeave);
    int allow = 1;
};

class CNotyfyWaitingPlayer : public CMessage {
public:
    VESK_GAME_MESSAGE(CNotyfyWaitingPlayer, kMsgWaittingPlayer);
    std::string memberId;
    int time = 0;
};

class CGameNotice : public CMessage {
public:
    VESK_GAME_MESSAGE(CGameNotice, kMsgGameNotice);
    std::string body;
};

class CBankerContestNoticeMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CBankerContestNoticeMsg, kMsgBeginAskForLandLord);
    std::string id;
    int remainTime = 0;
};

class CBankerContestResultMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CBankerContestResultMsg, kMsgAskForLandLord);
    std::string id;
    int askForLandLord = 0;
};

class CChatMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CChatMsg, kMsgChat);
    int sysMsg = 0;
    uint32_t color = 0; // red in the low byte, then green, then blue
    std::string playerName;
    std::string sendTo;
    std::string chatContent;
};

class CWaittingArrangeMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CWaittingArrangeMsg, kMsgWaittingArrange);
    int playerCount = 0;
};

class CAskPlayerSignUpMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CAskPlayerSignUpMsg, kMsgAskPlayerSignUp);
    std::string inform;
};

class CMoneyIsnotEnoughMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CMoneyIsnotEnoughMsg, kMsgMoneyIsNotEnough);
    std::string text;
    std::string address; // already decoded from Base64
};

// One entry per received player element; column3 only for elements that had
// a fourth attribute, so it may be shorter than the others.
class CRankTopNMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CRankTopNMsg, kMsgRankTopN);
    std::vector<int> rank;
    std::vector<std::string> column1;
    std::vector<std::string> column2;
    std::vector<std::string> column3;
};

class CPlayerRankMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CPlayerRankMsg, kMsgPlayerRank);
    int value1 = 0;
    int value2 = 0;
    std::string text = "0";
    int value3 = 0;
};

class CDeakRankMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CDeakRankMsg, kMsgDeakRank);
    std::vector<std::string> column1;
    std::vector<std::string> column2;
    std::vector<std::string> column3;
};

class CRemainTimeMsg : public CMessage {
public:
    VESK_GAME_MESSAGE(CRemainTimeMsg, kMsgRemainTime);
    int remain = 0;
    int stageId = 0;
    int cnstType = 0;
};

class CPlayerMoneyNew : public CMessage {
public:
    VESK_GAME_MESSAGE(CPlayerMoneyNew, kMsgPlayerMoneyNew);
    std::string money;
};

#undef VESK_GAME_MESSAGE
