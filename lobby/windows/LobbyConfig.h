// The lobby's settings from "config.ini" of the program folder, read once at
// start-up in the file's documented key order: the web addresses of [URL1]
// with the advertisement's numbers and the eight page switches, the texts of
// [SYSTEM] with "SvrSelect", and [MsgType] "Type". Missing keys read as ""
// or 0.
#pragma once

#include <string>

struct LobbyConfig {
    std::string aliLoginWeb, postWeb, clientWeb, loginWeb, advWeb;
    int advWidth = 0, advHeight = 0, advCloseTime = 0;
    // MainWeb, SetWeb, PayWeb, BBSWeb, BCityWeb, PerWeb, HelpWeb, ShopWeb
    // with their "...Show" switches (1 when the text is "1").
    std::string pageWeb[8];
    int pageShow[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::string regWeb, findPassWeb, aboutWeb;
    // "ping", "action", "versionxml", "time1".."time5", "notice_url".
    std::string system[9];
    int svrSelect = 0;
    int packetSwitch = 1; // 0 only when [MsgType] "Type" is exactly "0"
    // [SYSTEM] "answerwait": milliseconds that the lobby server may stay
    // silent while it owes an answer before the connection counts as lost;
    // kAnswerWait when the key is missing or not a positive number.
    static const int kAnswerWait = 30000;
    int answerWait = kAnswerWait;

    static const char* const kPageKeys[8];

    void Read(const std::string& path);

    std::string VersionXml() const { return system[2]; }
};

// The second attribute of the first element of versionxml; empty when the
// text is not XML or has no such attribute.
std::string VersionFromXml(const std::string& versionXml);
