// The start-up loaders: "config.ini" into the store and the packet switch.
#include "LobbyData.h"
#include "LobbyStartup.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using lobbytest::ScratchFolder;

namespace {

// Runs LoadConfig on the data folder, on scratch folders holding small config.ini files and on the
// program folder. The loader's result lands in the shared CLobbyData store, so the tests read it
// back through Instance() rather than from the return value.
typedef lobbytest::FreshStoreTest StartupTest;

TEST_F(StartupTest, InstalledConfigFillsTheNineTextsAndTheSwitch) {
    EXPECT_EQ(lobbystartup::LoadConfig(lobbytest::DataFolder()), 0);
    CLobbyData* s = CLobbyData::Instance();
    EXPECT_EQ(
        s->m_ping,
        "<GameMessage game=\"QTZ\"><Message name=\"PingData\" type=\"Request\"/></GameMessage>");
    EXPECT_EQ(s->m_action, "");
    EXPECT_EQ(s->m_versionXml, "<client name=\"Tovarin\" version=\"1.0.0.1\"/>");
    EXPECT_EQ(s->m_timeText[0], "80");
    EXPECT_EQ(s->m_timeText[1], "3000");
    EXPECT_EQ(s->m_timeText[2], "10000");
    EXPECT_EQ(s->m_timeText[3], "0");
    EXPECT_EQ(s->m_timeText[4], "5000");
    EXPECT_EQ(s->m_noticeUrl, "http://127.0.0.1/notice.htm");
    EXPECT_EQ(s->m_packetSwitch, 1);
    EXPECT_EQ(s->m_configFile, lobbytest::DataFolder() + "config.ini");
}

// The file lists the keys in exactly the reverse order of the fields, and every value differs, so
// a loader that went by position or swapped two keys would fail.
TEST_F(StartupTest, EachKeyGoesToItsField) {
    ScratchFolder dir;
    dir.Write("config.ini", "[SYSTEM]\r\nnotice_url=n\r\ntime5=t5\r\ntime4=t4\r\ntime3=t3\r\n"
                            "time2=t2\r\ntime1=t1\r\nversionxml=v\r\naction=a\r\nping=p\r\n"
                            "[MsgType]\r\nType=0\r\n");
    lobbystartup::LoadConfig(dir.Path());
    CLobbyData* s = CLobbyData::Instance();
    // The order must match kSystemKeys, whose entry i labels a failure: got[3] is m_timeText[0],
    // filled from time1.
    const std::string got[9] = {s->m_ping,        s->m_action,      s->m_versionXml,
                                s->m_timeText[0], s->m_timeText[1], s->m_timeText[2],
                                s->m_timeText[3], s->m_timeText[4], s->m_noticeUrl};
    const char* want[9] = {"p", "a", "v", "t1", "t2", "t3", "t4", "t5", "n"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], want[i]) << lobbystartup::kSystemKeys[i];
    EXPECT_EQ(s->m_packetSwitch, 0);
}

// Only the single character "0" sends text.
TEST_F(StartupTest, PacketSwitchRule) {
    // Section and key match in any case, and blanks around a bare value are dropped, so "type = 0
    // " gives 0. Quotes keep the blank, so " 0" is two characters and gives 1.
    struct Case {
        const char* file;
        int expected;
    } cases[] = {
        {"[MsgType]\r\nType=0\r\n", 0},
        {"[msgtype]\r\ntype = 0 \r\n", 0},
        {"[MsgType]\r\nType=1\r\n", 1},
        {"[MsgType]\r\nType=00\r\n", 1},
        {"[MsgType]\r\nType=\" 0\"\r\n", 1},
        {"[MsgType]\r\nType=\r\n", 1},
        {"[MsgType]\r\nOther=0\r\n", 1},
        {"[SYSTEM]\r\nType=0\r\n", 1},
        {"", 1},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the previous case's switch from passing as this one's
        // result.
        CLobbyData::Destroy();
        ScratchFolder dir;
        // A case with no text writes no file, so the loader meets a folder without config.ini.
        if (*c.file) dir.Write("config.ini", c.file);
        lobbystartup::LoadConfig(dir.Path());
        EXPECT_EQ(CLobbyData::Instance()->m_packetSwitch, c.expected) << c.file;
    }
}

TEST_F(StartupTest, MissingFileGivesEmptyTexts) {
    CLobbyData* s = CLobbyData::Instance();
    // The old value shows that loading overwrites the field even when there is nothing to read.
    s->m_ping = "old";
    ScratchFolder dir;
    lobbystartup::LoadConfig(dir.Path());
    EXPECT_EQ(s->m_ping, "");
    EXPECT_EQ(s->m_timeText[3], "");
    EXPECT_EQ(s->m_packetSwitch, 1);
}

TEST_F(StartupTest, NoArgumentLoaderReadsTheProgramFolder) {
    EXPECT_EQ(lobbystartup::LoadConfig(), 0);
    const std::string data = lobbytest::DataFolder(); // <program folder>lobbydata<sep>
    // Only the length counts, ten characters, so the cut works with either path separator.
    const std::string programFolder =
        data.substr(0, data.size() - std::string("lobbydata/").size());
    EXPECT_EQ(CLobbyData::Instance()->m_configFile, programFolder + "config.ini");
}

} // namespace
