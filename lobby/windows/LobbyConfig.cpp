/*
 * Fills the settings structure from the ini file and picks the version out of one of its texts.
 * Read takes each value as text and converts numbers with atoi, so a missing or non-numeric entry
 * becomes 0. VersionFromXml is separate and works on text that the caller passes in.
 */
#include "LobbyConfig.h"

#include "LobbyStartup.h"
#include "Loomreader.h"
#include "SystemSeam.h"

#include <cstdlib>

const char* const LobbyConfig::kPageKeys[8] = {"MainWeb",  "SetWeb", "PayWeb",  "BBSWeb",
                                               "BCityWeb", "PerWeb", "HelpWeb", "ShopWeb"};

void LobbyConfig::Read(const std::string& path) {
    auto url = [&](const char* key) { return systemseam::ReadIniValue(path, "URL1", key); };
    aliLoginWeb = url("AliLoginWeb");
    postWeb = url("PostWeb");
    clientWeb = url("ClientWeb");
    loginWeb = url("LoginWeb");
    advWeb = url("AdvWeb");
    advWidth = std::atoi(url("AdvWidth").c_str());
    advHeight = std::atoi(url("AdvHeight").c_str());
    advCloseTime = std::atoi(url("AdvCloseTime").c_str());
    for (int i = 0; i < 8; ++i) {
        pageWeb[i] = url(kPageKeys[i]);
        // The switch key is the page key plus "Show", such as "PayWebShow"; only the exact text
        // "1" turns it on, so "01" or "true" gives 0.
        pageShow[i] = url((std::string(kPageKeys[i]) + "Show").c_str()) == "1" ? 1 : 0;
    }
    regWeb = url("RegWeb");
    findPassWeb = url("FindPassWeb");
    for (int i = 0; i < 9; ++i) {
        system[i] = systemseam::ReadIniValue(path, "SYSTEM", lobbystartup::kSystemKeys[i]);
        // Read between the third and fourth texts to keep the file's key order.
        if (i == 2)
            svrSelect = std::atoi(systemseam::ReadIniValue(path, "SYSTEM", "SvrSelect").c_str());
    }
    const int wait = std::atoi(systemseam::ReadIniValue(path, "SYSTEM", "answerwait").c_str());
    // A missing key, "0" or "-5" gives the default of 30000.
    answerWait = wait > 0 ? wait : kAnswerWait;
    aboutWeb = url("AboutWeb");
    packetSwitch = systemseam::ReadIniValue(path, "MsgType", "Type") == "0" ? 0 : 1;
}

std::string VersionFromXml(const std::string& versionXml) {
    try {
        XMLTextReader reader;
        reader.SetXmlData(versionXml.c_str(), static_cast<int>(versionXml.size()));
        // Each move depends on the one before: for an element with a="x" b="1.2" the second move
        // stops at b and returns "1.2".
        if (reader.Read() && reader.MoveToNextAttribute() && reader.MoveToNextAttribute())
            return reader.Value();
    } catch (...) {
    }
    return std::string();
}
