/*
 * Fills the fixed-size block for the table window, cutting long texts without splitting a
 * double-byte character.
 */
#include "LobbyNoticeRecord.h"

#include <cstring>

namespace {

void CopyField(char* field, const std::string& text) {
    const size_t limit = 511;
    size_t n = 0;
    while (n < text.size()) {
        // A byte above 0x80 counts as the first of a pair. After 510 single bytes a pair would
        // need 512, so the copy stops at 510.
        const size_t step = static_cast<unsigned char>(text[n]) > 0x80 ? 2 : 1;
        if (n + step > limit || n + step > text.size()) break;
        n += step;
    }
    std::memcpy(field, text.data(), n);
}

} // namespace

void FillNoticeRecord(LobbyNoticeRecord& record, const std::string& text,
                      const std::string& targets, int kind, int parameter) {
    // Clearing first also supplies the terminators, as CopyField writes none.
    std::memset(&record, 0, sizeof(record));
    CopyField(record.text, text);
    CopyField(record.targets, targets);
    record.kind = kind;
    record.parameter = parameter;
}
