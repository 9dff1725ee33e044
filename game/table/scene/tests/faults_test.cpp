// Values from the server or from earlier rounds that the drawing must not
// trust.
#include "SceneFixture.h"

#include "GameMessages.h"

namespace {

using FaultsTest = SceneTest;

} // namespace

// Puts out-of-range, stale or missing values into the table and checks that the scene draws a
// bounded, sensible picture. Each test sets the fields directly or sends a server message, lets
// the scene prepare or step where needed, and then counts the slots of a full redraw. Here -1
// stands for no card, and the resting point must stay at -1, -1 so that no face appears in the
// middle of the deal.
TEST_F(FaultsTest, NoMingPaiCardGivesNoRestingPoint) {
    table.m_state = kStateDealing;
    table.m_mingPaiCard = -1;
    table.m_mingPaiSeat = -1;
    scene.PrepareDeal();
    EXPECT_EQ(scene.m_mingPaiPoint.x, -1);
    EXPECT_EQ(scene.m_mingPaiPoint.y, -1);
    table.m_dealStep = 120;
    scene.StepDeal();
    RecordingSurface s = Redraw();
    EXPECT_TRUE(s.SlotsIn(kSlotFaces, 60).empty()) << "no face while dealing backs";
}

TEST_F(FaultsTest, AnEarlierRoundsMingPaiCardIsGoneInTheNextRound) {
    table.m_state = kStateOtherPlay;
    auto* shown = new CShowCardMsg;
    shown->type = kMsgMingPai;
    shown->number = 14;
    shown->suit = 1;
    shown->index = 7;
    table.HandleServerMessage(shown);
    // Shows that the message was stored; otherwise the -1 checks below would pass without anything
    // having been cleared.
    ASSERT_EQ(table.m_mingPaiSeat, 7);
    // The round ends and the next one begins.
    table.m_state = kStateResult;
    // Goes through SetGameState because that call does the clearing; writing m_state alone, as
    // above, only places the table in a state.
    table.SetGameState(kStateSeated);
    EXPECT_EQ(table.m_mingPaiCard, -1);
    EXPECT_EQ(table.m_mingPaiSeat, -1);
    table.m_state = kStateDealing;
    scene.PrepareDeal();
    table.m_dealStep = 3 * 7;
    RecordingSurface s = Redraw();
    EXPECT_TRUE(s.Slots(kSlotFaces + CardIndex(14, 1)).empty());
}

TEST_F(FaultsTest, TheDealRowIsBoundedByTheDealList) {
    table.m_state = kStateDealing;
    for (int i = 0; i < 3; ++i)
        table.m_dealList.push_back(table.m_cards[i]);
    Me()->m_cardsLeft = 17; // more than the list holds
    RecordingSurface s = Redraw();
    std::vector<Drawn> row;
    // The height picks out the deal row, leaving out faces drawn elsewhere.
    for (const Drawn& d : s.SlotsIn(kSlotFaces, 60))
        if (d.y == kH - 176) row.push_back(d);
    ASSERT_EQ(row.size(), 3u);
    // Centred for the three cards listed, at 18 pixels each: (1024 - 54 - 253) / 2 = 358. The 17
    // cards claimed would shift it left.
    EXPECT_EQ(row[0].x, (kW - 54 - 253) / 2);
}

TEST_F(FaultsTest, UnknownSeatValuesDrawNothingOrTheFirstPicture) {
    table.m_state = kStateMyPlay;
    table.m_visible = 1;
    table.m_highestScore = 3;
    for (CPlayerSeat* seat : table.m_seats) {
        seat->m_sex = 71;
        seat->m_callScore = 9;
        seat->m_doubleMark = 6;
        seat->m_grabAnswer = 2;
    }
    RecordingSurface s = Redraw();
    EXPECT_EQ(s.Slots(kSlotPicture).size(), 3u);
    for (const Drawn& d : s.m_calls) {
        if (d.op != "slot") continue;
        EXPECT_LT(d.slot, 376);
        EXPECT_FALSE(d.slot >= 176 && d.slot <= 189) << "prompt " << d.slot;
        EXPECT_FALSE(d.slot >= 306 && d.slot <= 307) << "face " << d.slot;
    }
    // A known value still selects the second picture, so the fallback is not simply drawn for
    // everyone.
    Me()->m_sex = 1;
    EXPECT_EQ(Redraw().Slots(kSlotPicture + 1).size(), 1u);
}

TEST_F(FaultsTest, AHugeBombCountIsBounded) {
    table.m_state = kStateMyPlay;
    table.m_bombCount = 0x7FFFFFFF;
    Me()->m_grabAnswer = 1;
    RecordingSurface s = Redraw();
    // One picture is drawn per bomb, so without the limit the count would set the length of the
    // drawing loop.
    EXPECT_EQ(static_cast<int>(s.Slots(kSlotBomb).size()), kMostBombs);
    // The multiple is 2 x 2^14 = 32768.
    EXPECT_EQ(s.Slots(kSlotMultipleDigits).size(), 5u);
}

TEST_F(FaultsTest, IdleSeatsAskForNoRedraw) {
    table.m_state = kStateOtherPlay;
    for (CPlayerSeat* seat : table.m_seats)
        ASSERT_EQ(seat->m_waitStart, static_cast<uint32_t>(-1));
    for (int tick = 0; tick < 40; ++tick) {
        // Cleared on each tick, since a full redraw stays set until then and would blame later
        // ticks for an earlier one.
        scene.ClearDirtyList();
        clock.Advance(25);
        scene.StepAnimations();
        EXPECT_FALSE(scene.IsFullRedraw()) << tick;
    }
    EXPECT_EQ(Right()->m_waitLength, -1);
}
