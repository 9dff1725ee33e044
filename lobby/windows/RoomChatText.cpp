/*
 * Converts chat text to its wire form and back, cuts a received line into text runs and faces, and
 * works out player rows and the face picker's layout. Escaping and unescaping walk the same two
 * parallel tables, so the entries must stay paired. The splitter draws nothing itself: it hands
 * the pieces to the caller's callbacks in reading order.
 */
#include "RoomChatText.h"

#include <cstdio>

namespace roomchat {

namespace {

const char* const kPlain[] = {"\"", "=", "<", ">", "/", "&"};
const char* const kCodes[] = {"@_1", "@_2", "@_3", "@_4", "@_5", "@_6"};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    std::string::size_type at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skipping what was put in keeps it from being scanned again, so the loop ends even when
        // the replacement contains the searched text.
        at += to.size();
    }
    return text;
}

} // namespace

std::string EscapeChat(const std::string& text) {
    std::string out = text;
    // No code contains any of the six characters, so a later pass cannot damage an earlier one's
    // codes: "a=<" becomes "a@_2@_3".
    for (int i = 0; i < 6; ++i)
        out = ReplaceAll(out, kPlain[i], kCodes[i]);
    return out;
}

std::string UnescapeChat(const std::string& text) {
    std::string out = text;
    for (int i = 0; i < 6; ++i)
        out = ReplaceAll(out, kCodes[i], kPlain[i]);
    return out;
}

void SplitFaceCodes(const std::string& text,
                    const std::function<std::string(const std::string&)>& lookup,
                    const std::function<void(const std::string&)>& onText,
                    const std::function<void(const std::string&, const std::string&)>& onFace) {
    const size_t kCodeLength = 4;
    std::string pending;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '/') {
            pending += text[at++];
            continue;
        }
        const std::string code = text.substr(at, kCodeLength);
        // The whole code is passed here, face or not, so a "/" inside it never starts another
        // code.
        at += code.size();
        const std::string file = code.size() == kCodeLength ? lookup(code) : std::string();
        if (file.empty()) {
            pending += code;
            continue;
        }
        if (!pending.empty()) onText(pending);
        pending.clear();
        onFace(code, file);
    }
    if (!pending.empty()) onText(pending);
}

std::vector<std::pair<int, int>> PlayerRows(const std::vector<std::string>& nicknames,
                                            const std::string& own) {
    std::vector<std::pair<int, int>> rows;
    for (size_t i = 0; i < nicknames.size(); ++i) {
        if (nicknames[i] == own) {
            rows.emplace_back(static_cast<int>(i), 0);
            break;
        }
    }
    int counter = 0;
    for (size_t i = 0; i < nicknames.size(); ++i) {
        // With {"a", "me", "b"} and own "me" the rows are (1,0), (0,1), (2,3): the own record is
        // counted but gets no second row.
        ++counter;
        if (nicknames[i] != own) rows.emplace_back(static_cast<int>(i), counter);
    }
    return rows;
}

std::string ColourText(uint32_t colour) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d,%d,%d", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return text;
}

bool HasContent(const std::string& text) {
    return text.find_first_not_of(' ') != std::string::npos;
}

int FacePickerHeight(int faceCount) {
    // 20 faces give 20 / 8 * 27 + 27 = 81, three rows.
    return faceCount / kFacesPerRow * kFaceStep + kFaceStep;
}

std::pair<int, int> FaceCellOrigin(int index) {
    return {3 + index % kFacesPerRow * kFaceStep, 3 + index / kFacesPerRow * kFaceStep};
}

} // namespace roomchat
