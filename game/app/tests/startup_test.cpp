// The client's command line and the crash dump's name.
#include "CommandLine.h"
#include "CrashDump.h"
#include "GameContext.h"

#include <gtest/gtest.h>

TEST(CommandLine, ElevenTokensWithExtraBlanks) {
    CGameContext context(".");
    ASSERT_TRUE(ReadCommandLine("  10.0.0.5 player7 8000  room3 ticket 1 0 0 1 12 2 ", context));
    EXPECT_EQ(context.m_host, "10.0.0.5");
    EXPECT_EQ(context.m_playerId, "player7");
    EXPECT_EQ(context.m_displayName, "player7");
    EXPECT_EQ(context.m_port, 8000);
    EXPECT_EQ(context.m_roomId, "room3");
    EXPECT_EQ(context.m_validation, "ticket");
    EXPECT_EQ(context.m_vip, 1);
    EXPECT_EQ(context.m_alternateHost, "0");
    EXPECT_EQ(context.m_alternatePort, 0);
    EXPECT_EQ(context.m_match, 1);
    EXPECT_EQ(context.m_desk, "12");
    EXPECT_EQ(context.m_seat, "2");
}

TEST(CommandLine, VipAndMatchFlags) {
    struct Case {
        const char* vip;
        const char* match;
        int vipFlag, matchFlag;
    };
    const Case cases[] = {{"0", "0", 0, 0}, {"1", "0", 1, 0}, {"0", "1", 0, 1}, {"yes", "2", 1, 1}};
    for (const Case& c : cases) {
        CGameContext context(".");
        const std::string line = std::string("h p 1 r v ") + c.vip + " alt 9 " + c.match + " d s";
        ASSERT_TRUE(ReadCommandLine(line.c_str(), context)) << line;
        EXPECT_EQ(context.m_vip, c.vipFlag) << line;
        EXPECT_EQ(context.m_match, c.matchFlag) << line;
        EXPECT_EQ(context.m_alternateHost, "alt");
        EXPECT_EQ(context.m_alternatePort, 9);
    }
}

TEST(CommandLine, AnyOtherCountIsRefusedAndStoresNothing) {
    for (const char* line : {"", "a b c d e f g h i j", "a b c d e f g h i j k l", "   "}) {
        CGameContext context(".");
        EXPECT_FALSE(ReadCommandLine(line, context)) << line;
        EXPECT_EQ(context.m_host, "");
        EXPECT_EQ(context.m_playerId, "");
    }
}

TEST(CrashDump, NameFromTheProgramPathAndTheUtcTime) {
    SYSTEMTIME utc{};
    utc.wYear = 2008;
    utc.wMonth = 11;
    utc.wDay = 14;
    utc.wHour = 6;
    utc.wMinute = 55;
    utc.wSecond = 48;
    EXPECT_EQ(CrashDumpName("D:\\games\\qtz.exe", utc), "D:\\games\\qtz.2008_11_14_6_55_48.dmp");
    EXPECT_EQ(CrashDumpName("C:\\a.b\\qtz.exe", utc), "C:\\a.b\\qtz.2008_11_14_6_55_48.dmp");
    utc.wMonth = 1;
    utc.wHour = 0;
    EXPECT_EQ(CrashDumpName("C:\\x\\game.bin.exe", utc), "C:\\x\\game.bin.2008_1_14_0_55_48.dmp");
}
