/*
 * Fills the CLobbyData store from two ini files in one folder; the overloads without a folder pass
 * the program folder on. LoadConfig has to run before LoginSalt, which reads from the file path it
 * records, and before the send routing, which tests its packet switch.
 */
#include "LobbyStartup.h"

#include "LobbyData.h"
#include "SystemSeam.h"
#include "ReceivedValue.h"

namespace lobbystartup {

const char* const kSystemKeys[9] = {"ping",  "action", "versionxml", "time1",     "time2",
                                    "time3", "time4",  "time5",      "notice_url"};

int LoadConfig(const std::string& folder) {
    using systemseam::ReadIniValue;
    const std::string path = folder + "config.ini";
    std::string values[9];
    for (int i = 0; i < 9; ++i)
        values[i] = ReadIniValue(path, "SYSTEM", kSystemKeys[i]);
    const std::string type = ReadIniValue(path, "MsgType", "Type");

    CLobbyData* store = CLobbyData::Instance();
    store->m_configFile = path;
    // An empty or different text, even "00", turns packets on.
    store->m_packetSwitch = (type == "0") ? 0 : 1;
    // Pairs by position with kSystemKeys: values[3], read from "time1", lands in m_timeText[0], so
    // both lists must change together.
    std::string* fields[9] = {&store->m_ping,        &store->m_action,      &store->m_versionXml,
                              &store->m_timeText[0], &store->m_timeText[1], &store->m_timeText[2],
                              &store->m_timeText[3], &store->m_timeText[4], &store->m_noticeUrl};
    for (int i = 0; i < 9; ++i)
        *fields[i] = values[i];
    return 0;
}

int LoadConfig() {
    return LoadConfig(systemseam::ProgramFolder());
}

int LoadMessages(const std::string& folder) {
    std::vector<MsgEntry> entries = ReadMessageTable(folder + "Msg.ini");
    std::vector<MsgEntry>& table = CLobbyData::Instance()->m_msgTable;
    table.insert(table.end(), entries.begin(), entries.end());
    return 1;
}

int LoadMessages() {
    return LoadMessages(systemseam::ProgramFolder());
}

} // namespace lobbystartup
