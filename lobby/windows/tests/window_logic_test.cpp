// The lobby windows' decisions without windows: the command line, the
// settings file, box and notice texts, the pop-up's growth, the records
// exchanged with the card-game client, and the login window's input.
#include "BoxText.h"
#include "LobbyConfig.h"
#include "LobbyNoticeRecord.h"
#include "LoginInput.h"
#include "LoginTicket.h"
#include "NoticePlan.h"
#include "PopSlide.h"
#include "StatusRecord.h"
#include "TestFiles.h"
#include "WebLoginScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The comparison is exact: letter case, a blank on either side, a longer word and the empty string
// each make it fail.
TEST(CommandLine, InstallCommandIsExactlyReg) {
    EXPECT_TRUE(lobbycmd::IsInstallCommand("reg"));
    for (const char* other : {"REG", "reg ", " reg", "Reg", "", "register"})
        EXPECT_FALSE(lobbycmd::IsInstallCommand(other)) << other;
}

// The table fixes a scan, not a parse of the script. The first quote opens the user name, the
// first comma moves on to the credential, and a quote then closes it. Quotes before the comma are
// dropped, so 'it''s,pw' gives "its"; later commas are dropped too, so "b,c " becomes "bc ".
// Blanks are kept. The result is true when both halves are non-empty.
TEST(CommandLine, WebLoginPairScan) {
    struct Case {
        const char* line;
        bool web;
        const char* user;
        const char* credential;
    } cases[] = {
        {"javascript:veskgame_run_client('alice,ABC123')", true, "alice", "ABC123"},
        {"('bob,x')", true, "bob", "x"},
        // separately quoted: the quote after the comma ends the scan
        {"javascript:veskgame_run_client('alice','ABC123')", false, "alice", ""},
        {"('',secret')", false, "", "secret"},
        {"('alice,')", false, "alice", ""},
        {"(' a,b,c ')", true, " a", "bc "},
        {"no pair here", false, "", ""},
        {"reg", false, "", ""},
        {"x('it''s,pw')", true, "its", "pw"},
    };
    for (const Case& c : cases) {
        std::string user, credential;
        // The outputs are compared for failing lines as well: a rejected line still hands back
        // what was collected, such as "alice" with an empty credential.
        EXPECT_EQ(c.web, lobbycmd::ScanWebLoginPair(c.line, user, credential)) << c.line;
        EXPECT_EQ(c.user, user) << c.line;
        EXPECT_EQ(c.credential, credential) << c.line;
    }
}

class ConfigFile : public ::testing::Test {
protected:
    lobbytest::ScratchFolder m_folder;
    // The content must be on disk before the config reads it. A new LobbyConfig per call keeps
    // values of an earlier call in the same test from leaking into the next result.
    LobbyConfig Read(const std::string& content) {
        m_folder.Write("config.ini", content);
        LobbyConfig config;
        config.Read(m_folder.Path() + "config.ini");
        return config;
    }
};

// The switch is on by default and the value is compared as text: a missing section, an empty value
// and "00" leave it at 1, while "0" turns it off. Reading it as a number would make "00" turn it
// off as well.
TEST_F(ConfigFile, MissingMsgTypeKeepsPacketsOn) {
    EXPECT_EQ(1, Read("[SYSTEM]\nping=p\n").packetSwitch);
    EXPECT_EQ(1, Read("[MsgType]\nType=\n").packetSwitch);
    EXPECT_EQ(1, Read("[MsgType]\nType=00\n").packetSwitch);
    EXPECT_EQ(0, Read("[MsgType]\nType=0\n").packetSwitch);
}

TEST_F(ConfigFile, SwitchesNumbersAndTexts) {
    const LobbyConfig c = Read("[URL1]\nPostWeb=http://127.0.0.1/post\nAdvWidth=300px\n"
                               "MainWebShow=1\nSetWebShow=yes\nShopWebShow=1\n"
                               "[SYSTEM]\nSvrSelect=2\nnotice_url=http://127.0.0.1/n\n");
    EXPECT_EQ("http://127.0.0.1/post", c.postWeb);
    // Numbers are read from their leading digits, so "300px" gives 300; a key that is absent, like
    // the height on the next line, gives 0.
    EXPECT_EQ(300, c.advWidth);
    EXPECT_EQ(0, c.advHeight);
    // The show flags sit in one array at fixed places: MainWebShow in 0, SetWebShow in 1,
    // ShopWebShow in 7. "yes" has no digits and counts as off.
    EXPECT_EQ(1, c.pageShow[0]);
    EXPECT_EQ(0, c.pageShow[1]);
    EXPECT_EQ(1, c.pageShow[7]);
    EXPECT_EQ(2, c.svrSelect);
    // The [SYSTEM] texts are reached by index as well, notice_url being entry 8; an entry whose
    // key is absent stays an empty string.
    EXPECT_EQ("http://127.0.0.1/n", c.system[8]);
    EXPECT_EQ("", c.system[0]);
}

// A wait of zero, a negative one or a word falls back to 30000, so a bad setting cannot leave the
// client with no waiting time. The key counts under [SYSTEM]; the same line under [URL1] is
// ignored.
TEST_F(ConfigFile, AnswerWaitDefaultsUnlessPositive) {
    const struct {
        const char* file;
        int wait;
    } cases[] = {
        {"[SYSTEM]\nping=p\n", 30000},          {"[SYSTEM]\nanswerwait=4000\n", 4000},
        {"[SYSTEM]\nanswerwait=0\n", 30000},    {"[SYSTEM]\nanswerwait=-5\n", 30000},
        {"[SYSTEM]\nanswerwait=soon\n", 30000}, {"[URL1]\nanswerwait=4000\n", 30000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.wait, Read(c.file).answerWait) << c.file;
}

// An absent file is no error: it gives the same defaults as a file without the keys, including the
// packet switch, whose default is 1 and not 0.
TEST_F(ConfigFile, MissingFileReadsEmpty) {
    LobbyConfig config;
    config.Read(m_folder.Path() + "absent.ini");
    EXPECT_EQ("", config.loginWeb);
    EXPECT_EQ(0, config.svrSelect);
    EXPECT_EQ(1, config.packetSwitch);
}

// The version needs a complete second attribute. An element with one attribute gives an empty
// text, and so does a value whose closing quote is missing, rather than the partial "1".
TEST(Config, VersionFromTheSecondAttribute) {
    EXPECT_EQ("1.0.0.1", VersionFromXml("<client name=\"Tovarin\" version=\"1.0.0.1\"/>"));
    EXPECT_EQ("", VersionFromXml(""));
    EXPECT_EQ("", VersionFromXml("not xml"));
    EXPECT_EQ("", VersionFromXml("<client name=\"Tovarin\"/>"));
    EXPECT_EQ("", VersionFromXml("<client name=\"Tovarin\" version=\"1"));
}

// The limit lies between 0x80, which still passes, and 0x81, the lowest lead byte of code page
// 936. The empty text passes.
TEST(BoxText, AsciiTest) {
    EXPECT_TRUE(boxtext::IsAsciiText("alice_01 "));
    EXPECT_TRUE(boxtext::IsAsciiText(std::string("a\x80", 2)));
    EXPECT_FALSE(boxtext::IsAsciiText(std::string("a\x81", 2)));
    EXPECT_FALSE(boxtext::IsAsciiText("牌友"));
    EXPECT_TRUE(boxtext::IsAsciiText(""));
}

// The inputs end in a blank that the wrapping drops: 100 letters and a blank come back as lines of
// 48, 48 and 4 without it.
TEST(BoxText, WrapsAtFortyEightBytes) {
    const std::string a100(100, 'a');
    EXPECT_EQ(std::string(48, 'a') + "\r\n" + std::string(48, 'a') + "\r\n" + std::string(4, 'a'),
              boxtext::WrapText(a100 + " ", 48));
    // A double-byte character starting at byte 48 ends a 49-byte line (the
    // bytes of 牌 in code page 936, written out: the native build keeps
    // literals in UTF-8).
    const std::string pai = "\xC5\xC6";
    // 47 letters put the two bytes of the character at positions 48 and 49. Breaking strictly at
    // 48 would split it, so the line grows by one byte and "bc" starts the next.
    const std::string wide = std::string(47, 'a') + pai + "bc";
    EXPECT_EQ(std::string(47, 'a') + pai + "\r\n" + "bc", boxtext::WrapText(wide + " ", 48));
    // A line feed starts the count again.
    EXPECT_EQ("ab\ncd", boxtext::WrapText("ab\ncd ", 3));
    // The break is added as soon as the count reaches the width, so a text that fits exactly still
    // ends in a line break although just the dropped blank follows.
    EXPECT_EQ("abc\r\n", boxtext::WrapText("abc ", 3));
    EXPECT_EQ("", boxtext::WrapText(" ", 48));
    EXPECT_EQ("", boxtext::WrapText("", 48));
    // A lead byte just before the blank never reads past the text.
    EXPECT_EQ(std::string("a\xB0 ", 3), boxtext::WrapText(std::string("a\xB0 ", 3), 48));
}

// The form is message$link,address$. Both dollar signs are needed and the comma must stand between
// them, so "m$t$x,y" fails. The first comma divides, which lets an address contain further commas,
// and text after the second dollar sign is dropped.
TEST(BoxText, SplitLink) {
    struct Case {
        const char* text;
        bool ok;
        const char* message;
        const char* link;
        const char* address;
    } cases[] = {
        {"余额不足$充值,http://127.0.0.1/pay$", true, "余额不足", "充值", "http://127.0.0.1/pay"},
        {"m$t,a$tail dropped", true, "m", "t", "a"},
        {"m$t,ftp://x$", true, "m", "t", "ftp://x"},
        {"m$t,a,b$", true, "m", "t", "a,b"},
        {"m$no comma$", false, "", "", ""},
        {"m$t,a", false, "", "", ""},
        {"plain", false, "", "", ""},
        {"m$t$x,y", false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::string m, l, a;
        EXPECT_EQ(c.ok, boxtext::SplitLink(c.text, m, l, a)) << c.text;
        // After a failure the three outputs are left unchecked; callers have to go by the result.
        if (c.ok) {
            EXPECT_EQ(c.message, m);
            EXPECT_EQ(c.link, l);
            EXPECT_EQ(c.address, a);
        }
    }
}

// The caller keeps the counter between calls. Eight calls give runs of 1 to 6 dots and then 1 and
// 2 again, so the cycle is six long.
TEST(BoxText, DotRuns) {
    int counter = 0;
    std::string runs;
    for (int i = 0; i < 8; ++i)
        runs += std::to_string(boxtext::NextDots(counter).size());
    EXPECT_EQ("12345612", runs);
}

// The window starts with 10 pixels showing. Growing from 10 to 120 takes eleven ticks, ten pixels
// a tick on average; 125 takes eleven as well, so the odd five pixels cost no extra tick.
TEST(PopSlide, GrowsInElevenTicks) {
    struct Case {
        int height, ticks;
    } cases[] = {{125, 11}, {120, 11}, {130, 12}, {100, 9}};
    for (const Case& c : cases) {
        PopSlide slide;
        slide.Begin(c.height);
        const int bottom = 700;
        int top = bottom - 10, ticks = 0;
        // Tick returns true on the tick that completes the growth, which the loop does not count;
        // the increment after it does. The limit of 100 turns a slide that never finishes into a
        // failed check instead of a hang.
        while (ticks < 100 && !slide.Tick(top))
            ++ticks;
        ++ticks;
        EXPECT_EQ(c.ticks, ticks) << c.height;
        // The final height must match exactly, so the last step may not overshoot.
        EXPECT_EQ(c.height, bottom - top) << c.height;
    }
}

// Styles 6 and 7 carry "targets|value". Without the bar nothing is sent. Style 7 passes the number
// on, an empty one as 0. Style 6 accepts 1 and 3, both sent as parameter 1 with record kind 1, and
// drops 2. Styles 0, 1 and the unlisted 9 fall back to the box.
TEST(NoticePlan, Styles) {
    struct Case {
        int style;
        const char* parameter;
        NoticePlan::Action action;
        int time, popupStyle;
        const char* targets;
        int kind, parameterValue;
    } cases[] = {
        {2, "", NoticePlan::kPopup, 0, 0, "", 0, 0},
        {3, "", NoticePlan::kPopup, 10000, 0, "", 0, 0},
        {4, "", NoticePlan::kPopup, 0, 1, "", 0, 0},
        {5, "", NoticePlan::kPopup, 20000, 0, "", 0, 0},
        {7, "0|30", NoticePlan::kSendToClient, 0, 0, "0", 0, 30},
        {7, "5,6|", NoticePlan::kSendToClient, 0, 0, "5,6", 0, 0},
        {7, "0", NoticePlan::kNothing, 0, 0, "", 0, 0},
        {6, "12|2", NoticePlan::kNothing, 0, 0, "", 0, 0},
        {6, "12|3", NoticePlan::kSendToClient, 0, 0, "12", 1, 1},
        {6, "12|1|x", NoticePlan::kSendToClient, 0, 0, "12", 1, 1},
        {6, "12", NoticePlan::kNothing, 0, 0, "", 0, 0},
        {0, "", NoticePlan::kBox, 0, 0, "", 0, 0},
        {1, "", NoticePlan::kBox, 0, 0, "", 0, 0},
        {9, "", NoticePlan::kBox, 0, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        const NoticePlan p = NoticePlan::ForNotice(c.style, c.parameter);
        SCOPED_TRACE(std::to_string(c.style) + " " + c.parameter);
        EXPECT_EQ(c.action, p.action);
        // Fields are compared just for the action that uses them; for the others their contents
        // are not part of the rule.
        if (c.action == NoticePlan::kPopup) {
            EXPECT_EQ(c.time, p.displayTime);
            EXPECT_EQ(c.popupStyle, p.popupStyle);
        }
        if (c.action == NoticePlan::kSendToClient) {
            EXPECT_EQ(c.targets, p.targets);
            EXPECT_EQ(c.kind, p.recordKind);
            EXPECT_EQ(c.parameterValue, p.parameter);
        }
    }
}

TEST(NoticeRecord, BytesOfALongText) {
    LobbyNoticeRecord record;
    // The record is filled with 0x55 first, so a byte the function forgets to write shows up in
    // the checks below.
    std::memset(&record, 0x55, sizeof(record));
    FillNoticeRecord(record, std::string(600, 'x'), "0", 1, 30);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&record);
    // The text field holds 512 bytes: of 600 letters 511 are kept and byte 511 is the terminating
    // zero.
    for (int i = 0; i < 511; ++i)
        ASSERT_EQ('x', b[i]) << i;
    EXPECT_EQ(0, b[511]);
    EXPECT_EQ('0', b[512]);
    // The targets field is zeroed up to its end, not merely terminated, so no old memory travels
    // to the other program.
    for (int i = 513; i < 1024; ++i)
        ASSERT_EQ(0, b[i]) << i;
    // Kind 1 and parameter 30 follow as two 32-bit little-endian numbers at bytes 1024 and 1028.
    const unsigned char tail[8] = {1, 0, 0, 0, 30, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(b + 1024, tail, 8));

    // Double-byte text is cut before a character that would not fit.
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "\xC5\xC6"; // 牌 in code page 936
    // 300 characters make 600 bytes. 511 bytes of room would split the 256th character, so 255
    // whole ones, 510 bytes, remain. The record is used a second time, which also shows that the
    // earlier targets are replaced.
    FillNoticeRecord(record, wide, "12,13", 0, -1);
    EXPECT_EQ(510u, std::strlen(record.text));
    EXPECT_STREQ("12,13", record.targets);
    EXPECT_EQ(-1, record.parameter);
}

// Lays out a record by hand: the name in 256 bytes, then two doubles at 256 and 264. The zero fill
// ends the name unless it takes up all 256 bytes. Sizes below 272 leave out the amounts, which
// would otherwise be written past the end.
std::string StatusBytes(const std::string& name, double money, double second, size_t size = 272) {
    std::string bytes(size, '\0');
    std::memcpy(&bytes[0], name.data(), std::min<size_t>(name.size(), 256));
    if (size >= 272) {
        std::memcpy(&bytes[256], &money, 8);
        std::memcpy(&bytes[264], &second, 8);
    }
    return bytes;
}

// The length must be exactly 272; one byte less or a longer block is refused, as is a null
// pointer.
TEST(StatusRecord, OnlyWholeRecordsWithATerminatedName) {
    StatusRecord r;
    EXPECT_TRUE(r.Read(StatusBytes("alice", 1, 2).data(), 272));
    EXPECT_EQ("alice", r.name);
    EXPECT_FALSE(r.Read(StatusBytes("alice", 1, 2, 271).data(), 271));
    EXPECT_FALSE(r.Read(StatusBytes("alice", 1, 2, 300).data(), 300));
    // 256 letters leave no room for the ending zero, so reading the name as a string would run on
    // into the amounts; 255 letters are the longest that pass.
    EXPECT_FALSE(r.Read(StatusBytes(std::string(256, 'n'), 1, 2).data(), 272));
    EXPECT_TRUE(r.Read(StatusBytes(std::string(255, 'n'), 1, 2).data(), 272));
    EXPECT_FALSE(r.Read(nullptr, 272));
}

// The sender is known by its exact window title: a trailing blank, another letter case or just the
// beginning of it is refused.
TEST(StatusRecord, OnlyTheTableWindowSends) {
    EXPECT_TRUE(StatusRecord::FromTable("Vesk斗地主"));
    for (const char* other : {"", "游戏大厅", "Vesk斗地主 ", "vesk斗地主", "Vesk"})
        EXPECT_FALSE(StatusRecord::FromTable(other)) << other;
}

// Kind 0 updates the money and kind 2 both amounts; kinds 1 and 3, or a name differing even in
// case, change nothing. Money of zero or less keeps the old text but still asks for a repaint,
// while the second amount may be negative. 1.255 shows as 1.25 because the nearest double lies
// just below it.
TEST(StatusRecord, MoneyAndSecondAmount) {
    struct Case {
        unsigned long kind;
        const char* name;
        double money, second;
        bool repaint;
        const char* moneyText;
        const char* secondText;
    } cases[] = {
        {0, "alice", 12.5, 9, true, "12.50", "7"},    {0, "alice", 0, 9, true, "100.00", "7"},
        {0, "alice", -3, 9, true, "100.00", "7"},     {2, "alice", 0, -5, true, "100.00", "-5.00"},
        {2, "alice", 8, 1.255, true, "8.00", "1.25"}, {0, "bob", 50, 0, false, "100.00", "7"},
        {2, "Alice", 50, 0, false, "100.00", "7"},    {1, "alice", 50, 0, false, "100.00", "7"},
        {3, "alice", 50, 0, false, "100.00", "7"},
    };
    for (const Case& c : cases) {
        StatusRecord r;
        ASSERT_TRUE(r.Read(StatusBytes(c.name, c.money, c.second).data(), 272));
        // The starting texts differ from the results an update would give, so an untouched field
        // can be told from a rewritten one.
        std::string money = "100.00", second = "7";
        EXPECT_EQ(c.repaint, r.ApplyTo(c.kind, "alice", money, second)) << c.kind << c.name;
        EXPECT_EQ(c.moneyText, money) << c.kind << c.name;
        EXPECT_EQ(c.secondText, second) << c.kind << c.name;
    }
}

// Names are put in lower case and lose trailing blanks, but keep leading ones. The name is judged
// before completeness: a non-ASCII name with an empty password is a bad name, not an incomplete
// form. The stored name stays empty unless the check succeeds.
TEST(LoginInput, Checks) {
    struct Case {
        const char* name;
        const char* pass;
        logininput::Check check;
        const char* stored;
    } cases[] = {
        {"Alice ", "pw", logininput::kOk, "alice"}, {"BOB", "x", logininput::kOk, "bob"},
        {"牌友", "", logininput::kBadName, ""},     {"   ", "pw", logininput::kIncomplete, ""},
        {"alice", "", logininput::kIncomplete, ""}, {" lead", "pw", logininput::kOk, " lead"},
    };
    for (const Case& c : cases) {
        std::string stored;
        EXPECT_EQ(c.check, logininput::CheckInput(c.name, c.pass, stored)) << c.name;
        EXPECT_EQ(c.stored, stored) << c.name;
    }
}

TEST(LoginInput, DigestUsesTheDefaultSalt) {
    // MD5 of "secrettuvomirk" in upper case, computed apart from this code.
    const std::string d = CredentialDigest("secret", ChooseLoginSalt(""));
    EXPECT_EQ("315E00A5FCA49D2410F41085C320C2F5", d);
    // An MD5 digest has 16 bytes, two hexadecimal digits each. The letters must be upper case,
    // since the digest is handled as text.
    ASSERT_EQ(32u, d.size());
    for (char c : d)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << d;
}

// Buttons 1033 to 1036 stand for the server texts "0" to "3"; 1037 is refused. The new net type
// depends on both the button and the old type, and an old type of -1 gives 0 for the buttons tried
// with it. The first button alone leaves the time-4 flag off.
TEST(LoginInput, ServerLines) {
    struct Case {
        int radio, netType;
        bool ok;
        const char* svr;
        int newNet;
        bool time4;
    } cases[] = {
        {1033, 2, true, "0", 0, false},  {1034, 2, true, "1", 3, true},
        {1035, 2, true, "2", 1, true},   {1035, -1, true, "2", 0, true},
        {1036, 0, true, "3", 2, true},   {1036, -1, true, "3", 0, true},
        {1033, -1, true, "0", 0, false}, {1037, 0, false, "", 0, false},
    };
    for (const Case& c : cases) {
        logininput::ServerLine line{"", 0, false};
        EXPECT_EQ(c.ok, logininput::ServerLineFor(c.radio, c.netType, line)) << c.radio;
        if (!c.ok) continue;
        EXPECT_STREQ(c.svr, line.svrSelect);
        EXPECT_EQ(c.newNet, line.netType) << c.radio << " " << c.netType;
        EXPECT_EQ(c.time4, line.setTime4Number);
    }
    // The way back from setting to button: 0 to 3 map onto 1033 to 1036, and a value outside that
    // range gives 0, meaning no button.
    EXPECT_EQ(1033, logininput::RadioForSvrSelect(0));
    EXPECT_EQ(1036, logininput::RadioForSvrSelect(3));
    EXPECT_EQ(0, logininput::RadioForSvrSelect(4));
    EXPECT_EQ(0, logininput::RadioForSvrSelect(-1));
}

// Values are found by their place among elements and attributes; the attribute names in this
// sample carry no meaning for the reader.
TEST(LoginInput, NoticeByPosition) {
    logininput::Notice n = logininput::ReadNotice(
        "<n kind=\"3\" only=\"1\"><t v=\"今日公告\"/><w u=\"http://127.0.0.1/n\" w=\"300\" "
        "h=\"200\"/></n>");
    EXPECT_EQ(3, n.kind);
    EXPECT_EQ(1, n.exclusive);
    EXPECT_EQ("今日公告", n.text);
    EXPECT_EQ("http://127.0.0.1/n", n.address);
    EXPECT_EQ(300, n.width);
    EXPECT_EQ(200, n.height);

    // Attributes that are absent leave zero or empty fields. The whole struct is assigned anew, so
    // nothing of the fuller notice before it remains.
    n = logininput::ReadNotice("<a x=\"1\"/>");
    EXPECT_EQ(1, n.kind);
    EXPECT_EQ(0, n.exclusive);
    EXPECT_EQ("", n.text);
    EXPECT_EQ("", n.address);

    // Text that is not XML and a null pointer both end as kind 0, so a failed download needs no
    // check of its own before the call.
    n = logininput::ReadNotice("not xml at all");
    EXPECT_EQ(0, n.kind);
    n = logininput::ReadNotice(nullptr);
    EXPECT_EQ(0, n.kind);
}

// Without the encoding, the & in this name would end the field and start a second memberpassword.
// A blank becomes %20, and a plus sign %2B, because a bare plus is read as a blank in form data.
TEST(LoginInput, FormValuesAreEncoded) {
    EXPECT_EQ("membername=alice&memberpassword=0A1B", logininput::LoginForm("alice", "0A1B"));
    EXPECT_EQ("membername=a%26memberpassword%3Dx%20y&memberpassword=D%2B",
              logininput::LoginForm("a&memberpassword=x y", "D+"));
}

} // namespace
