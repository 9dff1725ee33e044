/*
 * Turns the lobby's raw block into a notice, tells whether a room is among its targets, and builds
 * the XML requests for the movie. The functions share no state. ReadLobbyNotice's result has to be
 * checked first, because on false the notice keeps its former contents.
 */
#include "LobbyNotice.h"

#include <cstdio>

namespace {

std::string BoundedText(const unsigned char* field) {
    size_t n = 0;
    // The bound is tested before the byte is read, so a field without a terminator yields 511
    // bytes and never runs into the next field.
    while (n < LobbyNotice::kTextSize - 1 && field[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

int32_t LittleInt(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift, as shifting a high byte into an int's
    // sign bit could overflow. The bytes FF FF FF FF give -1.
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

} // namespace

bool ReadLobbyNotice(uintptr_t recordKind, size_t size, const void* data, LobbyNotice* notice) {
    if (recordKind != 0 || size != LobbyNotice::kRecordSize || !data || !notice) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    notice->text = BoundedText(bytes);
    notice->targets = BoundedText(bytes + LobbyNotice::kTextSize);
    notice->kind = LittleInt(bytes + 2 * LobbyNotice::kTextSize);
    notice->parameter = LittleInt(bytes + 2 * LobbyNotice::kTextSize + 4);
    return true;
}

bool NoticeIsForRoom(const std::string& targets, const std::string& roomId) {
    if (targets == "0") return true;
    size_t from = 0;
    while (true) {
        const size_t comma = targets.find(',', from);
        const size_t end = comma == std::string::npos ? targets.size() : comma;
        // Whole pieces are compared: with targets "12,3" room "3" matches and room "1" does not.
        // Blanks around a comma are not skipped.
        if (targets.compare(from, end - from, roomId) == 0) return true;
        if (comma == std::string::npos) return false;
        from = comma + 1;
    }
}

std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // One pass over the source, so the ampersands written here are not escaped again. Going
        // byte by byte does not split code page 936 characters, whose second bytes start at 0x40,
        // above all five of these.
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string TrundleTextRequest(const std::string& text, int repeats) {
    return "<invoke name=\"trundleText\" returntype=\"xml\"><arguments><string>" + XmlEscape(text) +
           "," + std::to_string(repeats) + "</string></arguments></invoke>";
}

std::string SetTextRequest(int playerCount, int x, int y) {
    char request[160];
    // The fixed text is 91 characters and three ints add at most 33, so 160 bytes are enough.
    std::snprintf(request, sizeof(request),
                  "<invoke name=\"setText\" returntype=\"xml\"><arguments><string>%d,%d,%d</"
                  "string></arguments></invoke>",
                  playerCount, x, y);
    return request;
}
