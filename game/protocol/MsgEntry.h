// One entry of a message-id table.
#pragma once

#include <string>

struct MsgEntry {
    int id = 0;          // low eight bits go into packets
    std::string name;    // the `name` attribute of the XML Message element
    std::string content; // free text from the file; nothing reads it
};
