#include "GameTranslateMsg.h"

#include "GameConvert.h"
#include "Loomreader.h"
#include "PacketForm.h"

#include <cstring>

namespace {

// ------------------------------------------------------------ requests out

// A request the client packs: field i is the value of attribute i of the
// body element (the element after Message). ChuPai is packed on its own.
struct RequestRow {
    const char* name;
    int fieldCount;
};

const RequestRow kRequestRows[] = {
    {"PingData", 0},         {"PlayerInfoValidate", 3},
    {"RequestDesk", 1},      {"JiaoFen", 2},
    {"AskForLandLord", 2},   {"RequestDeskList", 3},
    {"RequestLeave", 0},     {"AnonymousClint", 0},
    {"Leaving", 0},          {"CancelAutoPlay", 1},
    {"AutoPlay", 1},         {"ReadyForPlaying", 1},
    {"PlayerIP", 1},         {"RequestEnterGame", 3},
    {"RequestEnterDesk", 3}, {"RequestCreateGame", 5},
    {"Double", 2},           {"AgencyInfo", 2},
    {"GameStart", 2},        {"Chat", 6},
    {"ChuPai", -1},
};

const RequestRow* FindRequestRow(const std::string& name) {
    for (const RequestRow& row : kRequestRows)
        if (name == row.name) return &row;
    return nullptr;
}

// ------------------------------------------------------------ received in

const unsigned kAny = CTranslateMsg::kMaxFieldLength;
// Fixed slots of the client's records, each with room for a NUL.
const unsigned kPlayerValue = 49;
const unsigned kCardValue = 31;
const unsigned kRestoreCardValue = 15;
const unsigned kShortCount = 7;
const unsigned kLongCount = 31;
const unsigned kGameType = 63;
// What a list can mean at a table: the deck's cards, the desk's seats.
const int kDeckCards = 54;
const int kDeskSeats = 3;

// Kinds with one body element whose attributes are the fields in order.
struct SimpleKind {
    const char* name;
    const char* element;
    const char* attributes[9];
    unsigned limit; // of every value
};

const SimpleKind kSimpleKinds[] = {
    {"ValidateFailed", "failed", {"reason"}, kAny},
    {"ValidateSuccess", "GameInfo", {"GameType"}, kGameType},
    {"KickPlayer", "kick", {"reason", "closeclient", "reconnect"}, kAny},
    {"GameStart", "player", {"RoomID", "DeskID"}, kAny},
    {"BeginJiaoFen", "player", {"id", "remainTime"}, kAny},
    {"JiaoFen", "player", {"id", "score"}, kAny},
    {"BeginChuPai", "player", {"id", "remainTime"}, kAny},
    {"ChuPaiFailed", "player", {"id"}, kAny},
    {"ReadyForPlaying", "player", {"id"}, kAny},
    {"AutoPlay", "player", {"id"}, kAny},
    {"CancelAutoPlay", "player", {"id"}, kAny},
    {"MingPai", "card", {"number", "suit", "index"}, kAny},
    {"BeginBet", "bet", {"money"}, kAny},
    {"PlayerGoal", "goal", {"playerid", "rank", "name", "ratio", "money"}, kAny},
    {"CreateGameSuccess",
     "player",
     {"id", "roomid", "gameid", "password", "minmoney", "stack", "deskName"},
     kAny},
    {"BeginDouble", "player", {"id", "remainTime"}, kAny},
    {"Double", "player", {"id", "double"}, kAny},
    {"AnswerLeave", "player", {"Allow"}, kAny},
    {"WaittingPlayer", "player", {"memberId", "time"}, kAny},
    {"GameNotice", "Notice", {"body"}, kAny},
    {"BeginAskForLandLord", "player", {"id", "remaintime"}, kAny},
    {"AskForLandLord", "player", {"id", "askforlandlord"}, kAny},
    {"Chat",
     "Chat",
     {"sysmsg", "color", "playername", "messageplace", "sendto", "chatcontent"},
     kAny},
    {"waittingArrange", "arrange", {"playerCount"}, kAny},
    {"AskPlayerSignUp", "Body", {"inform"}, kAny},
    {"GameOver", "player", {"RoomID", "DeskID"}, kAny},
    {"PlayerLeave", "player", {"playerID"}, kAny},
    {"RefreshPlayerInfo",
     "player",
     {"playerID", "Nichen", "sex", "score", "Total", "Win", "Lose", "Draw", "Disconnected"},
     kAny},
    {"PlayerState", "player", {"playerID", "deskid", "seatNo", "ready"}, kAny},
    {"AgencyInfo", "player", {"port", "ip"}, kAny},
    {"CreateGameFailed", "player", {"id", "roomid", "reason"}, kAny},
    {"EnterDesk", "player", {"roomid", "deskid", "seatNo"}, kAny},
    {"Anonymousinfo", "player", {"playerid", "validation"}, kAny},
};

const char* const kEmptyKinds[] = {"ReRequestDesk", "PingData", "KeepAlive", "AnonymousClint",
                                   "Bet"};

// Reads fields and writes them as attributes of the open element.
class Converter {
public:
    Converter(PacketFieldCursor& in, PacketReplyText& out) : m_in(in), m_out(out) {}

    bool Attributes(const char* const* names, int count, unsigned limit) {
        std::string value;
        for (int i = 0; i < count; ++i) {
            if (!m_in.Next(value, limit)) return false;
            m_out.Attribute(names[i], value);
        }
        return true;
    }

    bool Element(const char* name, const char* const* attributes, int count, unsigned limit) {
        m_out.Start(name);
        bool ok = Attributes(attributes, count, limit);
        m_out.End();
        return ok;
    }

    // A count field; 0 or less (or no number) means no group follows.
    bool Count(unsigned limit, int* count) {
        std::string value;
        if (!m_in.Next(value, limit)) return false;
        *count = StringToInt(value);
        return true;
    }

    // count card elements (number, suit) inside the open element. No list
    // means more cards than the deck holds: the fields of any further cards
    // are read and dropped.
    bool Cards(int count, unsigned limit) {
        static const char* const kCard[] = {"number", "suit"};
        for (int i = 0; i < count; ++i) {
            if (i < kDeckCards) {
                if (!Element("card", kCard, 2, limit)) return false;
            } else if (!Skip(2, limit)) {
                return false;
            }
        }
        return true;
    }

    // Reads count fields without writing them.
    bool Skip(int count, unsigned limit) {
        std::string value;
        for (int i = 0; i < count; ++i)
            if (!m_in.Next(value, limit)) return false;
        return true;
    }

    bool CountedCards(unsigned countLimit, unsigned cardLimit) {
        int count = 0;
        return Count(countLimit, &count) && Cards(count, cardLimit);
    }

    PacketFieldCursor& in() { return m_in; }
    PacketReplyText& out() { return m_out; }

private:
    PacketFieldCursor& m_in;
    PacketReplyText& m_out;
};

const char* const kPlayerId[] = {"id"};

// SendCard, ChuPai: player id, a count, the cards (siblings of player).
bool PlayerAndCards(Converter& c, unsigned countLimit) {
    return c.Element("player", kPlayerId, 1, kAny) && c.CountedCards(countLimit, kCardValue);
}

// SendRemainCard: the count is the one character after the count field's
// length word, whatever that word says; the next field starts right after it.
bool RemainCards(Converter& c) {
    if (!c.Element("player", kPlayerId, 1, kAny)) return false;
    std::string raw;
    if (!c.in().Raw(raw, 3)) return false;
    const std::string count = raw[2] ? raw.substr(2, 1) : std::string();
    return c.Cards(StringToInt(count), kCardValue);
}

bool DeskPlayerInfo(Converter& c) {
    static const char* const kDesk[] = {"stake", "memberId", "visible", "ShowCard"};
    static const char* const kPlayer[] = {"id",         "seat",     "money", "ready",   "ip",
                                          "IPLocation", "IPDetail", "sex",   "nickName"};
    if (!c.Element("desk", kDesk, 4, kAny)) return false;
    int players = 0;
    if (!c.Count(kShortCount, &players)) return false;
    // A desk seats three: the fields of any further players are dropped.
    for (int i = 0; i < players; ++i) {
        if (i < kDeskSeats) {
            if (!c.Element("player", kPlayer, 9, kPlayerValue)) return false;
        } else if (!c.Skip(9, kPlayerValue)) {
            return false;
        }
    }
    return true;
}

// Exactly three players, each followed by the container of its last play;
// then the own cards and the bottom cards, each in its container.
bool RestorePlayer(Converter& c) {
    static const char* const kGame[] = {"state",  "memberId", "visible", "ShowCard", "nowplayer",
                                        "banker", "stake",    "vip",     "gameid",   "Bomb"};
    static const char* const kPlayer[] = {
        "id",  "seat",     "money",      "ready",    "cardnum",  "jiaofen",
        "ip",  "autoplay", "IPLocation", "IPDetail", "multiple", "HashAskForLandLord",
        "sex", "nickName"};
    if (!c.Element("game", kGame, 10, kAny)) return false;
    for (int k = 0; k < 3; ++k) {
        if (!c.Element("player", kPlayer, 14, kPlayerValue)) return false;
        c.out().Start("lastCards");
        bool ok = c.CountedCards(kShortCount, kRestoreCardValue);
        c.out().End();
        if (!ok) return false;
    }
    for (const char* container : {"mycards", "dipai"}) {
        c.out().Start(container);
        bool ok = c.CountedCards(kShortCount, kRestoreCardValue);
        c.out().End();
        if (!ok) return false;
    }
    return true;
}

// Exactly three players, each holding the cards that player still had.
bool GameResult(Converter& c) {
    static const char* const kPlayer[] = {"id", "score", "Bomb", "ChunTianState", "Tax"};
    for (int k = 0; k < 3; ++k) {
        c.out().Start("player");
        bool ok = c.Attributes(kPlayer, 5, kPlayerValue) && c.CountedCards(kLongCount, kCardValue);
        c.out().End();
        if (!ok) return false;
    }
    return true;
}

// The body of a received kind; false when the packet is invalid or the kind
// has no form here.
bool ConvertBody(const std::string& name, Converter& c) {
    for (const SimpleKind& kind : kSimpleKinds) {
        if (name != kind.name) continue;
        int count = 0;
        while (count < 9 && kind.attributes[count])
            ++count;
        return c.Element(kind.element, kind.attributes, count, kind.limit);
    }
    for (const char* empty : kEmptyKinds)
        if (name == empty) return true;
    if (name == "SendCard") return PlayerAndCards(c, kLongCount);
    if (name == "ChuPai") return PlayerAndCards(c, kShortCount);
    if (name == "SendRemainCard") return RemainCards(c);
    if (name == "DeskPlayerInfo") return DeskPlayerInfo(c);
    if (name == "RestorePlayer") return RestorePlayer(c);
    if (name == "GameResult") return GameResult(c);
    return false;
}

} // namespace

CTranslateMsg::CTranslateMsg(const std::vector<MsgEntry>& table) {
    m_table = table;
    std::memset(m_packet, 0, sizeof(m_packet));
}

CTranslateMsg::~CTranslateMsg() = default;

unsigned char* CTranslateMsg::XmlToBinary(const char* text, int length) {
    m_packetLength = 0;
    if (!text || length <= 0) return nullptr;
    XMLTextReader reader;
    try {
        reader.SetXmlData(text, length);
    } catch (const XMLReadError&) {
        return nullptr; // not readable: no packet
    }
    const std::string name = ReadRequestName(reader);
    const RequestRow* row = FindRequestRow(name);
    if (!row || !FindMessageByName(name)) return nullptr;
    if (row->fieldCount < 0) return PackChuPai(reader);
    m_packetLength = PutPacket(m_packet, kPacketBufferSize, m_current.id,
                               ReadRequestFields(reader, row->fieldCount));
    return m_packetLength ? m_packet : nullptr;
}

// The player id, then the card count as a 16-bit number in a field of length
// 2, then number and suit of every element named "card" in document order
// (elements of other names are passed over).
unsigned char* CTranslateMsg::PackChuPai(XMLTextReader& reader) {
    const std::vector<std::string> id = ReadRequestFields(reader, 1);
    std::vector<std::string> cards;
    while (reader.Read()) {
        if (reader.Name() != "card") continue;
        reader.MoveToNextAttribute();
        cards.push_back(reader.Value());
        reader.MoveToNextAttribute();
        cards.push_back(reader.Value());
    }
    size_t size = 3 + 2 + id[0].size() + 4;
    for (const std::string& f : cards)
        size += 2 + f.size();
    if (size > kPacketBufferSize) return nullptr;

    const size_t count = cards.size() / 2;
    unsigned char* p = PutPacketHeader(m_packet, m_current.id);
    p = PutPacketField(p, id[0]);
    *p++ = 2;
    *p++ = 0;
    *p++ = static_cast<unsigned char>(count & 0xFF);
    *p++ = static_cast<unsigned char>((count >> 8) & 0xFF);
    for (const std::string& f : cards)
        p = PutPacketField(p, f);
    m_packetLength = static_cast<unsigned>(p - m_packet);
    return m_packet;
}

char* CTranslateMsg::BinaryToXml(const unsigned char* packet, int length) {
    if (!packet || length < 3) return nullptr;
    if (!FindMessageById(packet[1])) return nullptr;

    PacketFieldCursor in(packet, static_cast<unsigned>(length));
    PacketReplyText out;
    Converter c(in, out);
    out.Start("GameMessage");
    out.Attribute("game", "QTZ");
    out.Start("Message");
    out.Attribute("name", m_current.name);
    out.Attribute("type", "Request");
    if (!ConvertBody(m_current.name, c)) return nullptr;
    out.End(); // Message
    out.End(); // GameMessage
    return out.Release();
}
