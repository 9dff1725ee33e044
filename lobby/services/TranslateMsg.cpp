#include "TranslateMsg.h"

#include "LobbyData.h"
#include "LobbyPacketTable.h"
#include "LobbyText.h"
#include "Loomreader.h"

#include <cstring>

// Reads a received packet's fields in order, refusing any field that runs
// past the end of the packet or exceeds the limit of its place.
class CTranslateMsg::FieldCursor {
public:
    FieldCursor(const unsigned char* packet, unsigned length)
        : packet_(packet), length_(length), position_(3) {}

    bool Next(std::string& out, unsigned limit) {
        if (length_ - position_ < 2) return false;
        unsigned n = packet_[position_] | (packet_[position_ + 1] << 8);
        if (n > kMaxFieldLength || n > limit) return false;
        if (length_ - position_ - 2 < n) return false;
        position_ = static_cast<unsigned>(ReadField(out, packet_ + position_) - packet_);
        return true;
    }

private:
    const unsigned char* packet_;
    unsigned length_;
    unsigned position_; // never beyond length_
};

// The XML text of a received packet, in the form XMLTextWriter gives it:
// no declaration, no blanks between tags, an element closed before anything
// was started inside it written as <name .../>, and '"', '<', '>' in values
// written as &quot; &lt; &gt;. Built here rather than through the writer
// because the writer stops at 9,999 characters, and a large game list or
// notice must not be lost on its way in.
class CTranslateMsg::ReplyText {
public:
    void Start(const char* name) {
        if (!open_.empty() && open_.back().startTagOpen) {
            text_ += '>';
            open_.back().startTagOpen = false;
        }
        text_ += '<';
        text_ += name;
        open_.push_back({name, true});
    }

    void Attribute(const char* name, const std::string& value) {
        text_ += ' ';
        text_ += name;
        text_ += "=\"";
        for (char c : value) {
            switch (c) {
            case '"': text_ += "&quot;"; break;
            case '<': text_ += "&lt;"; break;
            case '>': text_ += "&gt;"; break;
            default: text_ += c; break;
            }
        }
        text_ += '"';
    }

    void End() {
        if (open_.back().startTagOpen) {
            text_ += "/>";
        } else {
            text_ += "</";
            text_ += open_.back().name;
            text_ += '>';
        }
        open_.pop_back();
    }

    char* Release() const {
        char* result = new char[text_.size() + 1];
        std::memcpy(result, text_.c_str(), text_.size() + 1);
        return result;
    }

private:
    struct Open {
        const char* name;
        bool startTagOpen;
    };
    std::string text_;
    std::vector<Open> open_;
};

namespace {

// A count field as the list form reads it.
int CountOf(const std::string& text) { return LobbyAtoi(text); }

void CopySlot(char (&slot)[256], const std::string& text) {
    size_t n = text.size() < sizeof(slot) - 1 ? text.size() : sizeof(slot) - 1;
    std::memcpy(slot, text.data(), n);
    slot[n] = '\0';
}

} // namespace

CTranslateMsg::CTranslateMsg() { std::memset(m_packet, 0, sizeof(m_packet)); }

CTranslateMsg::~CTranslateMsg() = default;

void CTranslateMsg::InitMessageTable() {
    if (m_table.empty()) m_table = CLobbyData::Instance()->m_msgTable;
}

int CTranslateMsg::FindMessageByName(const std::string& name) {
    for (const MsgEntry& entry : m_table) {
        if (entry.name == name) {
            m_current = entry;
            return 1;
        }
    }
    return 0;
}

int CTranslateMsg::FindMessageById(int id) {
    const int key = id & 0xFF;
    for (const MsgEntry& entry : m_table) {
        if (entry.id == key) {
            m_current = entry;
            return 1;
        }
    }
    return 0;
}

const unsigned char* CTranslateMsg::ReadField(std::string& out, const unsigned char* p) {
    unsigned n = p[0] | (p[1] << 8);
    const char* text = reinterpret_cast<const char*>(p + 2);
    const void* nul = std::memchr(text, 0, n);
    out.assign(text, nul ? static_cast<const char*>(nul) - text : n);
    return p + 2 + n;
}

unsigned char* CTranslateMsg::XmlToBinary(const char* text) {
    InitMessageTable();
    m_packetLength = 0;

    XMLTextReader reader;
    reader.SetXmlData(text, static_cast<int>(std::strlen(text))); // throws on malformed text
    reader.Read();
    reader.Read();
    reader.MoveToNextAttribute();
    const std::string name = reader.Value();

    const LobbyRequestRow* row = FindLobbyRequestRow(name);
    if (!row || !FindMessageByName(name)) return nullptr;

    std::vector<std::string> fields;
    if (row->fieldCount > 0) {
        reader.Read();
        for (int i = 0; i < row->fieldCount; ++i) {
            reader.MoveToNextAttribute();
            fields.push_back(reader.Value());
        }
    }

    size_t size = 3;
    for (const std::string& field : fields) size += 2 + field.size();
    if (size > kPacketBufferSize) return nullptr;

    unsigned char* p = m_packet;
    *p++ = 1;
    *p++ = static_cast<unsigned char>(m_current.id & 0xFF);
    *p++ = 1;
    for (const std::string& field : fields) {
        *p++ = static_cast<unsigned char>(field.size() & 0xFF);
        *p++ = static_cast<unsigned char>(field.size() >> 8);
        std::memcpy(p, field.data(), field.size());
        p += field.size();
    }
    m_packetLength = static_cast<unsigned>(size);
    return m_packet;
}

char* CTranslateMsg::BinaryToXml(const unsigned char* packet, unsigned length) {
    InitMessageTable();
    if (!packet || length < 3) return nullptr;
    if (!FindMessageById(packet[1])) return nullptr;
    const LobbyReplyRow* row = FindLobbyReplyRow(m_current.name);
    if (!row) return nullptr;

    FieldCursor in(packet, length);
    ReplyText out;
    out.Start("GameMessage");
    out.Attribute("game", row->game);
    out.Start("Message");
    out.Attribute("name", m_current.name);
    out.Attribute("type", "Request");

    bool ok = true;
    std::string value;
    switch (row->shape) {
    case LobbyReplyShape::Fixed:
        if (row->element) {
            out.Start(row->element);
            for (int i = 0; ok && i < row->attributeCount; ++i) {
                ok = in.Next(value, row->fieldLimit);
                out.Attribute(row->attributes[i], value);
            }
            out.End();
        }
        break;
    case LobbyReplyShape::List: {
        ok = in.Next(value, row->fieldLimit);
        const int count = ok ? CountOf(value) : 0;
        if (row->wrapper) out.Start(row->wrapper);
        for (int item = 0; ok && item < count; ++item) {
            out.Start(row->element);
            for (int i = 0; ok && i < row->attributeCount; ++i) {
                ok = in.Next(value, row->fieldLimit);
                out.Attribute(row->attributes[i], value);
            }
            out.End();
        }
        if (row->wrapper) out.End();
        break;
    }
    case LobbyReplyShape::GameList:
        ok = ConvertGameList(in, out);
        break;
    case LobbyReplyShape::DeskList:
        ok = ConvertDeskList(in, out);
        break;
    }
    if (!ok) return nullptr;
    out.End(); // Message
    out.End(); // GameMessage
    return out.Release();
}

// Games are written as they are read: each game's element holds its rooms.
bool CTranslateMsg::ConvertGameList(FieldCursor& in, ReplyText& out) {
    const LobbyNestedNames& names = kLobbyGameListNames;
    std::string value;
    if (!in.Next(value, kMaxFieldLength)) return false;
    const int games = CountOf(value);
    for (int g = 0; g < games; ++g) {
        out.Start(names.item);
        for (int i = 0; i < names.itemAttributeCount; ++i) {
            if (!in.Next(value, kMaxFieldLength)) return false;
            out.Attribute(names.itemAttributes[i], value);
        }
        if (!in.Next(value, kMaxFieldLength)) return false;
        const int rooms = CountOf(value);
        for (int r = 0; r < rooms; ++r) {
            out.Start(names.child);
            for (int i = 0; i < names.childAttributeCount; ++i) {
                if (!in.Next(value, kMaxFieldLength)) return false;
                out.Attribute(names.childAttributes[i], value);
            }
            out.End();
        }
        out.End();
    }
    return true;
}

// The whole packet is read into the staging records before any XML is
// written; the staging is empty again afterwards on every path.
bool CTranslateMsg::ConvertDeskList(FieldCursor& in, ReplyText& out) {
    struct Clear {
        CTranslateMsg* self;
        ~Clear() { self->ClearStaging(); }
    } clearOnExit{this};

    const LobbyNestedNames& names = kLobbyDeskListNames;
    std::string autoArrange, value;
    if (!in.Next(autoArrange, kDeskFieldLimit)) return false;
    if (!in.Next(value, kDeskCountLimit)) return false;
    int desks = LobbyAtoi(value) & 0xFFFF; // a signed 16-bit count
    if (desks >= 0x8000) desks -= 0x10000;

    // Packet order of a player's fields: PlayerId, NiChen, SeatNo, ready, sex;
    // the staging record keeps PlayerId, NiChen, ready, SeatNo, sex.
    static const int kPlayerSlot[5] = {0, 1, 3, 2, 4};
    for (int d = 0; d < desks; ++d) {
        TranslateRecord desk;
        for (int i = 0; i < 5; ++i) {
            if (!in.Next(value, kDeskFieldLimit)) return false;
            CopySlot(desk.text[i], value);
        }
        const int players = CountOf(desk.text[3]);
        m_deskRecords.push_back(desk);
        m_deskPlayerCounts.push_back(players > 0 ? players : 0);
        for (int p = 0; p < players; ++p) {
            TranslatePlayerRecord player;
            for (int i = 0; i < 5; ++i) {
                if (!in.Next(value, kDeskFieldLimit)) return false;
                CopySlot(player.text[kPlayerSlot[i]], value);
            }
            m_playerRecords.push_back(player);
        }
    }

    out.Start(names.outer);
    out.Attribute(names.outerAttribute, autoArrange);
    for (size_t d = 0; d < m_deskRecords.size(); ++d) {
        out.Start(names.item);
        for (int i = 0; i < names.itemAttributeCount; ++i)
            out.Attribute(names.itemAttributes[i], m_deskRecords[d].text[i]);
        for (int p = 0; p < m_deskPlayerCounts[d]; ++p) {
            const TranslatePlayerRecord& player = m_playerRecords.front();
            out.Start(names.child);
            for (int i = 0; i < names.childAttributeCount; ++i)
                out.Attribute(names.childAttributes[i], player.text[kPlayerSlot[i]]);
            out.End();
            m_playerRecords.pop_front();
        }
        out.End();
    }
    out.End();
    return true;
}

void CTranslateMsg::ClearStaging() {
    m_deskRecords.clear();
    m_playerRecords.clear();
    m_deskPlayerCounts.clear();
}
