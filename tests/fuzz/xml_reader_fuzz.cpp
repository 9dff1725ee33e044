// The XML reader walked as the parsers walk it: element after element, each
// one's name and text, then its attributes once; a rejected text is caught as
// every receiver catches it. The element objects and their links are walked
// too.
#include "Loomreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XMLTextReader reader;
    try {
        reader.SetXmlData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    } catch (...) {
        // Unreadable: the reader now holds no document.
        if (reader.Read() || reader.GetRoot() || !reader.Name().empty()) __builtin_trap();
        return 0;
    }
    size_t elements = 0;
    while (reader.Read()) {
        ++elements;
        const bool has = reader.HasAttributes();
        size_t attributes = 0;
        reader.Name();
        reader.Value();
        while (reader.MoveToNextAttribute()) {
            ++attributes;
            reader.Name();
            reader.Value();
        }
        if (has != (attributes > 0)) __builtin_trap();
        // Past the last attribute the cursor stays there.
        if (reader.MoveToNextAttribute()) __builtin_trap();
        if (has && (!reader.Name().empty() || !reader.Value().empty())) __builtin_trap();
    }
    if (reader.Read()) __builtin_trap();
    // Every element is reachable once from the root through the links, at
    // most; a walk longer than the element count would be a cycle.
    size_t walked = 0;
    for (XMLElement* e = reader.GetRoot(); e && walked <= elements; ++walked)
        e = e->FirstChild() ? e->FirstChild() : e->NextSibling();
    if (walked > elements) __builtin_trap();
    return 0;
}
