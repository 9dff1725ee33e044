// The room chat's texts and numbers that need no window: the wire escapes
// of a chat line's content, the reading of face codes out of a received
// line, the order of the player list's rows and the face picker's grid.
//
// Threads: any; nothing here keeps state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace roomchat {

// The six characters a chat line's content carries as "@_1" to "@_6", in
// the order they are replaced.
std::string EscapeChat(const std::string& text);
std::string UnescapeChat(const std::string& text);

// Reads text from left to right: a "/" with the next three bytes is a face
// code when lookup gives it a file; then onText gets the text before it
// (when there is any) and onFace the code and its file. Anything else,
// codes that name no face and a code cut short by the end included, stays
// text. The comparison is byte-wise.
void SplitFaceCodes(
    const std::string& text, const std::function<std::string(const std::string&)>& lookup,
    const std::function<void(const std::string&)>& onText,
    const std::function<void(const std::string& code, const std::string& file)>& onFace);

// The rows a player list gets from the room's records, in the order they
// are added: (index of the record, the row's value). The player's own
// record comes first with value 0; every record counts, the own one
// included, so the others carry their place in the list from 1.
std::vector<std::pair<int, int>> PlayerRows(const std::vector<std::string>& nicknames,
                                            const std::string& own);

// "r,g,b" of a colour with red in the low byte.
std::string ColourText(uint32_t colour);
// Whether the text holds anything but blanks.
bool HasContent(const std::string& text);

// The face picker: 24-pixel cells, the first at (3, 3), 27 pixels apart,
// eight to a row.
const int kFaceCell = 24;
const int kFaceStep = 27;
const int kFacesPerRow = 8;
const int kFacePickerWidth = 219;
int FacePickerHeight(int faceCount);
// The top-left corner of the index'th cell.
std::pair<int, int> FaceCellOrigin(int index);

} // namespace roomchat
