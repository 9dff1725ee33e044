/*
 * Reads the message table and searches it by name or id, writes and reads packets of
 * length-prefixed fields, and builds XML text. PutPacket adds up the size before PutPacketHeader
 * and PutPacketField write, since those two check no bounds. In the other direction
 * PacketFieldCursor checks a field's length before ReadPacketField touches its bytes.
 * PacketReplyText keeps a stack of open elements, so Start and End must come in matching pairs.
 */
#include "PacketForm.h"

#include "SystemSeam.h"
#include "ReceivedValue.h"

#include <cstdio>
#include <cstring>

std::vector<MsgEntry> ReadMessageTable(const std::string& path) {
    using systemseam::ReadIniValue;
    std::vector<MsgEntry> table;
    // An absent file or key reads as "", which counts as 0; the loop then does not run, nor does
    // it for a negative count.
    const int count = ClampedAtoi(ReadIniValue(path, "TotalMessageNum", "count"));
    for (int i = 1; i <= count; ++i) {
        char section[32];
        std::snprintf(section, sizeof(section), "message%d", i);
        MsgEntry entry;
        entry.id = ClampedAtoi(ReadIniValue(path, section, "id"));
        entry.name = ReadIniValue(path, section, "name");
        entry.content = ReadIniValue(path, section, "content ");
        table.push_back(entry);
    }
    return table;
}

const MsgEntry* FindMsgEntryByName(const std::vector<MsgEntry>& table, const std::string& name) {
    for (const MsgEntry& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

const MsgEntry* FindMsgEntryById(const std::vector<MsgEntry>& table, int id) {
    // Only the wanted id is masked: 257 looks for an entry with id 1.
    const int key = id & 0xFF;
    for (const MsgEntry& entry : table)
        if (entry.id == key) return &entry;
    return nullptr;
}

int CMsgLookup::FindMessageByName(const std::string& name) {
    const MsgEntry* entry = FindMsgEntryByName(m_table, name);
    if (!entry) return 0;
    // Assigned after a successful search, so a failed lookup leaves the previous entry current.
    m_current = *entry;
    return 1;
}

int CMsgLookup::FindMessageById(int id) {
    const MsgEntry* entry = FindMsgEntryById(m_table, id);
    if (!entry) return 0;
    m_current = *entry;
    return 1;
}

const unsigned char* ReadPacketField(std::string& out, const unsigned char* p) {
    // Low byte first: the bytes 5 and 1 make 5 + 256 = 261.
    unsigned n = p[0] | (p[1] << 8);
    const char* text = reinterpret_cast<const char*>(p + 2);
    const void* nul = std::memchr(text, 0, n);
    out.assign(text, nul ? static_cast<const char*>(nul) - text : n);
    // Steps by the stated length n, not by the length of the text kept, so bytes after a NUL are
    // skipped and the next field is still found.
    return p + 2 + n;
}

unsigned char* PutPacketHeader(unsigned char* p, int id) {
    *p++ = 1;
    *p++ = static_cast<unsigned char>(id & 0xFF);
    *p++ = 1;
    return p;
}

unsigned char* PutPacketField(unsigned char* p, const std::string& value) {
    *p++ = static_cast<unsigned char>(value.size() & 0xFF);
    *p++ = static_cast<unsigned char>((value.size() >> 8) & 0xFF);
    std::memcpy(p, value.data(), value.size());
    return p + value.size();
}

unsigned PutPacket(unsigned char* buffer, unsigned capacity, int id,
                   const std::vector<std::string>& fields) {
    // Starts with the three header bytes, and a field adds two for its length: "ab" and "" need 3
    // + 4 + 2 = 9 bytes.
    size_t size = 3;
    for (const std::string& field : fields)
        size += 2 + field.size();
    if (size > capacity) return 0;
    unsigned char* p = PutPacketHeader(buffer, id);
    for (const std::string& field : fields)
        p = PutPacketField(p, field);
    return static_cast<unsigned>(size);
}

bool PacketFieldCursor::Next(std::string& out, unsigned limit) {
    // m_position never passes m_length, so this unsigned difference cannot wrap. The later check
    // also compares with what is left instead of adding n to the position. A refused field leaves
    // both out and the position unchanged.
    if (m_length - m_position < 2) return false;
    unsigned n = m_packet[m_position] | (m_packet[m_position + 1] << 8);
    if (n > kMaxPacketField || n > limit) return false;
    if (m_length - m_position - 2 < n) return false;
    m_position = static_cast<unsigned>(ReadPacketField(out, m_packet + m_position) - m_packet);
    return true;
}

bool PacketFieldCursor::Raw(std::string& out, unsigned count) {
    if (m_length - m_position < count) return false;
    out.assign(reinterpret_cast<const char*>(m_packet + m_position), count);
    m_position += count;
    return true;
}

void PacketReplyText::Start(const char* name) {
    // The parent's start tag is left without its '>' until a first child arrives, so that
    // attributes can still be added and End can choose the short form.
    if (!m_open.empty() && m_open.back().startTagOpen) {
        m_text += '>';
        m_open.back().startTagOpen = false;
    }
    m_text += '<';
    m_text += name;
    // Keeps the pointer, not a copy of the name, so the characters must stay alive until the
    // matching End.
    m_open.push_back({name, true});
}

namespace {
// Whether the '&' at i of value would read back as one of the four references
// the XML reader decodes: such an '&' is written as &amp;, as the XML writer
// writes it, so that the value reads back unchanged.
bool StartsDecodedReference(const std::string& value, size_t i) {
    // i is inside value, so i + 1 is at most its size, which compare accepts; near the end it
    // compares a shorter piece, which does not match.
    for (const char* tail : {"quot;", "lt;", "gt;", "amp;"})
        if (value.compare(i + 1, std::strlen(tail), tail) == 0) return true;
    return false;
}
} // namespace

void PacketReplyText::Attribute(const char* name, const std::string& value) {
    m_text += ' ';
    m_text += name;
    m_text += "=\"";
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '&':
            // "a&b" stays as it is, while a value holding the text "&lt;" is written "&amp;lt;".
            m_text += StartsDecodedReference(value, i) ? "&amp;" : "&";
            break;
        case '"':
            m_text += "&quot;";
            break;
        case '<':
            m_text += "&lt;";
            break;
        case '>':
            m_text += "&gt;";
            break;
        default:
            m_text += c;
            break;
        }
    }
    m_text += '"';
}

void PacketReplyText::End() {
    // Needs an element that is still open. Start cleared this flag if a child was begun, so such
    // an element gets a full end tag.
    if (m_open.back().startTagOpen) {
        m_text += "/>";
    } else {
        m_text += "</";
        m_text += m_open.back().name;
        m_text += '>';
    }
    m_open.pop_back();
}

char* PacketReplyText::Release() const {
    char* result = new char[m_text.size() + 1];
    std::memcpy(result, m_text.c_str(), m_text.size() + 1);
    return result;
}
