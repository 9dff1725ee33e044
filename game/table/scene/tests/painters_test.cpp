// Where the painters put things, by the layout's own cases.
#include "SceneFixture.h"

namespace {

using PaintersTest = SceneTest;

} // namespace

// The row is centred as 559 wide, which is 16 steps of 18 plus 271. Selecting a card changes its y
// from kH - 176 to kH - 194 and leaves its x alone.
TEST_F(PaintersTest, SeventeenCardsStartAtTheLayoutsPlaceAndARaisedCardSits18Higher) {
    table.m_state = kStateMyPlay;
    Give(table.m_myHand, 17);
    CCard* raised = table.m_myHand->GetCard(3);
    raised->SetSelected(1);
    // The range ends at 60 to keep the backs, 61 and 62, out of the count.
    const std::vector<Drawn> cards = Redraw().SlotsIn(kSlotFaces, 60);
    ASSERT_EQ(cards.size(), 17u);
    EXPECT_EQ(cards[0].x, (kW - 559) / 2);
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].x, (kW - 559) / 2 + 18 * static_cast<int>(i));
        EXPECT_EQ(cards[i].y, i == 3 ? kH - 194 : kH - 176);
    }
    // The picture follows from the card's value and suit, so this also proves that the fourth face
    // drawn is the raised card.
    EXPECT_EQ(cards[3].slot, CardIndex(raised->GetValue(), raised->GetSuit()) + kSlotFaces);
}

// The right seat has the landlord's role in all four cases, yet its pile keeps back 61 while
// scores and grabs are still going on. Back 62 starts with kStateMyDouble, and the left seat's
// pile stays at 61 throughout.
TEST_F(PaintersTest, TheLandlordsPileTurnsToTheSecondBackFromState10) {
    Right()->m_cardsLeft = 20;
    Right()->m_role = 1;
    Left()->m_cardsLeft = 17;
    const struct {
        int state, rightSlot;
    } cases[] = {
        {kStateMyScore, 61}, {kStateOtherGrab, 61}, {kStateMyDouble, 62}, {kStateMyPlay, 62}};
    for (const auto& c : cases) {
        table.m_state = c.state;
        RecordingSurface s = Redraw();
        // The right pile is drawn before the left one, and the indexes below depend on that order.
        const std::vector<Drawn> piles = s.SlotsIn(kSlotBack, kSlotBack2);
        ASSERT_EQ(piles.size(), 2u) << c.state;
        EXPECT_EQ(piles[0].slot, c.rightSlot) << c.state;
        EXPECT_EQ(piles[0].x, kW - 291);
        EXPECT_EQ(piles[0].y, (kH - 96) / 2);
        EXPECT_EQ(piles[1].slot, 61) << "the left seat is a farmer";
        EXPECT_EQ(piles[1].x, 20);
    }
}

// On the right the icon stays put and the digits grow leftwards from it. On the left the icon
// moves with the number of digits: for 9 the icon is at 50 and the digit at 40, for 10 the icon is
// at 40 and the digits at 30 and 20.
TEST_F(PaintersTest, CardsLeftDigits) {
    table.m_state = kStateMyPlay;
    const int d = 10; // the digit strip is 100 wide
    const int iconRight = kW - 20 - 220;
    const struct {
        int count;
        std::vector<int> rightDigitsX, leftDigitsX;
        int leftIcon;
    } cases[] = {
        {9, {iconRight - d}, {20 + d + 20 - d}, 20 + d + 20},
        {10, {iconRight - d, iconRight - 2 * d}, {2 * d + 20 - d, 2 * d + 20 - 2 * d}, 2 * d + 20},
    };
    for (const auto& c : cases) {
        Right()->m_cardsLeft = Left()->m_cardsLeft = c.count;
        RecordingSurface s = Redraw();
        const std::vector<Drawn> icons = s.Slots(kSlotCardsLeftIcon);
        ASSERT_EQ(icons.size(), 2u);
        EXPECT_EQ(icons[0].x, iconRight);
        EXPECT_EQ(icons[1].x, c.leftIcon) << c.count;
        std::vector<Drawn> digits = s.Slots(kSlotCardsLeftDigits);
        ASSERT_EQ(digits.size(), c.rightDigitsX.size() * 2) << c.count;
        // Each seat has n digits, the right seat's first, so digits[n + i] is the left seat's
        // digit of the same rank.
        const size_t n = c.rightDigitsX.size();
        for (size_t i = 0; i < n; ++i) {
            // Each digit lands at its place, clipped to one column.
            EXPECT_EQ(digits[i].clip.left, c.rightDigitsX[i]);
            EXPECT_EQ(digits[i].clip.right - digits[i].clip.left, d);
            EXPECT_EQ(digits[n + i].clip.left, c.leftDigitsX[i]);
        }
        // Units first: 9 -> column 9; 10 -> column 0, then column 1.
        EXPECT_EQ(digits[0].clip.left - digits[0].x, (c.count % 10) * d);
        if (n == 2) {
            EXPECT_EQ(digits[1].clip.left - digits[1].x, 1 * d);
        }
    }
}

// At the result both rows shift 76 towards the middle: the right one from kW - 412 to kW - 488,
// the left one from 111 to 187. The step of 15 between cards stays the same.
TEST_F(PaintersTest, PlayedRowsMoveInwardAtTheResult) {
    for (CPlayerSeat* seat : {Right(), Left()}) {
        seat->m_lastPlay = new CCardSet;
        Give(seat->m_lastPlay, 3, 9);
    }
    const struct {
        int state, rightX, leftX;
    } cases[] = {{kStateMyPlay, kW - 45 - 367, 111}, {kStateResult, kW - 45 - 443, 187}};
    for (const auto& c : cases) {
        table.m_state = c.state;
        const std::vector<Drawn> cards = Redraw().SlotsIn(kSlotFaces, 60);
        // Faces on other rows are dropped, leaving the right seat's three cards followed by the
        // left seat's three.
        std::vector<int> xs;
        for (const Drawn& d : cards)
            if (d.y == (kH - 96) / 2) xs.push_back(d.x);
        EXPECT_EQ(xs, (std::vector<int>{c.rightX, c.rightX + 15, c.rightX + 30, c.leftX,
                                        c.leftX + 15, c.leftX + 30}))
            << c.state;
    }
}

// An empty set means a pass, while a null m_lastPlay means the seat has not played. The right seat
// has the first and the left seat the second, so exactly one prompt is expected.
TEST_F(PaintersTest, APassShowsThePassPromptAndNoLastPlayShowsNothing) {
    table.m_state = kStateOtherPlay;
    Right()->m_lastPlay = new CCardSet;
    RecordingSurface s = Redraw();
    const std::vector<Drawn> pass = s.Slots(kSlotPromptPass);
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(pass[0].x, kW - 367);
    EXPECT_EQ(pass[0].y, (kH - 30) / 2);
    EXPECT_TRUE(s.SlotsIn(kSlotFaces, 60).empty());
}

TEST_F(PaintersTest, BadgeHalvesBlinkAndEndAfter200Ticks) {
    table.m_state = kStateOtherPlay;
    Left()->m_cardsLeft = 1;
    Left()->m_lowCardsWarning = 1;
    Left()->m_warningFrame = 0;
    const int y = kH / 2 - 70 - 30 - 42;
    std::vector<int> placed;
    for (int tick = 0; tick < 12; ++tick) {
        // The redraw comes before the step, so placed[0] is the picture at frame 0. The clip stays
        // at 91 to 111 while the picture behind it moves, which is how one picture serves for both
        // halves.
        const std::vector<Drawn> badge = Redraw().Slots(kSlotBadge1);
        ASSERT_EQ(badge.size(), 1u) << tick;
        EXPECT_EQ(badge[0].y, y);
        EXPECT_EQ(badge[0].clip.left, 91);
        EXPECT_EQ(badge[0].clip.right, 91 + 20);
        placed.push_back(badge[0].x);
        scene.StepAnimations();
    }
    // Left half (placed at x) while the toggle is 1, right half (at x - w/2)
    // while it is 0; the toggle flips on frames 0, 5, 10.
    EXPECT_EQ(placed, (std::vector<int>{91, 91, 91, 91, 91, 71, 71, 71, 71, 71, 91, 91}));
    // Two cards: the second badge in the same place.
    Left()->m_cardsLeft = 2;
    EXPECT_EQ(Redraw().Slots(kSlotBadge2).size(), 1u);
    // Goes on from the 12 steps already taken and includes kWarningTicks itself, so kWarningTicks
    // + 1 steps have run when the flag is checked.
    for (int tick = 12; tick <= kWarningTicks; ++tick)
        scene.StepAnimations();
    EXPECT_EQ(Left()->m_lowCardsWarning, 0);
    EXPECT_TRUE(Redraw().SlotsIn(kSlotBadge1, kSlotBadge2).empty());
}

// The digits are the whole seconds, rounded down: 5599 shows 5 and 799 shows 0. The cases agree
// with a background that changes every 200 of the remaining time: 15000 / 200 is 75, odd, placed
// at 300, and 15200 / 200 is 76, even, placed at 250.
TEST_F(PaintersTest, ClockDigitsAndFrames) {
    table.m_state = kStateMyPlay;
    table.m_clockRunning = 1;
    table.m_clockPos = {300, 400};
    // With the clock at 300, 400 this gives 318 and 425. Two digits stand at 318 and 329, and a
    // single one is moved 5 to the right, to 323.
    const int gx = 300 + 100 / 4 - 7, gy = 400 + 25;
    const struct {
        int remaining;
        int placedX;
        std::vector<int> digitX;
        std::vector<int> columns;
    } cases[] = {
        {5000, 300, {gx + 5}, {5}},          {5599, 300, {gx + 5}, {5}},
        {15000, 300, {gx, gx + 11}, {1, 5}}, {15200, 250, {gx, gx + 11}, {1, 5}},
        {799, 300, {gx + 5}, {0}},           {800, 250, {gx + 5}, {0}},
    };
    for (const auto& c : cases) {
        table.m_clockRemaining = c.remaining;
        RecordingSurface s = Redraw();
        const std::vector<Drawn> bg = s.Slots(kSlotClockBg);
        ASSERT_EQ(bg.size(), 1u);
        EXPECT_EQ(bg[0].x, c.placedX) << c.remaining;
        // The visible window is the same 50 wide in both frames; placing the picture 50 further
        // left brings its second half into it.
        EXPECT_EQ(bg[0].clip.left, 300);
        EXPECT_EQ(bg[0].clip.right, 350);
        const std::vector<Drawn> digits = s.Slots(kSlotClockDigits);
        ASSERT_EQ(digits.size(), c.digitX.size()) << c.remaining;
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(digits[i].clip.left, c.digitX[i]) << c.remaining;
            EXPECT_EQ(digits[i].y, gy);
            // The digit strip has columns 11 wide, so a 5 is drawn with the strip 55 to the left
            // of its clip.
            EXPECT_EQ(digits[i].clip.left - digits[i].x, c.columns[i] * 11) << c.remaining;
        }
    }
}

TEST_F(PaintersTest, StatusPanelPingStakeAndMultiple) {
    table.m_state = kStateMyPlay;
    table.m_roundTrip = 80;
    table.m_stake = "0.5";
    table.m_highestScore = 3;
    table.m_bombCount = 2;
    Me()->m_grabAnswer = 1;
    Me()->m_doubleMark = 2;
    RecordingSurface s = Redraw();
    // Exactly one of the signal pictures may show, and the next check says which: 201 for a round
    // trip of 80.
    EXPECT_EQ(s.SlotsIn(200, 205).size(), 1u);
    EXPECT_EQ(s.Slots(201).size(), 1u);
    // The stake times the highest score, 0.5 * 3.
    EXPECT_TRUE(s.HasText("1.50"));
    EXPECT_TRUE(s.HasText("网络质量 : 80"));
    // The multiple 16: digits 1 and 6, the last at the icon's right.
    const std::vector<Drawn> digits = s.Slots(kSlotMultipleDigits);
    // Here the leading digit is drawn first, unlike the cards-left count, which starts with the
    // units.
    ASSERT_EQ(digits.size(), 2u);
    const int xi = (kW - 200) / 2 - 30;
    EXPECT_EQ(digits[1].clip.left, xi + 30 + 15);
    EXPECT_EQ(digits[0].clip.left, xi + 30);
    EXPECT_EQ(digits[0].clip.left - digits[0].x, 15);
    EXPECT_EQ(digits[1].clip.left - digits[1].x, 6 * 15);

    // A negative round trip gets the last picture, 205. The score is still 3, so a stake of 2
    // gives 6, expected without decimals.
    table.m_roundTrip = -1;
    table.m_stake = "2";
    RecordingSurface worst = Redraw();
    EXPECT_EQ(worst.Slots(205).size(), 1u);
    EXPECT_TRUE(worst.HasText("6"));
}

// The value is a choice and not a plain on or off switch: -1 hides names, pictures and locations,
// 2 shows names with pictures, 3 shows the locations alone and 1 shows all of them.
TEST_F(PaintersTest, VisibleChoosesNamesPicturesAndLocationLines) {
    table.m_state = kStateSeated;
    for (CPlayerSeat* seat : table.m_seats) {
        seat->m_ipLocation = "Place";
        seat->m_ipDetail = "Net";
    }
    const struct {
        int visible;
        int pictures;
        bool names, lines;
    } cases[] = {
        {-1, 0, false, false}, {2, 3, true, false}, {3, 0, false, true}, {1, 3, true, true}};
    for (const auto& c : cases) {
        table.m_visible = c.visible;
        RecordingSurface s = Redraw();
        EXPECT_EQ(static_cast<int>(s.SlotsIn(kSlotPicture, kSlotPicture + 1).size()), c.pictures)
            << c.visible;
        // My name shows in the info box as well, whatever visible says.
        int mine = 0;
        // Counted and not just looked up, because the info box makes one match even when names are
        // hidden; the name at my seat would be the second.
        for (const Drawn& d : s.Texts())
            mine += d.text == "name1001";
        EXPECT_EQ(mine, c.names ? 2 : 1) << c.visible;
        EXPECT_EQ(s.HasText("name1002"), c.names) << c.visible;
        EXPECT_EQ(s.HasText("Place/Net"), c.lines) << c.visible;
        EXPECT_EQ(s.HasText("Place Net"), c.lines) << c.visible;
    }
}

TEST_F(PaintersTest, TheRightSeatsRoleIconIsThePartnersBetweenFarmers) {
    table.m_state = kStateMyPlay;
    table.m_visible = 1;
    const struct {
        int myRole, rightRole, leftRole;
        int rightIcon;
    } cases[] = {
        {0, 0, 1, kSlotPartnerIcon}, {1, 0, 0, kSlotFarmerIcon}, {0, 1, 0, kSlotLandlordIcon}};
    for (const auto& c : cases) {
        Me()->m_role = c.myRole;
        Right()->m_role = c.rightRole;
        Left()->m_role = c.leftRole;
        RecordingSurface s = Redraw();
        bool found = false;
        // Other seats' icons fall in the same range, so the x position is what ties a match to the
        // right seat.
        for (const Drawn& d : s.SlotsIn(kSlotPartnerIcon, kSlotLandlordIcon))
            found |= d.slot == c.rightIcon && d.x == kW - 60 - 220;
        EXPECT_TRUE(found) << c.myRole << c.rightRole;
    }
}
