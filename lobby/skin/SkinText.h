// Reading the number lists of the skin file: colours ("255 0 255"), points
// ("x y") and rectangles ("left top right bottom").
//
// A value is split into tokens: a token ends at a blank, a tab or a new
// line; a byte above 0x80 starts a two-byte GBK character whose second byte
// never ends a token. Each token is trimmed and read as a decimal number
// (leading sign and digits; anything else reads 0), so two blanks in a row
// give an empty token, read as 0.
//
// Plain functions without the Windows API; any thread.
#pragma once

#include <cstdint>

namespace skintext {

// Reads up to maxValues numbers from text into values; values not present
// are set to 0. Returns the number of tokens read.
int ReadNumbers(const char* text, int* values, int maxValues);

// A colour value red + green x 256 + blue x 65536, each number cut to its
// low 8 bits; an empty (or null) text gives defaultColour.
uint32_t ColourFromText(const char* text, uint32_t defaultColour);

// An int value: the leading decimal number of the text (after blanks; a
// sign and digits), or defaultValue when the text is empty, null or does not
// start with a number.
int IntFromText(const char* text, int defaultValue);

} // namespace skintext
