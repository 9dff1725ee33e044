// The string splitter over any text: the first byte gives the separator's
// length (0 to 3) and whether empty pieces are kept, then the separator,
// then the text up to its NUL. The pieces joined with the separator give the
// trimmed text back when empty pieces are kept.
#include "FuzzInput.h"
#include "StringSplitter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Bytes in(data, size);
    const uint8_t mode = in.Byte();
    std::string separator = in.Take(mode & 3);
    separator = separator.substr(0, separator.find('\0'));
    std::string text = in.Rest();
    text = text.substr(0, text.find('\0'));

    StringSplitter splitter;
    splitter.SetSeparator(separator.c_str());
    const bool keepEmpty = (mode & 4) != 0;
    splitter.SetSkipEmpty(!keepEmpty);
    splitter.SetText(text.c_str());
    CStringArray pieces;
    splitter.Split(pieces);

    if (keepEmpty && !separator.empty()) {
        const std::string trimmed = splitter.GetText().GetString();
        std::string joined;
        for (int i = 0; i < pieces.GetSize(); ++i) {
            if (i) joined += separator;
            joined += pieces[i].GetString();
        }
        // A trailing separator gives no empty piece after it.
        if (joined != trimmed && joined + separator != trimmed) __builtin_trap();
    }
    return 0;
}
