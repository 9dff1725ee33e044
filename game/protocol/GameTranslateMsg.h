// The card-game client's converter between XML message text and the compact
// packet form of the game messages.
//
// Packet (the whole body of a kind-0 frame):
//   byte 0: 1 | byte 1: message id (low 8 bits) | byte 2: 1 | fields...
// Each field is a 16-bit little-endian length n and n bytes: the attribute
// value as the XML text holds it, numbers as decimal text. The one binary
// value is the card count of an outgoing ChuPai (a 16-bit number in a field of
// length 2). Which id stands for which name comes from the message-id table
// ("qtz\QTZMsg.ini", loaded once by the game context before it connects);
// which fields each message carries is this translator's own knowledge.
//
// One translator serves one conversion: construct it on the stack with the
// table, call XmlToBinary or BinaryToXml once, hand on the result, destroy it.
// Threads: one thread per translator; the table is only read.
#pragma once

#include "PacketForm.h"

#include <string>
#include <vector>

class XMLTextReader;

class CTranslateMsg : public CMsgLookup {
public:
    // Largest packet the client builds, header included.
    static const unsigned kPacketBufferSize = 512;
    // Largest field a received packet may carry anywhere.
    static const unsigned kMaxFieldLength = kMaxPacketField;

    // table: the message-id table; the translator keeps its own copy.
    explicit CTranslateMsg(const std::vector<MsgEntry>& table);
    virtual ~CTranslateMsg();
    CTranslateMsg(const CTranslateMsg&) = delete;
    CTranslateMsg& operator=(const CTranslateMsg&) = delete;

    // FindMessageByName, FindMessageById, CurrentEntry: CMsgLookup.

    // The packet of one request text of length bytes, in this translator's
    // buffer (valid until the translator is destroyed), PacketLength() bytes
    // long. Null with length 0 when the text is not readable, the request has
    // no packet form (Bet, for one), its name is not in the table, or the
    // packet would exceed 512 bytes.
    unsigned char* XmlToBinary(const char* text, int length);
    unsigned PacketLength() const { return m_packetLength; }

    // The XML text of one received packet as a new NUL-terminated array the
    // caller frees with delete[]; null when the packet is shorter than its
    // header, its id or name has no form here, a field is missing, runs past
    // the end or exceeds the limit of its place.
    char* BinaryToXml(const unsigned char* packet, int length);

private:
    unsigned char* PackChuPai(XMLTextReader& reader);

    unsigned m_packetLength = 0;
    unsigned char m_packet[kPacketBufferSize];
};
