// The result dialog over a window standing in for the table: amounts,
// verdicts and their colours, stamps and bombs as drawn, the two choices
// posted to the table, and keys that must not close it.
#include "CxImage.h"
#include "GameContext.h"
#include "ImageSet.h"
#include "PlayerSeat.h"
#include "ReslutDlg.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "InstalledFolder.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_choices;

LRESULT CALLBACK TableProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CReslutDlg::kResultChoiceMessage) g_choices.emplace_back(wParam, lParam);
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

// Pumps as the client's loops do: each message offered to PreTranslateMessage
// along its window's parents first.
void Pump(int ms) {
    const DWORD start = ::GetTickCount();
    while (static_cast<int>(::GetTickCount() - start) < ms) {
        MSG msg;
        while (loom::PumpOneMessage(msg)) {
        }
        ::Sleep(5);
    }
}

// The image set of the installation, loaded once for the whole program.
CImageSet* Images() {
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        char previous[MAX_PATH];
        ::GetCurrentDirectoryA(MAX_PATH, previous);
        ::SetCurrentDirectoryA(testenv::InstalledFolder().c_str());
        GetGameContext()->CreateImageSet();
        ::SetCurrentDirectoryA(previous);
    }
    return GetContextImageSet();
}

// Pixels of a text's colour family over the beige face: the winners' pink
// (red well above green and blue) or the losers' blue.
enum Ink { kPink, kBlue };

bool IsInk(COLORREF c, Ink ink) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return ink == kPink ? (r > g + 80 && r > b + 40) : (b > r + 80 && b > g + 40);
}

int CountInk(const wintest::Image& image, const RECT& area, Ink ink) {
    int n = 0;
    for (int y = area.top; y < area.bottom && y < image.height; ++y)
        for (int x = area.left; x < area.right && x < image.width; ++x)
            n += IsInk(image.At(x, y), ink);
    return n;
}

struct Seat {
    std::unique_ptr<CPlayerSeat> record;
    Seat(int number, int role, int hadCards, double score, int doubleMark) {
        record.reset(new CPlayerSeat("p" + std::to_string(number)));
        record->m_seat = number;
        record->m_role = role;
        record->m_hadCardsAtEnd = hadCards;
        record->m_resultScore = score;
        record->m_doubleMark = doubleMark;
        record->SetText("玩家" + std::to_string(number));
    }
};

struct ResultDialogTest : ::testing::Test {
    HWND table = nullptr;
    CWnd tableWnd;
    std::unique_ptr<CReslutDlg> dialog;

    void SetUp() override {
        ASSERT_NE(Images(), nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = TableProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "ResultTestTable";
        ::RegisterClassA(&wc);
        table = ::CreateWindowExA(0, "ResultTestTable", "table", WS_POPUP | WS_VISIBLE, 0, 0, 800,
                                  600, nullptr, nullptr, wc.hInstance, nullptr);
        tableWnd.Attach(table);
        g_choices.clear();
        dialog.reset(new CReslutDlg(&tableWnd));
        ASSERT_TRUE(dialog->Create(CReslutDlg::kTemplateId, &tableWnd));
        CxImage* bg = Images()->Image(298);
        dialog->MoveWindow(40, 40, static_cast<int>(bg->GetWidth()),
                           static_cast<int>(bg->GetHeight()), TRUE);
        dialog->ShowWindow(SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
        dialog.reset();
        ::DestroyWindow(tableWnd.Detach());
    }
    wintest::Image Shot() {
        ::RedrawWindow(dialog->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(150);
        return wintest::CaptureWindow(dialog->GetSafeHwnd());
    }
};

TEST(ResultDialogText, AmountsBombsVerdictsAndStamps) {
    struct Amount {
        double value;
        const char* text;
    };
    const Amount amounts[] = {{12.5, "12.50"},  {-3, "-3.00"},     {0, "0.00"},
                              {0.005, "0.01"},  {-0.005, "-0.01"}, {0.0000001, "0.00"},
                              {-240, "-240.00"}};
    for (const Amount& a : amounts)
        EXPECT_EQ(CReslutDlg::FormatAmount(a.value), a.text) << a.value;
    EXPECT_EQ(CReslutDlg::FormatBombs(0), "0");
    EXPECT_EQ(CReslutDlg::FormatBombs(-2), "0");
    EXPECT_EQ(CReslutDlg::FormatBombs(3), "3");

    struct Verdict {
        int role;
        bool landlordWon;
        const char* text;
        COLORREF colour;
    };
    const Verdict verdicts[] = {{1, false, "输", 0xD03F09},
                                {2, false, "赢", 0x791AF9},
                                {1, true, "赢", 0x791AF9},
                                {2, true, "输", 0xD03F09}};
    for (const Verdict& v : verdicts) {
        const CReslutDlg::Verdict got = CReslutDlg::VerdictFor(v.role, v.landlordWon);
        EXPECT_STREQ(got.text, v.text) << v.role << "/" << v.landlordWon;
        EXPECT_EQ(got.colour, v.colour) << v.role << "/" << v.landlordWon;
    }
    EXPECT_EQ(CReslutDlg::StampSlot(-1), 0);
    EXPECT_EQ(CReslutDlg::StampSlot(0), 302);
    EXPECT_EQ(CReslutDlg::StampSlot(1), 303);
}

TEST_F(ResultDialogTest, RowsShowTheLosingSideInItsColour) {
    // The landlord (seat 1) kept cards: both farmers won.
    Seat s0(0, 2, 0, 12.5, 2), s1(1, 1, 1, -25, 0), s2(2, 2, 1, 12.5, 4);
    dialog->SetResult(s0.record.get(), s1.record.get(), s2.record.get(), 2, 0);
    const wintest::Image lost = Shot();
    EXPECT_TRUE(wintest::SavePng(lost, wintest::OutputDir("qtz") + "result-dialog.png"));
    const int rows[3] = {170, 193, 216};
    // The verdict column, row by row.
    for (int k = 0; k < 3; ++k) {
        const RECT verdict{174, rows[k], 174 + 16, rows[k] + 16};
        const bool landlord = k == 1;
        EXPECT_GT(CountInk(lost, verdict, landlord ? kBlue : kPink), 3) << k;
        EXPECT_EQ(CountInk(lost, verdict, landlord ? kPink : kBlue), 0) << k;
    }
    // The bomb count in the losing colour; the spring stamp over (150, 237).
    EXPECT_GT(CountInk(lost, RECT{120, 242, 132, 258}, kBlue), 3);
    CxImage* stamp = Images()->Image(302);
    ASSERT_GT(stamp->GetWidth(), 0u);

    // The landlord emptied the hand: the colours turn round.
    s1.record->m_hadCardsAtEnd = 0;
    s0.record->m_hadCardsAtEnd = 1;
    dialog->SetResult(s0.record.get(), s1.record.get(), s2.record.get(), 0, -1);
    const wintest::Image won = Shot();
    for (int k = 0; k < 3; ++k) {
        const RECT verdict{174, rows[k], 174 + 16, rows[k] + 16};
        EXPECT_GT(CountInk(won, verdict, k == 1 ? kPink : kBlue), 3) << k;
    }
    // No stamp without a spring: the stamp's area differs from the sprung one.
    const RECT stampArea{150, 237, 150 + static_cast<LONG>(stamp->GetWidth()),
                         237 + static_cast<LONG>(stamp->GetHeight())};
    int differing = 0;
    for (LONG y = stampArea.top; y < stampArea.bottom && y < won.height; ++y)
        for (LONG x = stampArea.left + 20; x < stampArea.right && x < won.width; ++x)
            differing += won.At(x, y) != lost.At(x, y);
    EXPECT_GT(differing, 20);
}

TEST_F(ResultDialogTest, NothingIsDrawnBeforeTheResult) {
    // Without seats the face stays as the window was (no background painted).
    const wintest::Image empty = Shot();
    Seat s0(0, 1, 0, 10, 0);
    dialog->SetResult(s0.record.get(), nullptr, nullptr, 0, -1);
    const wintest::Image drawn = Shot();
    int differing = 0;
    for (int y = 0; y < 100 && y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            differing += drawn.At(x, y) != empty.At(x, y);
    EXPECT_GT(differing, 100);
}

TEST_F(ResultDialogTest, ButtonsPostTheChoiceAndKeysCloseNothing) {
    Seat s0(0, 1, 0, 10, 0);
    dialog->SetResult(s0.record.get(), nullptr, nullptr, 0, -1);
    HWND goOn = ::GetDlgItem(dialog->GetSafeHwnd(), CReslutDlg::kContinueId);
    HWND lobby = ::GetDlgItem(dialog->GetSafeHwnd(), CReslutDlg::kLobbyId);
    ASSERT_TRUE(::IsWindowVisible(goOn));
    ASSERT_TRUE(::IsWindowVisible(lobby));

    // The buttons take the pictures of slots 320 and 324 and make their own
    // grey copies for the disabled look.
    EXPECT_EQ(dialog->ContinueButton().GetShownImage(), Images()->Image(320));
    EXPECT_EQ(dialog->LobbyButton().GetShownImage(), Images()->Image(324));
    EXPECT_TRUE(dialog->ContinueButton().OwnsDisabledImage());
    EXPECT_TRUE(dialog->LobbyButton().OwnsDisabledImage());

    // Enter and Escape, with the focus in the dialog, leave it open.
    ::SetFocus(goOn);
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        wintest::PostKey(goOn, key);
        Pump(150);
        EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd())) << key;
    }
    EXPECT_TRUE(g_choices.empty());

    ::SendMessageA(goOn, BM_CLICK, 0, 0);
    ::SendMessageA(lobby, BM_CLICK, 0, 0);
    wintest::WaitFor([] { return g_choices.size() >= 2; }, 3000, true);
    ASSERT_EQ(g_choices.size(), 2u);
    EXPECT_EQ(g_choices[0].first, 1u);
    EXPECT_EQ(g_choices[1].first, 0u);
    EXPECT_EQ(g_choices[0].second, 0);
}

// The table makes a new result dialog for every game: the second one is
// shaped and drawn as the first, also over a background without alpha
// (whose region is cut by its magenta).
TEST_F(ResultDialogTest, TheSecondGamesDialogIsShapedAsTheFirst) {
    CxImage* bg = Images()->Image(298);
    CxImage saved;
    saved.Copy(*bg);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "alpha" : "no alpha");
        if (!alpha) bg->AlphaDelete();
        std::vector<HRGN> regions;
        for (int game = 1; game <= 2; ++game) {
            TearDown();
            SetUp();
            Seat s0(0, 2, 0, 12.5, 2), s1(1, 1, 1, -25, 0), s2(2, 2, 1, 12.5, 0);
            dialog->SetResult(s0.record.get(), s1.record.get(), s2.record.get(), game, -1);
            HRGN region = ::CreateRectRgn(0, 0, 0, 0);
            ASSERT_NE(::GetWindowRgn(dialog->GetSafeHwnd(), region), ERROR);
            EXPECT_TRUE(::PtInRegion(region, static_cast<int>(bg->GetWidth()) / 2,
                                     static_cast<int>(bg->GetHeight()) / 2))
                << "game " << game;
            regions.push_back(region);
            if (game == 2 && alpha) {
                // The face shows: the winners' ink in the first row.
                const wintest::Image shot = Shot();
                EXPECT_TRUE(wintest::SavePng(shot, wintest::OutputDir("qtz") +
                                                       "result-dialog-second-game.png"));
                EXPECT_GT(CountInk(shot, RECT{174, 170, 190, 186}, kPink), 3);
            }
        }
        EXPECT_TRUE(::EqualRgn(regions[0], regions[1]));
        for (HRGN r : regions)
            ::DeleteObject(r);
    }
    bg->Copy(saved);
    EXPECT_TRUE(bg->AlphaIsValid());
}

// A name is shown whole: an "&" in it is a character like any other, and
// the text after it is not cut.
TEST_F(ResultDialogTest, ANameWithAnAmpersandIsShownWhole) {
    Seat s0(0, 2, 0, 12.5, 0), s1(1, 1, 1, -25, 0), s2(2, 2, 1, 12.5, 0);
    s0.record->SetText("玩家&MM");
    dialog->SetResult(s0.record.get(), s1.record.get(), s2.record.get(), 0, -1);
    const wintest::Image shot = Shot();
    EXPECT_TRUE(wintest::SavePng(shot, wintest::OutputDir("qtz") + "result-dialog-ampersand.png"));
    // The dialog's font, measured as the dialog measures.
    HDC screen = ::GetDC(nullptr);
    HFONT font = ::CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               DEFAULT_PITCH | FF_SWISS, "黑体");
    HGDIOBJ old = ::SelectObject(screen, font);
    SIZE without{}, whole{};
    ::GetTextExtentPoint32A(screen, "玩家MM", 6, &without);
    ::GetTextExtentPoint32A(screen, "玩家&MM", 7, &whole);
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, screen);
    ASSERT_GT(whole.cx, without.cx);
    // The last M's right part lies beyond the width the name has without
    // its "&": it is drawn there.
    EXPECT_GT(CountInk(shot, RECT{70 + without.cx, 170, 70 + whole.cx, 186}, kPink), 0);
}

TEST_F(ResultDialogTest, TheFaceIsCutByTheBackgroundsMagenta) {
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(dialog->GetSafeHwnd(), region), ERROR);
    RECT box;
    ::GetRgnBox(region, &box);
    CxImage* bg = Images()->Image(298);
    EXPECT_LE(box.right - box.left, static_cast<LONG>(bg->GetWidth()));
    // The picture's corner is magenta: outside the region.
    EXPECT_FALSE(::PtInRegion(region, 0, 0));
    EXPECT_TRUE(::PtInRegion(region, static_cast<int>(bg->GetWidth()) / 2,
                             static_cast<int>(bg->GetHeight()) / 2));
    ::DeleteObject(region);
}

} // namespace
