// CGameProtocol::Parse: the positional reader of the game server's texts.
//
// The message name is the first attribute of the second element; every value
// after it is taken by the position of its element and attribute in document
// order, as the server writes them. Names are checked only where a list ends
// at the first element of another name (cards, players) and where the
// restore message marks its optional attributes by name.
#include "GameProtocol.h"

#include "GameConvert.h"
#include "GameMessages.h"
#include "Loomreader.h"
#include "Base64.h"

#include <memory>

namespace {

// No list of cards means more than the deck holds.
const size_t kDeckCards = 54;

// The reader's flat cursor with the reading rules of the message table.
class Cursor {
public:
    explicit Cursor(XMLTextReader& reader) : m_reader(reader) {}

    // Moves to the next element in document order, at any depth.
    bool Next() {
        m_exists = m_reader.Read();
        m_name = m_exists ? m_reader.Name() : std::string();
        return m_exists;
    }
    // The current element exists and has exactly this name.
    bool At(const char* name) const { return m_exists && m_name == name; }

    // The next attribute of the current element. Past the last one this is
    // the empty text; on an element without attributes, its own text.
    std::string Attr() {
        m_reader.MoveToNextAttribute();
        return m_reader.Value();
    }
    int Int() { return StringToInt(Attr()); }
    double Double() { return StringToDouble(Attr()); }
    bool Is(const char* word) { return Attr() == word; }

    // Moves to the next attribute only when there is one.
    bool Optional(std::string* value) {
        if (!m_reader.MoveToNextAttribute()) return false;
        *value = m_reader.Value();
        return true;
    }
    bool OptionalInt(int* value) {
        std::string text;
        if (!Optional(&text)) return false;
        *value = StringToInt(text);
        return true;
    }

    // Name and value of the attribute under the cursor, without moving.
    std::string CurrentAttributeName() { return m_reader.Name(); }
    std::string CurrentValue() { return m_reader.Value(); }
    void MoveAttribute() { m_reader.MoveToNextAttribute(); }
    bool NextAttribute() { return m_reader.MoveToNextAttribute(); }

    // Reads card elements (number, suit) while the next element is a card;
    // the element that ends the list stays current.
    template <typename Store> void Cards(Store store) {
        while (Next() && At("card")) {
            int number = Int();
            int suit = Int();
            store(number, suit);
        }
    }
    // Keeps at most a deck's worth of cards; further card elements are passed
    // over like the others.
    void CardsInto(std::vector<int>* numbers, std::vector<int>* suits) {
        Cards([&](int n, int s) {
            if (numbers->size() >= kDeckCards) return;
            numbers->push_back(n);
            suits->push_back(s);
        });
    }

private:
    XMLTextReader& m_reader;
    bool m_exists = false;
    std::string m_name;
};

// Red, green and blue as decimal numbers separated by commas. A missing comma
// leaves the rest of the text for every further component ("255,7" gives
// green and blue 7).
uint32_t ParseColour(std::string text) {
    int parts[3];
    for (int& part : parts) {
        size_t comma = text.find(',');
        part = StringToInt(text.substr(0, comma));
        if (comma != std::string::npos) text.erase(0, comma + 1);
    }
    return static_cast<uint32_t>(parts[0] & 255) | static_cast<uint32_t>(parts[1] & 255) << 8 |
           static_cast<uint32_t>(parts[2] & 255) << 16;
}

// A record with only the player id of the first body element.
template <typename T> CMessage* IdOnly(Cursor& c) {
    std::unique_ptr<T> m(new T);
    c.Next();
    m->id = c.Attr();
    return m.release();
}

// An announcement: id, then the optional remaining seconds.
template <typename T> CMessage* IdAndOptionalTime(Cursor& c) {
    std::unique_ptr<T> m(new T);
    c.Next();
    m->id = c.Attr();
    c.OptionalInt(&m->remainTime);
    return m.release();
}

template <typename T> CMessage* Empty(Cursor&) {
    return new T;
}

CMessage* ValidateFailed(Cursor& c) {
    std::unique_ptr<CValidateFaileMsg> m(new CValidateFaileMsg);
    c.Next();
    m->reason = c.Attr();
    return m.release();
}

CMessage* ValidateSuccess(Cursor& c) {
    std::unique_ptr<CValidateSuccessMsg> m(new CValidateSuccessMsg);
    if (c.Next()) m->gameType = c.Attr();
    return m.release();
}

CMessage* KickPlayer(Cursor& c) {
    std::unique_ptr<CKickPlayerMsg> m(new CKickPlayerMsg);
    c.Next();
    m->reason = c.Attr();
    m->closeClient = c.Is("True") ? 1 : 0;
    m->reconnect = c.Is("True") ? 1 : 0;
    return m.release();
}

CMessage* DeskPlayerInfo(Cursor& c) {
    std::unique_ptr<CDeskInfoMsg> m(new CDeskInfoMsg);
    c.Next();
    m->stake = c.Attr();
    if (c.Optional(&m->memberId) && c.OptionalInt(&m->visible)) c.OptionalInt(&m->showCard);
    int k = 0;
    while (k < 3 && c.Next() && c.At("player")) {
        m->id[k] = c.Attr();
        m->seat[k] = c.Int();
        m->money[k] = c.Double();
        m->ready[k] = c.Is("True") ? 1 : 0;
        m->ip[k] = static_cast<int32_t>(StringToLong(c.Attr()));
        if (c.Optional(&m->ipLocation[k])) {
            m->ipDetail[k] = c.Attr();
            if (c.OptionalInt(&m->sex[k])) m->nickName[k] = c.Attr();
        }
        ++k;
    }
    m->playerCount = k;
    return m.release();
}

CMessage* Chat(Cursor& c) {
    std::unique_ptr<CChatMsg> m(new CChatMsg);
    c.Next();
    m->sysMsg = c.Int();
    m->color = ParseColour(c.Attr());
    m->playerName = c.Attr();
    c.Attr(); // the place of the message
    m->sendTo = c.Attr();
    m->chatContent = c.Attr();
    return m.release();
}

CMessage* ChouPai(Cursor& c) {
    std::unique_ptr<CSelCardResultMsg> m(new CSelCardResultMsg);
    c.Next();
    m->id = c.Attr();
    c.Next();
    m->number = c.Int();
    m->suit = c.Int();
    return m.release();
}

CMessage* JiaoFen(Cursor& c) {
    std::unique_ptr<CCallScoreResultMsg> m(new CCallScoreResultMsg);
    c.Next();
    m->id = c.Attr();
    m->score = c.Int();
    return m.release();
}

CMessage* SendCard(Cursor& c) {
    std::unique_ptr<CSendCardMsg> m(new CSendCardMsg);
    c.Next();
    m->id = c.Attr();
    int stored = 0;
    c.Cards([&](int number, int suit) {
        if (stored == CSendCardMsg::kMaxCards) return;
        m->number[stored] = number;
        m->suit[stored] = suit;
        ++stored;
    });
    return m.release();
}

CMessage* SendRemainCard(Cursor& c) {
    std::unique_ptr<CSendRemainCardMsg> m(new CSendRemainCardMsg);
    c.Next();
    m->id = c.Attr();
    c.Cards([&](int number, int suit) {
        if (m->cardCount == CSendRemainCardMsg::kMaxCards) return;
        m->number[m->cardCount] = number;
        m->suit[m->cardCount] = suit;
        ++m->cardCount;
    });
    return m.release();
}

CMessage* ChuPai(Cursor& c) {
    std::unique_ptr<CCardOutResultMsg> m(new CCardOutResultMsg);
    c.Next();
    m->id = c.Attr();
    c.CardsInto(&m->numbers, &m->suits);
    return m.release();
}

CMessage* GameResult(Cursor& c) {
    std::unique_ptr<CGameResultMsg> m(new CGameResultMsg);
    int k = 0;
    c.Next();
    while (k < 3 && c.At("player")) {
        m->id[k] = c.Attr();
        m->score[k] = c.Double();
        // A player element without Bomb sets the game's count back to -1:
        // the last player element decides.
        m->bomb = -1;
        std::string bomb;
        if (c.Optional(&bomb)) {
            m->bomb = StringToInt(bomb);
            std::string spring = c.Attr();
            m->chunTianState = 0;
            if (spring == "ChunTian")
                m->chunTianState = 1;
            else if (spring == "FanChun")
                m->chunTianState = 2;
            if (m->chunTianState != 0) ++m->bomb;
        }
        m->tax[k] = 0.0;
        std::string tax;
        if (c.Optional(&tax)) m->tax[k] = StringToDouble(tax);
        // The total score follows the positional values, known by its name;
        // the packet form has no place for it.
        m->hasTotal[k] = 0;
        while (c.NextAttribute()) {
            if (c.CurrentAttributeName() != "Score") continue;
            m->total[k] = StringToDouble(c.CurrentValue());
            m->hasTotal[k] = 1;
        }
        m->hasCards[k] = 0;
        c.Cards([&](int number, int suit) {
            m->hasCards[k] = 1;
            if (m->numbers[k].size() >= kDeckCards) return;
            m->numbers[k].push_back(number);
            m->suits[k].push_back(suit);
        });
        ++k;
    }
    return m.release();
}

CMessage* MingPai(Cursor& c) {
    std::unique_ptr<CShowCardMsg> m(new CShowCardMsg);
    c.Next();
    m->number = c.Int();
    m->suit = c.Int();
    m->index = c.Int();
    return m.release();
}

CMessage* RestorePlayer(Cursor& c) {
    std::unique_ptr<CReconnectMsg> m(new CReconnectMsg);
    c.Next();
    m->state = c.Attr();
    // memberId, visible and ShowCard may each be absent; they are known by
    // name, in this order, at the current position.
    c.MoveAttribute();
    if (c.CurrentAttributeName() == "memberId") {
        m->memberId = c.CurrentValue();
        c.MoveAttribute();
    }
    if (c.CurrentAttributeName() == "visible") {
        m->visible = StringToInt(c.CurrentValue());
        c.MoveAttribute();
    }
    if (c.CurrentAttributeName() == "ShowCard") {
        m->showCard = StringToInt(c.CurrentValue());
        c.MoveAttribute();
    }
    m->nowPlayer = c.CurrentValue();
    m->banker = c.Attr();
    m->stake = c.Attr();
    m->vip = c.Is("True") ? 1 : 0;
    m->gameId = c.Attr();
    m->bomb = c.Int();

    c.Next(); // the first player; later ones end the previous card loop
    for (int k = 0; k < 3; ++k) {
        m->id[k] = c.Attr();
        m->seat[k] = c.Int();
        m->money[k] = c.Double();
        m->ready[k] = c.Is("False") ? 0 : 1;
        m->cardNum[k] = c.Int();
        std::string jiaoFen = c.Attr();
        if (jiaoFen != " ") m->jiaoFen[k] = StringToInt(jiaoFen);
        m->ip[k] = static_cast<int32_t>(StringToLong(c.Attr()));
        m->autoPlay[k] = c.Is("False") ? 0 : 1;
        if (c.Optional(&m->ipLocation[k])) {
            m->ipDetail[k] = c.Attr();
            if (c.OptionalInt(&m->multiple[k]) && c.OptionalInt(&m->askForLandLord[k]) &&
                c.OptionalInt(&m->sex[k]))
                m->nickName[k] = c.Attr();
        }
        c.Next(); // the container of the last play
        c.CardsInto(&m->lastNumbers[k], &m->lastSuits[k]);
    }
    c.CardsInto(&m->myNumbers, &m->mySuits);
    c.CardsInto(&m->bottomNumbers, &m->bottomSuits);
    return m.release();
}

CMessage* BeginBet(Cursor& c) {
    std::unique_ptr<CBeginBetMsg> m(new CBeginBetMsg);
    c.Next();
    m->money = c.Attr();
    return m.release();
}

CMessage* PlayerGoal(Cursor& c) {
    std::unique_ptr<CBetResultMsg> m(new CBetResultMsg);
    c.Next();
    m->playerId = c.Attr();
    m->rank = c.Int();
    m->name = c.Attr();
    m->ratio = c.Double();
    m->money = c.Int();
    return m.release();
}

CMessage* BetSuccess(Cursor& c) {
    std::unique_ptr<CBetSuccessMsg> m(new CBetSuccessMsg);
    c.Next();
    m->text = c.Attr();
    m->amount = c.Int();
    return m.release();
}

CMessage* CreateGameSuccess(Cursor& c) {
    std::unique_ptr<CVipCreateSuccessMsg> m(new CVipCreateSuccessMsg);
    c.Next();
    c.Attr(); // player id
    c.Attr(); // room id
    m->gameId = c.Attr();
    return m.release();
}

CMessage* PingData(Cursor&) {
    CPingDataMsg* m = new CPingDataMsg;
    m->parseTime = GameTimeNow();
    return m;
}

CMessage* Double(Cursor& c) {
    std::unique_ptr<CCallDoubleResultMsg> m(new CCallDoubleResultMsg);
    c.Next();
    m->id = c.Attr();
    m->doubleText = c.Attr();
    return m.release();
}

CMessage* AnswerLeave(Cursor& c) {
    std::unique_ptr<CNotyfyQuitMsg> m(new CNotyfyQuitMsg);
    c.Next();
    if (c.Is("False")) m->allow = 0;
    return m.release();
}

CMessage* WaittingPlayer(Cursor& c) {
    std::unique_ptr<CNotyfyWaitingPlayer> m(new CNotyfyWaitingPlayer);
    c.Next();
    m->memberId = c.Attr();
    c.OptionalInt(&m->time);
    return m.release();
}

CMessage* GameNotice(Cursor& c) {
    std::unique_ptr<CGameNotice> m(new CGameNotice);
    c.Next();
    m->body = c.Attr();
    return m.release();
}

CMessage* BeginAskForLandLord(Cursor& c) {
    std::unique_ptr<CBankerContestNoticeMsg> m(new CBankerContestNoticeMsg);
    c.Next();
    m->id = c.Attr();
    m->remainTime = c.Int();
    return m.release();
}

CMessage* AskForLandLord(Cursor& c) {
    std::unique_ptr<CBankerContestResultMsg> m(new CBankerContestResultMsg);
    c.Next();
    m->id = c.Attr();
    m->askForLandLord = c.Is("True") ? 1 : 0;
    return m.release();
}

CMessage* WaittingArrange(Cursor& c) {
    std::unique_ptr<CWaittingArrangeMsg> m(new CWaittingArrangeMsg);
    c.Next();
    m->playerCount = c.Int();
    return m.release();
}

CMessage* AskPlayerSignUp(Cursor& c) {
    std::unique_ptr<CAskPlayerSignUpMsg> m(new CAskPlayerSignUpMsg);
    c.Next();
    m->inform = c.Attr();
    return m.release();
}

CMessage* MoneyIsNotEnough(Cursor& c) {
    std::unique_ptr<CMoneyIsnotEnoughMsg> m(new CMoneyIsnotEnoughMsg);
    c.Next();
    m->text = c.Attr();
    const std::string encoded = c.Attr();
    m->address = Base64Decode(encoded.data(), static_cast<int>(encoded.size()));
    return m.release();
}

CMessage* RankTopN(Cursor& c) {
    std::unique_ptr<CRankTopNMsg> m(new CRankTopNMsg);
    while (c.Next() && c.At("player")) {
        m->rank.push_back(c.Int());
        m->column1.push_back(c.Attr());
        m->column2.push_back(c.Attr());
        std::string fourth;
        if (c.Optional(&fourth)) m->column3.push_back(fourth);
    }
    return m.release();
}

CMessage* PlayerRank(Cursor& c) {
    std::unique_ptr<CPlayerRankMsg> m(new CPlayerRankMsg);
    c.Next();
    m->value1 = c.Int();
    m->value2 = c.Int();
    if (c.Optional(&m->text)) c.OptionalInt(&m->value3);
    return m.release();
}

CMessage* DeakRank(Cursor& c) {
    std::unique_ptr<CDeakRankMsg> m(new CDeakRankMsg);
    while (c.Next() && c.At("player")) {
        m->column1.push_back(c.Attr());
        m->column2.push_back(c.Attr());
        m->column3.push_back(c.Attr());
    }
    return m.release();
}

CMessage* RemainTime(Cursor& c) {
    std::unique_ptr<CRemainTimeMsg> m(new CRemainTimeMsg);
    c.Next();
    m->remain = c.Int();
    m->stageId = c.Int();
    m->cnstType = c.Int();
    return m.release();
}

CMessage* PlayerMoneyNew(Cursor& c) {
    std::unique_ptr<CPlayerMoneyNew> m(new CPlayerMoneyNew);
    c.Next();
    m->money = c.Attr();
    return m.release();
}

struct Form {
    const char* name;
    CMessage* (*read)(Cursor&);
};

// In the order of comparison.
const Form kForms[] = {
    {"ValidateFailed", ValidateFailed},
    {"ValidateSuccess", ValidateSuccess},
    {"KickPlayer", KickPlayer},
    {"DeskPlayerInfo", DeskPlayerInfo},
    {"GameStart", Empty<CStartGameMsg>},
    {"Chat", Chat},
    {"BeginChouPai", Empty<CNotifySelCardMsg>},
    {"ChouPai", ChouPai},
    {"BeginJiaoFen", IdAndOptionalTime<CNotifyCallScoreMsg>},
    {"JiaoFen", JiaoFen},
    {"SendCard", SendCard},
    {"SendRemainCard", SendRemainCard},
    {"BeginChuPai", IdAndOptionalTime<CNotifyCardOutMsg>},
    {"ChuPai", ChuPai},
    {"ChuPaiFailed", IdOnly<CRejectCardOutMsg>},
    {"ReadyForPlaying", IdOnly<CPlayerReadyMsg>},
    {"GameResult", GameResult},
    {"MingPai", MingPai},
    {"AutoPlay", IdOnly<CAutoPlayMsg>},
    {"CancelAutoPlay", IdOnly<CCancelAutoPlayMsg>},
    {"InvalidClientVersion", Empty<CVersionErroMsg>},
    {"RestorePlayer", RestorePlayer},
    {"BeginBet", BeginBet},
    {"EndBet", Empty<CEndBetMsg>},
    {"PlayerGoal", PlayerGoal},
    {"BetSuccess", BetSuccess},
    {"CreateGameSuccess", CreateGameSuccess},
    {"ReRequestDesk", Empty<CNotifyRequestDeskMsg>},
    {"PingData", PingData},
    {"BeginDouble", IdAndOptionalTime<CNotifyCallDoubleMsg>},
    {"Double", Double},
    {"AnswerLeave", AnswerLeave},
    {"WaittingPlayer", WaittingPlayer},
    {"GameNotice", GameNotice},
    {"BeginAskForLandLord", BeginAskForLandLord},
    {"AskForLandLord", AskForLandLord},
    {"waittingArrange", WaittingArrange},
    {"AskPlayerSignUp", AskPlayerSignUp},
    {"MoneyIsNotEnough", MoneyIsNotEnough},
    {"RankTopN", RankTopN},
    {"PlayerRank", PlayerRank},
    {"DeakRank", DeakRank},
    {"RemainTime", RemainTime},
    {"PlayerMoneyNew", PlayerMoneyNew},
};

} // namespace

CMessage* CGameProtocol::Parse(const char* text, int length) {
    if (!text || length <= 0) return nullptr;
    XMLTextReader reader;
    try {
        reader.SetXmlData(text, length);
    } catch (const XMLReadError&) {
        return nullptr; // not readable: no message
    }
    Cursor c(reader);
    c.Next(); // GameMessage; its game word is not examined
    c.Next(); // Message
    const std::string name = c.Attr();
    for (const Form& form : kForms)
        if (name == form.name) return form.read(c);
    return nullptr;
}
