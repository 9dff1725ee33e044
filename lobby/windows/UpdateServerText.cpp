/*
 * Steps an XML reader to its second node and takes the first two attributes as host and port.
 */
#include "UpdateServerText.h"

#include "Loomreader.h"

#include <cstdlib>

bool ReadUpdateServer(const std::string& text, std::string& host, int& port) {
    XMLTextReader reader;
    try {
        reader.SetXmlData(text.c_str(), static_cast<int>(text.size()));
    } catch (...) {
        return false;
    }
    if (!reader.Read() || !reader.Read() || !reader.MoveToNextAttribute()) return false;
    const std::string first = reader.Value();
    if (!reader.MoveToNextAttribute()) return false;
    // Written only once both attributes are found, so a failure leaves host and port untouched.
    host = first;
    port = std::atoi(reader.Value().c_str());
    return true;
}
