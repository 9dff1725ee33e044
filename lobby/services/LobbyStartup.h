// The two start-up loaders of the lobby's services, as plain functions the
// lobby's start-up calls once each, in this order, before any login step:
//   LoadConfig   - "config.ini": the nine [SYSTEM] texts into the store and
//                  the packet switch from [MsgType] "Type";
//   LoadMessages - "Msg.ini": the message-id table into the store.
// Both read the files of the program folder; the overloads taking a folder
// (ending in its separator) read another one.
#pragma once

#include "TranslateMsg.h"

#include <string>
#include <vector>

namespace lobbystartup {

// The [SYSTEM] keys copied into the store, in the order of its text fields.
extern const char* const kSystemKeys[9];

// Reads "config.ini" of folder: [SYSTEM] "ping", "action", "versionxml",
// "time1".."time5", "notice_url" into the store's first nine text fields, and
// the packet switch: off only when [MsgType] "Type" is exactly "0". Records
// the file as the store's configuration file. Result 0; nothing is reported.
int LoadConfig(const std::string& folder);
int LoadConfig();

// Appends the entries of "Msg.ini" of folder to the store's message-id table,
// in file order. Result 1; an absent file gives no entries.
int LoadMessages(const std::string& folder);
int LoadMessages();

// The reader of message-id table files (PacketForm.h), under this name too.
using ::ReadMessageTable;

} // namespace lobbystartup
