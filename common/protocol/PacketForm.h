// The compact packet form that both programs share: the message-id table and
// its file, the packet header and fields, and the XML text of a received
// packet. Each program's CTranslateMsg knows its own messages' fields and
// builds on these pieces.
//
// Packet (the whole body of a kind-0 frame):
//   byte 0: 1 | byte 1: message id (low 8 bits) | byte 2: 1 | fields...
// Each field is a 16-bit little-endian length n and n bytes of text (no NUL):
// the attribute value exactly as the XML text holds it. Numbers travel as
// their decimal text. A list is a count field followed by that many groups of
// fields.
//
// Message-id table file (INI): [TotalMessageNum] "count" = N, then sections
// "message1".."messageN" with "id", "name" and "content " (the key ends in a
// blank).
#pragma once

#include <string>
#include <vector>

// One entry of a message-id table.
struct MsgEntry {
    int id = 0;          // low eight bits go into packets
    std::string name;    // the `name` attribute of the XML Message element
    std::string content; // free text from the file; nothing reads it
};

// The entries of a message-id table file, in file order. Every section from 1
// to N gives an entry, present or not (absent: id 0 and empty texts); numbers
// read as atoi reads them; an absent file gives no entries.
std::vector<MsgEntry> ReadMessageTable(const std::string& path);

// The first entry named exactly name, or null.
const MsgEntry* FindMsgEntryByName(const std::vector<MsgEntry>& table, const std::string& name);
// The first entry whose whole id equals the low eight bits of id, or null: an
// entry whose id lies outside 0..255 is never found this way.
const MsgEntry* FindMsgEntryById(const std::vector<MsgEntry>& table, int id);

// A translator's copy of a message-id table and the entry its last successful
// lookup found (id 0 and empty texts before the first). Each program's
// CTranslateMsg is one.
class CMsgLookup {
public:
    // The first entry named exactly name becomes the current entry; 1 or 0.
    int FindMessageByName(const std::string& name);
    // The first entry whose id equals the low eight bits of id; 1 or 0.
    int FindMessageById(int id);
    const MsgEntry& CurrentEntry() const { return m_current; }

protected:
    MsgEntry m_current;
    std::vector<MsgEntry> m_table;
};

// Request texts are read by position with an XML reader (Read,
// MoveToNextAttribute, Value): the message name is the first attribute of the
// second element...
template <class Reader> std::string ReadRequestName(Reader& reader) {
    reader.Read();
    reader.Read();
    reader.MoveToNextAttribute();
    return reader.Value();
}

// ...and field i of a request is attribute i of the element after it.
template <class Reader> std::vector<std::string> ReadRequestFields(Reader& reader, int count) {
    std::vector<std::string> fields;
    if (count <= 0) return fields;
    reader.Read();
    for (int i = 0; i < count; ++i) {
        reader.MoveToNextAttribute();
        fields.push_back(reader.Value());
    }
    return fields;
}

// Largest field a received packet may carry anywhere.
const unsigned kMaxPacketField = 32767;

// Stores the text of the field whose length bytes start at p (up to the first
// NUL among its bytes) and returns the start of the next field. The caller has
// checked that the field lies inside the packet.
const unsigned char* ReadPacketField(std::string& out, const unsigned char* p);

// Writes the three header bytes for the entry id at p; returns the end.
unsigned char* PutPacketHeader(unsigned char* p, int id);
// Writes one field (length word and bytes) at p; returns the end.
unsigned char* PutPacketField(unsigned char* p, const std::string& value);
// The packet of the entry id with these fields into buffer; its length, or 0
// (nothing written) when it would exceed capacity bytes.
unsigned PutPacket(unsigned char* buffer, unsigned capacity, int id,
                   const std::vector<std::string>& fields);

// Reads a received packet's fields in order from offset 3, refusing any field
// that runs past the end of the packet or exceeds the limit of its place. A
// packet shorter than its three header bytes has no fields at all.
class PacketFieldCursor {
public:
    PacketFieldCursor(const unsigned char* packet, unsigned length)
        : m_packet(packet), m_length(length), m_position(length < 3 ? length : 3) {}

    // The next field's text; false when it does not fit the packet or is
    // longer than limit (or kMaxPacketField).
    bool Next(std::string& out, unsigned limit);
    // The next count bytes as they are; false when they are not all inside
    // the packet.
    bool Raw(std::string& out, unsigned count);

private:
    const unsigned char* m_packet;
    unsigned m_length;
    unsigned m_position; // never beyond m_length
};

// The XML text of a received message, in the form XMLTextWriter gives it: no
// declaration, no blanks between tags, an element closed before anything was
// started inside it written as <name .../>, '"', '<', '>' in values written
// as &quot; &lt; &gt;, and an '&' written as &amp; only where it would read
// back as one of those references or &amp; (any other '&' stays as it is).
// Built here rather than through the writer because the writer stops at
// 9,999 characters, and a large message must not be lost on its way in.
class PacketReplyText {
public:
    void Start(const char* name);
    void Attribute(const char* name, const std::string& value);
    void End();
    // The text as a new NUL-terminated array the caller frees with delete[].
    char* Release() const;

private:
    struct Open {
        const char* name;
        bool startTagOpen;
    };
    std::string m_text;
    std::vector<Open> m_open;
};
