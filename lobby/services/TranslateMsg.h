// The compact packet form of lobby messages and its translator.
//
// Packet (the whole body of a kind-0 frame):
//   byte 0: 1 | byte 1: message id (low 8 bits) | byte 2: 1 | fields...
// Each field is a 16-bit little-endian length n and n bytes of text (no NUL):
// the attribute value exactly as the XML text holds it. Numbers travel as
// their decimal text. A list is a count field followed by that many groups of
// fields. Which id stands for which name comes from the message-id table
// ("Msg.ini", read once at start-up into CLobbyData::m_msgTable); which
// fields each message carries is the translator's own table
// (LobbyPacketTable.h).
//
// One translator serves one conversion: construct it on the stack, call
// XmlToBinary or BinaryToXml once, copy or hand on the result, destroy it.
#pragma once

#include "PacketForm.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One desk of a DeskList being converted: Name, RoomId, DeskId, playerCount,
// start (at most 255 bytes each).
struct TranslateRecord {
    char text[5][256];
};

// One player of a DeskList being converted: PlayerId, NiChen, ready, SeatNo,
// sex (at most 255 bytes each).
struct TranslatePlayerRecord {
    char text[5][256];
};

class CTranslateMsg : public CMsgLookup {
public:
    // Largest packet the lobby builds, header included.
    static const unsigned kPacketBufferSize = 1024;
    // Largest field a received packet may carry anywhere.
    static const unsigned kMaxFieldLength = kMaxPacketField;

    CTranslateMsg();
    virtual ~CTranslateMsg();
    CTranslateMsg(const CTranslateMsg&) = delete;
    CTranslateMsg& operator=(const CTranslateMsg&) = delete;

    // Copies the store's message-id table when this translator's is empty.
    void InitMessageTable();
    // FindMessageByName, FindMessageById, CurrentEntry: CMsgLookup.
    // Stores the text of the field whose length bytes start at p (up to the
    // first NUL among its bytes) and returns the start of the next field. The
    // caller has checked that the field lies inside the packet.
    static const unsigned char* ReadField(std::string& out, const unsigned char* p);

    // The packet of a NUL-terminated XML request, in this translator's
    // buffer (valid until it is used again or destroyed), PacketLength()
    // bytes long; null with length 0 when the name has no request row, is
    // missing from the table, or the packet would exceed 1024 bytes. A text
    // the XML reader rejects throws XMLReadError out of this call.
    unsigned char* XmlToBinary(const char* text);
    unsigned PacketLength() const { return m_packetLength; }

    // The XML text of a received packet as a new NUL-terminated array the
    // caller frees with delete[]; null when the packet is too short, its id
    // or name unknown, or a field is missing, runs past the end or exceeds
    // the limit of its place. The text has no length limit.
    char* BinaryToXml(const unsigned char* packet, unsigned length);

private:
    bool ConvertDeskList(PacketFieldCursor& in, PacketReplyText& out);
    // A list that would cost more than its budget (ListCost.h) for a
    // packet of length bytes is refused: false.
    bool ConvertGameList(PacketFieldCursor& in, PacketReplyText& out, unsigned length);
    void ClearStaging();

    unsigned m_packetLength = 0;
    std::vector<TranslateRecord> m_deskRecords;
    std::deque<TranslatePlayerRecord> m_playerRecords;
    std::vector<int32_t> m_deskPlayerCounts;
    unsigned char m_packet[kPacketBufferSize];
};
