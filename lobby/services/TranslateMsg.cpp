/*
 * Converts lobby messages between XML text and the compact packet form. Either direction first
 * makes sure the message-id table is filled, then looks the message up, which leaves its id and
 * name in m_current, and takes the row describing its fields. Replies are read field by field
 * through a cursor and written out as XML in the same pass, except desk lists, which are staged in
 * members and written afterwards. A field the cursor refuses turns the whole reply into null, so a
 * caller gets no partial text.
 */
#include "TranslateMsg.h"

#include "LobbyData.h"
#include "ListCost.h"
#include "LobbyPacketTable.h"
#include "ReceivedValue.h"
#include "Loomreader.h"

#include <cstring>

namespace {

// A count field as the list form reads it.
int CountOf(const std::string& text) {
    return ClampedAtoi(text);
}

// Cuts the text to 255 bytes so the NUL always fits: a 300-byte text keeps its first 255. Bytes
// after the NUL stay unset, so a slot must be read as a C string.
void CopySlot(char (&slot)[256], const std::string& text) {
    size_t n = text.size() < sizeof(slot) - 1 ? text.size() : sizeof(slot) - 1;
    std::memcpy(slot, text.data(), n);
    slot[n] = '\0';
}

} // namespace

CTranslateMsg::CTranslateMsg() {
    std::memset(m_packet, 0, sizeof(m_packet));
}

CTranslateMsg::~CTranslateMsg() = default;

void CTranslateMsg::InitMessageTable() {
    if (m_table.empty()) m_table = CLobbyData::Instance()->m_msgTable;
}

const unsigned char* CTranslateMsg::ReadField(std::string& out, const unsigned char* p) {
    return ReadPacketField(out, p);
}

unsigned char* CTranslateMsg::XmlToBinary(const char* text) {
    InitMessageTable();
    // Cleared before anything can throw or return, so PacketLength() is 0 after a failed
    // conversion.
    m_packetLength = 0;

    XMLTextReader reader;
    reader.SetXmlData(text, static_cast<int>(std::strlen(text))); // throws on malformed text
    const std::string name = ReadRequestName(reader);

    // Both lookups must succeed: the row gives the field count, and FindMessageByName sets
    // m_current, whose id goes into the packet below.
    const LobbyRequestRow* row = FindLobbyRequestRow(name);
    if (!row || !FindMessageByName(name)) return nullptr;

    // The fields are read from where ReadRequestName left the reader, so the name has to be read
    // first.
    m_packetLength = PutPacket(m_packet, kPacketBufferSize, m_current.id,
                               ReadRequestFields(reader, row->fieldCount));
    return m_packetLength ? m_packet : nullptr;
}

char* CTranslateMsg::BinaryToXml(const unsigned char* packet, unsigned length) {
    InitMessageTable();
    // Three bytes are the bare header; a message without fields is exactly that long.
    if (!packet || length < 3) return nullptr;
    if (!FindMessageById(packet[1])) return nullptr;
    const LobbyReplyRow* row = FindLobbyReplyRow(m_current.name);
    if (!row) return nullptr;

    PacketFieldCursor in(packet, length);
    PacketReplyText out;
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
                // After a failed read one more attribute is still written before the loop ends.
                // That does no harm, because the text is dropped when ok is false.
                ok = in.Next(value, row->fieldLimit);
                out.Attribute(row->attributes[i], value);
            }
            out.End();
        }
        break;
    case LobbyReplyShape::List: {
        ok = in.Next(value, row->fieldLimit);
        // A failed or negative count runs no items, but only the failed one makes the reply null.
        // A count of 3 with fields for two items fails while reading the third.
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
        ok = ConvertGameList(in, out, length);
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
bool CTranslateMsg::ConvertGameList(PacketFieldCursor& in, PacketReplyText& out, unsigned length) {
    const LobbyNestedNames& names = kLobbyGameListNames;
    std::string value;
    if (!in.Next(value, kMaxFieldLength)) return false;
    const int games = CountOf(value);
    // Games and rooms share this one total: two games with three rooms each charge 8 entries. Each
    // entry is charged before its element is written, since an empty field takes two packet bytes
    // but a whole attribute of text.
    size_t entries = 0;
    for (int g = 0; g < games; ++g) {
        if (!ListWithinBudget(++entries, length)) return false;
        out.Start(names.item);
        for (int i = 0; i < names.itemAttributeCount; ++i) {
            if (!in.Next(value, kMaxFieldLength)) return false;
            out.Attribute(names.itemAttributes[i], value);
        }
        if (!in.Next(value, kMaxFieldLength)) return false;
        const int rooms = CountOf(value);
        for (int r = 0; r < rooms; ++r) {
            if (!ListWithinBudget(++entries, length)) return false;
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
bool CTranslateMsg::ConvertDeskList(PacketFieldCursor& in, PacketReplyText& out) {
    // The destructor also runs on early returns and exceptions. Players belong to desks by queue
    // position alone, so a leftover player would be written under the wrong desk.
    struct Clear {
        CTranslateMsg* self;
        ~Clear() { self->ClearStaging(); }
    } clearOnExit{this};

    const LobbyNestedNames& names = kLobbyDeskListNames;
    std::string autoArrange, value;
    if (!in.Next(autoArrange, kDeskFieldLimit)) return false;
    if (!in.Next(value, kDeskCountLimit)) return false;
    // 65537 becomes 1, and 65535 becomes -1, which runs no desks and gives an empty list rather
    // than a failure.
    int desks = ClampedAtoi(value) & 0xFFFF; // a signed 16-bit count
    if (desks >= 0x8000) desks -= 0x10000;

    // Packet order of a player's fields: PlayerId, NiChen, SeatNo, ready, sex;
    // the staging record keeps PlayerId, NiChen, ready, SeatNo, sex.
    static const int kPlayerSlot[5] = {0, 1, 3, 2, 4};
    // Staging keeps what the desk view can show: the first desk of each
    // number from 1 to 100 and, at a desk, the first player of each seat 0 to
    // 2, in packet order. The fields of the rest are still read, so a short
    // packet is malformed all the same.
    bool deskKept[kRoomDeskLimit] = {};
    for (int d = 0; d < desks; ++d) {
        TranslateRecord desk;
        for (int i = 0; i < 5; ++i) {
            if (!in.Next(value, kDeskFieldLimit)) return false;
            CopySlot(desk.text[i], value);
        }
        const int number = ClampedAtoi(desk.text[2]);
        // The range test must stay ahead of the deskKept lookup, which number - 1 indexes.
        const bool keepDesk = number >= 1 && number <= kRoomDeskLimit && !deskKept[number - 1];
        if (keepDesk) deskKept[number - 1] = true;
        const int players = CountOf(desk.text[3]);
        bool seatTaken[kDeskSeatLimit] = {};
        int kept = 0;
        for (int p = 0; p < players; ++p) {
            TranslatePlayerRecord player;
            for (int i = 0; i < 5; ++i) {
                if (!in.Next(value, kDeskFieldLimit)) return false;
                // Packet field 2 (SeatNo) lands in slot 3 and field 3 (ready) in slot 2, which is
                // why the seat is taken from slot 3 below.
                CopySlot(player.text[kPlayerSlot[i]], value);
            }
            const int seat = ClampedAtoi(player.text[3]);
            // Skipped only after all five fields are read, so the cursor stands at the next
            // player.
            if (!keepDesk || seat < 0 || seat >= kDeskSeatLimit || seatTaken[seat]) continue;
            seatTaken[seat] = true;
            m_playerRecords.push_back(player);
            ++kept;
        }
        if (keepDesk) {
            m_deskRecords.push_back(desk);
            // Stores the players kept, not the packet's count: seats 0, 1, 1, 2 announce four and
            // keep three. The writing pass takes exactly this many from the queue.
            m_deskPlayerCounts.push_back(kept);
        }
    }

    out.Start(names.outer);
    out.Attribute(names.outerAttribute, autoArrange);
    for (size_t d = 0; d < m_deskRecords.size(); ++d) {
        out.Start(names.item);
        for (int i = 0; i < names.itemAttributeCount; ++i)
            out.Attribute(names.itemAttributes[i], m_deskRecords[d].text[i]);
        for (int p = 0; p < m_deskPlayerCounts[d]; ++p) {
            // A reference into the queue, so the pop has to wait until the attributes are written.
            const TranslatePlayerRecord& player = m_playerRecords.front();
            // Going through kPlayerSlot again undoes the swap, so attributes come out in packet
            // order.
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
