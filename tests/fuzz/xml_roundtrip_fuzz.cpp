// Write, then read back: a document built from the input with the writer's
// calls, under the element and attribute names the protocols use, must read
// back with every name and value as written (values end at a NUL, as the
// writer takes them).
#include "FuzzInput.h"
#include "Loomreader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"GameMessage", "Message", "player", "card", "desk",  "room",
                              "game",        "name",    "type",   "id",   "value", "Chat"};
const size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

struct Written {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Bytes in(data, size);
    XMLTextWriter writer;
    std::vector<Written> written;
    std::vector<size_t> open; // indexes into written, innermost last
    while (!in.Empty()) {
        const uint8_t op = in.Byte();
        const char* name = kNames[(op >> 2) % kNameCount];
        switch (op & 3) {
        case 0:
        case 1:
            writer.WriteStartElement(name);
            open.push_back(written.size());
            written.push_back({name, {}});
            break;
        case 2: {
            std::string value = in.Take(in.Byte() % 48);
            writer.WriteAttributeString(name, value);
            if (!open.empty())
                written[open.back()].attributes.emplace_back(name,
                                                             value.substr(0, value.find('\0')));
            break;
        }
        default:
            writer.WriteEndElement();
            if (!open.empty()) open.pop_back();
            break;
        }
    }
    unsigned length = 0;
    unsigned char* text = writer.GetXmlData(&length);
    if (!text) return 0;
    XMLTextReader reader;
    try {
        reader.SetXmlData(reinterpret_cast<char*>(text), static_cast<int>(length));
    } catch (...) {
        __builtin_trap(); // the writer's own text must read
    }
    delete[] text;
    size_t i = 0;
    while (reader.Read()) {
        if (i >= written.size() || reader.Name() != written[i].name) __builtin_trap();
        for (const auto& a : written[i].attributes) {
            if (!reader.MoveToNextAttribute()) __builtin_trap();
            if (reader.Name() != a.first || reader.Value() != a.second) __builtin_trap();
        }
        if (reader.MoveToNextAttribute()) __builtin_trap();
        ++i;
    }
    if (i != written.size()) __builtin_trap();
    return 0;
}
