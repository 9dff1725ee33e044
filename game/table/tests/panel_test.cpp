// The right-hand panel under Xvfb, with the installation's pictures: its
// lines, the chat input's rules, chat sent to the scripted game server, the
// advertisement pane, and a screenshot with ranking rows and chat lines.
// Also the updater started and waited for, with a stand-in program.
#include "CxImage.h"
#include "DlgRight.h"
#include "GameContext.h"
#include "GameMessages.h"
#include "GameProtocol.h"
#include "ImageSet.h"
#include "MarquinDlg.h"
#include "PeerHost.h"
#include "ShellActions.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <sstream>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

std::string DistDir() {
    return testenv::InstalledFolder();
}

// The installation's pictures, loaded once with the current directory at
// the installation.
struct Pictures {
    // The panels get raw pointers to these pictures; ownership stays here.
    std::unique_ptr<CxImage> background, count, rank;
    std::unique_ptr<CImageSet> set;
    Pictures() {
        ::SetCurrentDirectoryA(DistDir().c_str());
        GetGameContext()->m_currentDirectory = DistDir();
        // These paths are relative, so the change of directory above has to come first.
        background.reset(new CxImage("qtz\\image\\desk\\RigthBg.png", CXIMAGE_FORMAT_PNG));
        count.reset(new CxImage("qtz\\image\\desk\\PeopleNum.png", CXIMAGE_FORMAT_PNG));
        rank.reset(new CxImage("qtz\\image\\desk\\PeopleNum2.png", CXIMAGE_FORMAT_PNG));
        set.reset(new CImageSet);
    }
};

// Built on the first call and kept until the process ends. The current directory stays at the
// installation afterwards, so a later test that needs another one must set it.
Pictures& Installation() {
    static Pictures pictures;
    return pictures;
}

// The condition never holds, so this handles messages for the whole time given. Timers and paints
// of the panel get their turn only in such waits.
void Pump(int ms) {
    wintest::WaitFor([] { return false; }, ms, true);
}

struct PanelFixture : ::testing::Test {
    CDlgRight panel;
    void SetUp() override {
        Pictures& p = Installation();
        panel.SetImages(p.background.get(), p.count.get(), p.rank.get());
        // A failure here skips the test's body, since a fatal failure in SetUp does; TearDown
        // still runs.
        ASSERT_TRUE(panel.Create(CDlgRight::kTemplateId, nullptr));
        for (int slot = CDlgRight::kFirstSlot; slot <= CDlgRight::kLastSlot; ++slot)
            panel.SetSlotImage(slot, p.set->Image(slot));
        panel.SetupControls();
        panel.SetWindowPos(nullptr, 700, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
        // A single blank stands for no name yet. Sending then empties the input but nothing
        // leaves, so these tests need no server.
        GetGameContext()->m_chatNickName = " ";
    }
    void TearDown() override { panel.DestroyWindow(); }
    std::string InputText() {
        CString text;
        panel.GetInput()->GetWindowText(text);
        return text.GetString();
    }
    // Sends the panel the notification its button would send when clicked, with no mouse involved.
    void ClickSend() {
        panel.SendMessage(WM_COMMAND, MAKEWPARAM(1078, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(panel.m_hWnd, 1078)));
    }
    // Focus comes first, so that whatever the input does on gaining it is overwritten by the text.
    void Type(const std::string& text) {
        panel.GetInput()->SetFocus();
        panel.GetInput()->SetWindowText(text.c_str());
    }
    // A key-down as the message loop hands it to the panel.
    BOOL Key(UINT key) {
        MSG msg{panel.GetInput()->m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        // TRUE means that the panel consumed the key. Nothing dispatches the message afterwards,
        // so a key that is let through still leaves the input's text as it was.
        return loom::PreTranslateChain(&msg);
    }
};

std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there: "%2C" becomes a comma, while a cut-off "%2" at the end is
        // copied as it stands. The loop's own step passes the percent sign and i += 2 the digits.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The value fields of the server's "RECV text Chat ..." lines.
std::vector<std::vector<std::string>> ChatLines(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> chats;
    const std::string prefix = "RECV text Chat ";
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::vector<std::string> values;
        std::stringstream in(line.substr(prefix.size()));
        std::string value;
        // Split first and decoded after, so a comma inside a value, sent as %2C, does not cut it:
        // "121%2C219%2C255" stays one value. An empty field at the very end of a line adds no
        // entry.
        while (std::getline(in, value, ','))
            values.push_back(PercentDecode(value));
        chats.push_back(values);
    }
    return chats;
}

} // namespace

TEST(PanelText, ChatEscapesBothWays) {
    // Backslash, =, <, >, / and & become @_1 to @_6 in that order; the double quote passes
    // unchanged.
    EXPECT_EQ(CDlgRight::EscapeChat("a\\b=c<d>e/f&g\"h"), "a@_1b@_2c@_3d@_4e@_5f@_6g\"h");
    EXPECT_EQ(CDlgRight::UnescapeChat("@_3b@_4 @_1@_2@_5@_6"), "<b> \\=/&");
    EXPECT_EQ(CDlgRight::UnescapeChat("one&#xD;&#xA;two"), "one\r\ntwo");
    // "@" itself is not escaped: a typed "@_1" reaches everybody as a backslash.
    EXPECT_EQ(CDlgRight::UnescapeChat(CDlgRight::EscapeChat("@_1")), "\\");
}

TEST(PanelText, CountdownFields) {
    struct Case {
        int seconds;
        const char* h;
        const char* m;
        const char* s;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Fields are padded to two digits, but the hours are neither
    // wrapped nor cut: 360000 / 3600 gives "100".
    const Case cases[] = {{3725, "01", "02", "05"},
                          {3724, "01", "02", "04"},
                          {0, "00", "00", "00"},
                          {59, "00", "00", "59"},
                          {360000, "100", "00", "00"}};
    for (const Case& c : cases) {
        const auto parts = CDlgRight::CountdownFields(c.seconds);
        EXPECT_EQ(parts[0], c.h) << c.seconds;
        EXPECT_EQ(parts[1], c.m) << c.seconds;
        EXPECT_EQ(parts[2], c.s) << c.seconds;
    }
}

TEST_F(PanelFixture, SettersRankCountdownAndPhrases) {
    EXPECT_EQ(panel.GetRank(), 0);
    EXPECT_EQ(panel.GetNetResultText(), "0");
    // A negative rank is kept as 0, while the total given with it is still taken.
    panel.SetRank(-3, 120);
    EXPECT_EQ(panel.GetRank(), 0);
    EXPECT_EQ(panel.GetTotal(), 120);
    panel.SetRemainTime(0);
    // The parameter is unsigned, so -5 arrives as 4294967291. It has to end as 0 and not as a
    // countdown of more than a century.
    panel.SetRemainTime(static_cast<unsigned>(-5));
    EXPECT_EQ(panel.GetRemainSeconds(), 0);
    panel.SetRemainTime(3725);
    EXPECT_EQ(panel.GetRemainSeconds(), 3725);
    EXPECT_TRUE(wintest::WaitFor([&] { return panel.GetRemainSeconds() == 3724; }, 3000, true));
    panel.SetRemainTime(1);
    EXPECT_TRUE(wintest::WaitFor([&] { return panel.GetRemainSeconds() == 0; }, 3000, true));
    // Longer than one step of a second, so a countdown that ran on past 0 would show here.
    Pump(1200);
    EXPECT_EQ(panel.GetRemainSeconds(), 0); // stopped at 0
    // The quick phrases of "customcount".
    const int phrases =
        static_cast<int>(::SendDlgItemMessageA(panel.m_hWnd, 1095, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(phrases, 5);
    ::SendDlgItemMessageA(panel.m_hWnd, 1095, CB_SETCURSEL, 0, 0);
    // Selecting by CB_SETCURSEL does not notify the parent. The phrase is copied to the input when
    // the list closes, so the test sends that notification itself.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(1095, CBN_CLOSEUP),
                      reinterpret_cast<LPARAM>(::GetDlgItem(panel.m_hWnd, 1095)));
    char first[256] = "";
    ::SendDlgItemMessageA(panel.m_hWnd, 1095, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(InputText(), first);
    // Keeps the comparison above from passing on two empty strings.
    EXPECT_FALSE(InputText().empty());
}

// The panel paints when something it shows changes, and its timer runs only
// for the countdown's steps: an idle panel neither ticks nor repaints.
TEST_F(PanelFixture, RepaintsOnlyWhenAShownValueChanges) {
    // At rest: the advertisement pane exists, the panel has painted, and no part of it waits for a
    // repaint. Counts taken earlier would include the work of starting up.
    auto settled = [&] {
        return panel.GetAdPane() != nullptr && panel.GetPaintCount() > 0 &&
               !::GetUpdateRect(panel.m_hWnd, nullptr, FALSE);
    };
    ASSERT_TRUE(wintest::WaitFor(settled, 5000, true));
    int paints = panel.GetPaintCount();
    const int ticks = panel.GetTimerTicks();
    Pump(300);
    EXPECT_EQ(panel.GetTimerTicks(), ticks) << "the timer of an idle panel ticks";
    EXPECT_EQ(panel.GetPaintCount(), paints) << "an idle panel repainted";

    // The same values again change nothing on screen.
    panel.SetRank(0, 0);
    panel.SetGameCount(0);
    panel.SetNetResultText("0");
    Pump(100);
    EXPECT_EQ(panel.GetPaintCount(), paints);

    // A new value repaints once.
    panel.SetRank(4, 120);
    // Waits for rest as well as for the new paint, so that a second repaint still pending would be
    // counted before the exact comparison.
    EXPECT_TRUE(
        wintest::WaitFor([&] { return settled() && panel.GetPaintCount() > paints; }, 3000, true));
    EXPECT_EQ(panel.GetPaintCount(), paints + 1);

    // A running countdown repaints once a second, its timer ticking for the
    // steps only.
    paints = panel.GetPaintCount();
    const int countdownTicks = panel.GetTimerTicks();
    panel.SetRemainTime(100);
    ASSERT_TRUE(wintest::WaitFor([&] { return panel.GetRemainSeconds() == 98; }, 5000, true));
    ASSERT_TRUE(wintest::WaitFor(settled, 3000, true));
    // 100, 99 and 98 are three values to show. Two changes may share one paint, and one more step
    // may come before the panel is at rest, hence 2 to 4.
    EXPECT_GE(panel.GetPaintCount(), paints + 2);
    EXPECT_LE(panel.GetPaintCount(), paints + 4);
    EXPECT_LE(panel.GetTimerTicks(), countdownTicks + 4);
}

TEST_F(PanelFixture, PlaceholderAndEmptyInputSendNothing) {
    EXPECT_EQ(InputText(), CDlgRight::kPlaceholder);
    panel.GetInput()->SetWindowText(CDlgRight::kPlaceholder);
    // The placeholder counts as no text: the click clears it and puts the focus in the input.
    ClickSend();
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(::GetFocus(), panel.GetInput()->m_hWnd);
    // Enter in the empty input: consumed, nothing changes.
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(InputText(), "");
    // Leaving the empty input shows the placeholder again.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(1096, EN_KILLFOCUS),
                      reinterpret_cast<LPARAM>(panel.GetInput()->m_hWnd));
    EXPECT_EQ(InputText(), CDlgRight::kPlaceholder);
}

// The box the 200-character rule shows, closed with Escape once it is up.
HWND g_panelWindow = nullptr;
std::string g_boxText;
// Runs from the message loop of the box, while the call that opened it has not returned. Without
// it the test would hang there. Any window of this thread other than the panel is taken for the
// box.
void CALLBACK CloseBox(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND w : wintest::ThreadWindows(::GetCurrentThreadId())) {
        if (w == g_panelWindow) continue;
        g_boxText = "box";
        wintest::PostKey(w, VK_ESCAPE);
    }
}

TEST_F(PanelFixture, TwoHundredCharactersAllowOnlyBackspaceAndEnter) {
    Type(std::string(200, 'x'));
    // Set before the timer starts; otherwise the callback would take the panel itself for the box
    // and send it Escape.
    g_panelWindow = panel.m_hWnd;
    g_boxText.clear();
    // With no window the id 0 is ignored and a new one returned, which KillTimer needs below.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, &CloseBox);
    Key(VK_BACK); // Backspace goes on to the input: no box
    // Spans two periods of the 300 ms timer, so a box brought up by Backspace would have been
    // noted.
    Pump(700);
    EXPECT_EQ(g_boxText, "");
    EXPECT_TRUE(Key('A')); // the box, then the key is consumed
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(g_boxText, "box");
    EXPECT_EQ(InputText(), std::string(200, 'x'));
    // Enter still sends (with no name yet nothing leaves) and empties the input.
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(InputText(), "");
}

TEST_F(PanelFixture, NavigateBeforeThePaneExistsIsKeptForIt) {
    // Right after creation: no tick has run, so no pane yet.
    ASSERT_EQ(panel.GetAdPane(), nullptr);
    panel.NavigateAd("http://127.0.0.1/matchad.html?stageid=4&cnsttype=2");
    ASSERT_TRUE(wintest::WaitFor([&] { return panel.GetAdPane() != nullptr; }, 5000, true));
    EXPECT_TRUE(wintest::WaitFor(
        [&] {
            return std::string(panel.GetAdPane()->GetLocationURL().GetString()) ==
                   "http://127.0.0.1/matchad.html?stageid=4&cnsttype=2";
        },
        5000, true));
    // Now the pane exists, so the address replaces the one kept from before. It is polled because
    // the change need not show at once.
    panel.NavigateAd("http://127.0.0.1/next.html");
    EXPECT_TRUE(wintest::WaitFor(
        [&] {
            return std::string(panel.GetAdPane()->GetLocationURL().GetString()) ==
                   "http://127.0.0.1/next.html";
        },
        5000, true));
}

TEST_F(PanelFixture, ScreenshotWithRankingRowsAndChatLines) {
    CSkinListCtrl* list = panel.GetRankList();
    const char* rows[][4] = {{"1", "阿明", "+120", "12"},
                             {"2", "小红", "+80", "11"},
                             {"3", "老王", "-15", "12"},
                             {"4", "张三", "-40", "9"}};
    for (int i = 0; i < 4; ++i) {
        // The other columns use the index returned, not i, so a row's cells stay together wherever
        // the list put it.
        const int row = list->InsertItemEx(i, rows[i][0]);
        for (int c = 1; c < 4; ++c)
            list->SetItemTextEx(row, c, rows[i][c]);
    }
    list->SortItems(0, 1);
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    panel.SetRank(37, 120);
    panel.SetNetResultText("+35");
    panel.SetGameCount(6);
    panel.SetRemainTime(3725);
    // Colours are COLORREF values, with blue in the high byte: 0x00FF00 is green, 0x00FFFF red
    // plus green, so yellow, and 0xFFDB79 red 121, green 219, blue 255.
    panel.AppendChat("比赛开始\r\n", 0x00FF00);
    // The text is in its escaped form: UnescapeChat turns @_6 into an ampersand and the two
    // character references into a line break.
    panel.AppendChat("[阿明]: 大家好@_6欢迎&#xD;&#xA;第二行\r\n", 0x00FFFF);
    panel.AppendChat("[小红]: 1 @_3 2\r\n", 0xFFDB79);
    Pump(600);
    wintest::Image shot = wintest::CaptureWindow(panel.m_hWnd);
    ASSERT_TRUE(wintest::SavePng(shot, wintest::OutputDir("panel") + "right_panel.png"));
    // Green, yellow and blue chat text shows in the chat history's area.
    CRect chat;
    panel.GetChatView()->GetWindowRect(&chat);
    // The screenshot is read with coordinates that start at the panel, so the screen rectangle has
    // to be converted first.
    panel.ScreenToClient(&chat);
    int green = 0, yellow = 0;
    for (int y = chat.top; y < chat.bottom; ++y)
        for (int x = chat.left; x < chat.right; ++x) {
            const COLORREF c = shot.At(x, y); // text edges are blended
            // Each comparison adds 1 or 0. The light blue line counts for neither colour, since
            // its red of 121 is too high for green and too low for yellow.
            green += GetGValue(c) > 200 && GetRValue(c) < 120 && GetBValue(c) < 120;
            yellow += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 120;
        }
    EXPECT_GT(green, 10);
    EXPECT_GT(yellow, 10);
}

TEST(PanelChat, SentTextReachesTheServerEscapedAndWhole) {
    testpeers::PeerHost host;
    testpeers::Peer peer = host.Start("game_server.py");
    CGameContext* context = GetGameContext();
    Installation();
    context->m_host = "127.0.0.1";
    // The port comes from the started server, so the context can be filled in only after Start.
    context->m_port = peer.port;
    context->m_playerId = "1001";
    context->m_validation = "tk";
    context->m_alternateHost = "0";
    ASSERT_EQ(context->ConnectAndValidate(), 1);

    CDlgRight panel;
    Pictures& p = Installation();
    panel.SetImages(p.background.get(), p.count.get(), p.rank.get());
    ASSERT_TRUE(panel.Create(CDlgRight::kTemplateId, nullptr));
    for (int slot = CDlgRight::kFirstSlot; slot <= CDlgRight::kLastSlot; ++slot)
        panel.SetSlotImage(slot, p.set->Image(slot));
    panel.SetupControls();
    panel.ShowWindow(SW_SHOW);
    CEdit* input = panel.GetInput();
    auto send = [&](const std::string& text) {
        input->SetFocus();
        input->SetWindowText(text.c_str());
        MSG msg{input->m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_TRUE(loom::PreTranslateChain(&msg));
    };
    // While the nickname is a single blank nothing is sent.
    context->m_chatNickName = " ";
    // The single chat expected at the end proves that this text never left.
    send("not sent");
    context->m_chatNickName = "阿明";
    send("a\"b\\c=d<e>f/g&h");
    // Reads the input in place: a sent text must leave it empty.
    EXPECT_EQ(std::string(), [&] {
        CString left;
        input->GetWindowText(left);
        return std::string(left.GetString());
    }());
    // A ping after the chat: its echo means the chat has arrived.
    const char ping[] =
        "<GameMessage game=\"QTZ\"><Message name=\"PingData\" type=\"Request\"/></GameMessage>";
    // The size less one leaves out the string's closing zero, which is no part of the message.
    context->Send(reinterpret_cast<const unsigned char*>(ping), sizeof(ping) - 1);
    bool echoed = false;
    wintest::WaitFor(
        [&] {
            // The popped message is owned here and freed on each pass. There may be none, and
            // others may come before the echo, so the flag is kept once set.
            std::unique_ptr<CMessage> m(context->PopImmediateMessage());
            echoed = echoed || (m && m->type == kMsgPingData);
            return echoed;
        },
        10000, true);
    EXPECT_TRUE(echoed);
    panel.DestroyWindow();
    // Stopping the server yields its lines, so it has to wait for the echo; stopped earlier, it
    // might not have read the chat yet.
    const auto chats = ChatLines(host.Stop(peer));
    ASSERT_EQ(chats.size(), 1u);
    ASSERT_EQ(chats[0].size(), 6u);
    EXPECT_EQ(chats[0][0], "0");
    // The colour in decimal, red first: the same light blue as 0xFFDB79. Its commas survive
    // because the values are decoded after the split.
    EXPECT_EQ(chats[0][1], "121,219,255");
    EXPECT_EQ(chats[0][3], "desk");
    EXPECT_EQ(chats[0][4], " ");
    EXPECT_EQ(chats[0][5], "a\"b@_1c@_2d@_3e@_4f@_5g@_6h");
}

TEST(TableUpdater, StartsTheUpdaterAndWaitsForIt) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "updater_run_" + std::to_string(::GetCurrentProcessId());
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA((folder + "\\Updater").c_str(), nullptr);
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string standin = self;
    standin = standin.substr(0, standin.find_last_of('\\') + 1) + "updater_standin.exe";
    // Checked before the current directory changes, so that leaving the test here needs nothing
    // restored.
    ASSERT_TRUE(::CopyFileA(standin.c_str(), (folder + "\\Updater\\Updater.exe").c_str(), FALSE));
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(folder.c_str());
    // The program's path is relative and is found from the folder just made current, where its
    // output file is looked for too.
    const bool started = RunAndWaitForProgram("Updater\\Updater.exe QTZ");
    // Returned only once the program has ended: its file is there, whole.
    std::ifstream ran("updater_ran.txt");
    std::string line;
    std::getline(ran, line);
    // Closed before the file is deleted, since an open file could not be removed.
    ran.close();
    // A program that cannot be started gives false and no wait.
    const bool missing = RunAndWaitForProgram("Updater\\NoSuchUpdater.exe QTZ");
    ::DeleteFileA("updater_ran.txt");
    ::SetCurrentDirectoryA(previous);
    EXPECT_TRUE(started);
    // Shows that the argument reached the program. Had it not run or not finished writing, the
    // line would be empty or cut and fail here.
    EXPECT_NE(line.find("Updater.exe QTZ"), std::string::npos) << line;
    EXPECT_FALSE(missing);
}
