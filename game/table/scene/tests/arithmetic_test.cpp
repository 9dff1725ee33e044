// The drawing arithmetic as tables of cases.
#include "TableArithmetic.h"

#include <gtest/gtest.h>

#include <climits>

// Checks the number work behind the drawing by calling each function with plain values, with no
// table, scene or clock. Most tests walk a list of inputs with their expected results, chosen at
// the edges where the answer changes and beyond the valid range. A failed EXPECT reports its input
// and lets the remaining cases run. Here the levels change at 80, 150, 300, 600 and 800, with both
// sides of each limit tried, and a negative time gives the same slot as the slowest one.
TEST(TableArithmetic, PingLevels) {
    const struct {
        int roundTrip, slot;
    } cases[] = {{-1, 205},  {INT_MIN, 205}, {0, 200},   {79, 200},     {80, 201},
                 {149, 201}, {150, 202},     {299, 202}, {300, 203},    {599, 203},
                 {600, 204}, {799, 204},     {800, 205}, {INT_MAX, 205}};
    for (const auto& c : cases)
        EXPECT_EQ(PingSlot(c.roundTrip), c.slot) << c.roundTrip;
}

// A whole product shows no decimals and a fractional one shows two: 0.5 x 3 gives 1.50, while 2 x
// 3 gives 6. With a score of 0 the stake itself appears, cut to its whole part, so 1.25 gives 1.
// Text that is no number counts as 0, and the last case exceeds 32 bits.
TEST(TableArithmetic, StakeText) {
    const struct {
        const char* stake;
        int score;
        const char* shown;
    } cases[] = {{"0.5", 3, "1.50"}, {"2", 3, "6"},       {"2", 0, "2"},
                 {"1.25", 0, "1"},   {"1.25", 2, "2.50"}, {"abc", 2, "0"},
                 {"-1", 3, "-3"},    {"0.5", -1, "0"},    {"1e12", 3, "3000000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(StakeText(c.stake, c.score), c.shown) << c.stake << " x " << c.score;
}

// Each grab answer of 1 doubles, a double mark of 2 or 4 doubles once more, and so does each bomb.
// One grab, mark 2 and two bombs give 2 x 2 x 4 = 16. The mark is a code and no factor: three
// grabs with mark 4 give 8 x 2 = 16. A negative bomb count adds nothing.
TEST(TableArithmetic, Multiple) {
    const struct {
        int grabs[3];
        int myDouble, bombs, multiple;
    } cases[] = {
        {{-1, -1, -1}, 0, 0, 1},
        {{1, 0, -1}, 2, 2, 16},
        {{1, 1, 1}, 4, 0, 16},
        {{0, 0, 0}, 1, 0, 1},
        {{0, 0, 0}, 3, 1, 2},
        {{-1, -1, -1}, 0, -5, 1},
        // The server's bomb count is bounded by the deck's 14 bombs.
        {{1, 1, 1}, 2, 1000000, 16 << 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameMultiple(c.grabs, c.myDouble, c.bombs), c.multiple) << c.bombs;
}

TEST(TableArithmetic, DigitsAndCells) {
    // Zero still yields one digit, so a count of 0 has something to draw.
    EXPECT_EQ(Digits(0), (std::vector<int>{0}));
    EXPECT_EQ(Digits(16), (std::vector<int>{1, 6}));
    EXPECT_EQ(Digits(1024), (std::vector<int>{1, 0, 2, 4}));
    // The last digit at lastX, each earlier one a width further left.
    EXPECT_EQ(DigitCells(2, 100, 15), (std::vector<int>{85, 100}));
    EXPECT_EQ(DigitCells(1, 100, 15), (std::vector<int>{100}));
    // Columns of a ten-digit strip 115 wide.
    EXPECT_EQ(DigitColumnLeft(115, 0), 0);
    // The width is multiplied before the division by ten: column 9 starts at 115 x 9 / 10 = 103,
    // whereas dividing first would give 99 and drift off the digits.
    EXPECT_EQ(DigitColumnRight(115, 0), 11);
    EXPECT_EQ(DigitColumnLeft(115, 9), 103);
    EXPECT_EQ(DigitColumnRight(115, 9), 115);
}

// One value is put through four lookups, where -1 means that no prompt is drawn. The picture
// lookup has no such answer and falls back to 304 for everything but 1. The prompt slots do not
// follow the order of the values, so they cannot be computed by adding an offset.
TEST(TableArithmetic, PictureAndPromptSlots) {
    const struct {
        int value, picture, score, doubleMark, grab;
    } cases[] = {
        {-1, 304, -1, -1, -1},  {0, 304, 179, -1, 189}, {1, 305, 176, 183, 188},
        {2, 304, 177, 182, -1}, {3, 304, 178, 185, -1}, {4, 304, -1, 184, -1},
        {5, 304, -1, -1, -1},   {71, 304, -1, -1, -1},  {INT_MIN, 304, -1, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureSlot(c.value), c.picture) << c.value;
        EXPECT_EQ(ScorePromptSlot(c.value), c.score) << c.value;
        EXPECT_EQ(DoublePromptSlot(c.value), c.doubleMark) << c.value;
        EXPECT_EQ(GrabPromptSlot(c.value), c.grab) << c.value;
    }
}

TEST(TableArithmetic, ClockFramesAndDigits) {
    // The two frames alternate every 800 ms of remaining time, and a time below zero shows frame
    // 0.
    const struct {
        int remaining, frame;
    } frames[] = {{0, 0}, {799, 0}, {800, 1}, {1599, 1}, {1600, 0}, {-1, 0}};
    for (const auto& c : frames)
        EXPECT_EQ(ClockFrame(c.remaining), c.frame) << c.remaining;
    // A single digit sits at 105, between the places 100 and 111 that a pair takes.
    EXPECT_EQ(ClockDigitX(5, 100), (std::vector<int>{105}));
    EXPECT_EQ(ClockDigitX(9, 100), (std::vector<int>{105}));
    EXPECT_EQ(ClockDigitX(15, 100), (std::vector<int>{100, 111}));
}

TEST(TableArithmetic, FilmIntervals) {
    // Frame now shown -> ms before the next one.
    const int straight[] = {200, 100, 100, 100, 100, 500, 200, 100};
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(StraightInterval(f), straight[f]) << f;
    // Shifted by one, because the film starts at frame -1, before anything is shown: bomb[0] is
    // the wait ahead of frame 0.
    const int bomb[] = {100, 100, 100, 200, 200, 200, 200, 200};
    for (int f = -1; f < 7; ++f)
        EXPECT_EQ(BombInterval(f), bomb[f + 1]) << f;
    EXPECT_EQ(SpringInterval(0), 200);
    EXPECT_EQ(SpringInterval(2), 500);
    EXPECT_EQ(SpringInterval(7), 100);
    EXPECT_EQ(AntiSpringInterval(0), 500);
    EXPECT_EQ(AntiSpringInterval(3), 400);
    EXPECT_EQ(FilmFrames(2), 6);
    // The spring counts seven frames, 0 to 6, yet its last frame is 7, so the film holds one step
    // past the strip before it ends.
    EXPECT_EQ(FilmFrames(kFilmSpring), 7);
    EXPECT_EQ(FilmLastFrame(kFilmSpring), 7);
    EXPECT_EQ(FilmLastFrame(kFilmAntiSpring), 6);
}

// The cards in flight run from first up to, but not including, end. First is (step - 6) / 3 and
// not below 0, and end is two further but at most 54: step 159 gives 51 and 53, step 165 leaves
// card 53 alone, and step 168 gives an empty range.
TEST(TableArithmetic, DealSteps) {
    const struct {
        int step, first, end;
    } cases[] = {{0, 0, 2},     {6, 0, 2},     {7, 0, 2},    {9, 1, 3},
                 {159, 51, 53}, {165, 53, 54}, {168, 54, 54}};
    for (const auto& c : cases) {
        EXPECT_EQ(DealFirst(c.step), c.first) << c.step;
        EXPECT_EQ(DealEnd(DealFirst(c.step)), c.end) << c.step;
    }
    // Sixths of the distance by integer division, either way.
    EXPECT_EQ(DealCoordinate(376, 20, 1), 376 - 59);
    // The distance 356 gives sixths of 59, so six of them stop at 22, two pixels short of the
    // target. DealPassed therefore still says no at 22, and its answer depends on the direction of
    // travel.
    EXPECT_EQ(DealCoordinate(376, 20, 6), 376 - 354);
    EXPECT_EQ(DealCoordinate(273, 562, 3), 273 + 3 * 48);
    EXPECT_FALSE(DealPassed(376, 20, 22));
    EXPECT_TRUE(DealPassed(376, 20, 19));
    EXPECT_TRUE(DealPassed(273, 562, 563));
}

TEST(TableArithmetic, BadgeBlink) {
    // The toggle flips whenever the warning frame is a multiple of 5.
    int toggle = 0;
    std::vector<int> halves;
    // The result is fed back in, as the function keeps no state: frames 0, 5 and 10 flip it,
    // giving halves of five frames.
    for (int frame = 0; frame < 11; ++frame)
        halves.push_back(toggle = BadgeToggle(toggle, frame));
    EXPECT_EQ(halves, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}));
}

// The comparison covers the order of the layers as well as their presence. A state without layers,
// known or not, gives an empty list.
TEST(TableArithmetic, LayersByState) {
    using L = std::vector<TableLayer>;
    EXPECT_EQ(LayersForState(0), L{});
    EXPECT_EQ(LayersForState(1), L{kLayerReady});
    EXPECT_EQ(LayersForState(3), L{});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(LayersForState(4), (L{kLayerHands, kLayerDeal, kLayerBottom}));
    EXPECT_EQ(LayersForState(6), (L{kLayerHands, kLayerCardsLeft, kLayerScore, kLayerBottom}));
    EXPECT_EQ(LayersForState(9), (L{kLayerHands, kLayerCardsLeft, kLayerGrab, kLayerBottom}));
    EXPECT_EQ(LayersForState(11),
              (L{kLayerHands, kLayerCardsLeft, kLayerDouble, kLayerGrab, kLayerBottom}));
    EXPECT_EQ(LayersForState(13), (L{kLayerHands, kLayerCardsLeft, kLayerDouble, kLayerGrab,
                                     kLayerPlayed, kLayerBottom}));
    // The shown hands take the place of the ordinary ones, so a state never lists both.
    EXPECT_EQ(LayersForState(15), (L{kLayerShownHands, kLayerCardsLeft, kLayerDouble, kLayerGrab,
                                     kLayerPlayed, kLayerBottom}));
    EXPECT_EQ(LayersForState(16), L{});
    EXPECT_EQ(LayersForState(99), L{});
}

// The cover of overlapping rectangles: every covered pixel lies in exactly
// one cover rectangle, and no other pixel in any.
TEST(TableArithmetic, DisjointCoverTakesEachPixelOnce) {
    using Rects = std::vector<TableRect>;
    const struct {
        const char* what;
        Rects rects;
        // Pins how far pieces are merged. The three cards give bands at y 0 to 10, 10 to 30 and 30
        // to 40, each one unbroken run, hence 3. Two touching squares join into one, and
        // rectangles without area vanish.
        size_t coverCount;
    } cases[] = {
        {"none", {}, 0},
        {"one", {{2, 3, 10, 8}}, 1},
        {"equal twice", {{2, 3, 10, 8}, {2, 3, 10, 8}}, 1},
        {"inside", {{0, 0, 20, 20}, {5, 5, 10, 10}}, 1},
        {"cards 18 apart", {{0, 10, 71, 40}, {18, 10, 89, 40}, {36, 0, 107, 30}}, 3},
        {"crossing", {{0, 5, 30, 10}, {10, 0, 20, 30}}, 3},
        {"apart", {{0, 0, 5, 5}, {10, 10, 15, 15}}, 2},
        {"touching", {{0, 0, 5, 5}, {5, 0, 10, 5}}, 1},
        {"empty ones", {{4, 4, 4, 9}, {3, 3, 9, 3}, {1, 1, 2, 2}}, 1},
    };
    // Must exceed the largest coordinate in the cases, 107, or pixels beyond it would go
    // unchecked.
    const int kSide = 120;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rects cover = DisjointCover(c.rects);
        EXPECT_EQ(cover.size(), c.coverCount);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                bool covered = false;
                for (const TableRect& r : c.rects)
                    covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                int times = 0;
                for (const TableRect& r : cover)
                    times += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                // Right and bottom edges are excluded on both sides of the comparison, so
                // rectangles that touch share no pixel. ASSERT ends the test at the first wrong
                // pixel instead of reporting thousands.
                ASSERT_EQ(times, covered ? 1 : 0) << x << "," << y;
            }
    }
}
