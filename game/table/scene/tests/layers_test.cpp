// The layers a full redraw draws for each table state, told apart by the
// pictures the painters use and where they put them.
#include "SceneFixture.h"

#include <sstream>

namespace {

// Busy fills the same data for the state asked for, so a layer that is absent from the redraw is
// absent because of the state. Sequence then turns the recorded calls into layer names through
// LayerOf, in drawing order.
class LayersTest : public SceneTest {
protected:
    // Every layer has something to draw in every state.
    void Busy(int state) {
        table.m_state = state;
        table.m_visible = 1;
        for (CPlayerSeat* seat : table.m_seats) {
            seat->m_ready = 1;
            seat->m_callScore = 1;
            seat->m_doubleMark = 2;
            seat->m_grabAnswer = 1;
            seat->m_cardsLeft = 12;
            // A set left from an earlier call is reused and emptied, so Busy can run again on the
            // same table. The left seat's set stays empty, which counts as a pass and not as no
            // play at all.
            if (!seat->m_lastPlay) seat->m_lastPlay = new CCardSet;
            seat->m_lastPlay->Clear();
        }
        table.m_highestScore = 3;
        table.m_myHand->Clear();
        Right()->m_hand->Clear();
        Left()->m_hand->Clear();
        table.m_dealList.clear();
        Give(table.m_myHand, 12, 5);
        Give(Right()->m_hand, 3, 10);
        Give(Left()->m_hand, 3, 13);
        Give(Me()->m_lastPlay, 2, 3);
        Give(Right()->m_lastPlay, 2, 3);
        table.m_bottomPlaces = 3;
        table.m_bombCount = 1;
        table.m_clockRunning = 1;
        table.m_clockRemaining = 12000;
        table.m_clockPos = {400, 300};
        scene.m_match = 0;
        // While dealing, the cards come from m_dealList and my hand is emptied again. Five cards
        // are queued, and my count is set to 5 to agree with them.
        if (state == kStateDealing) {
            table.m_myHand->Clear();
            for (int i = 0; i < 5; ++i)
                table.m_dealList.push_back(table.m_cards[i]);
            Me()->m_cardsLeft = 5;
            table.m_dealStep = 30;
        }
    }

    // The layer that drew a call.
    std::string LayerOf(const Drawn& d) {
        if (d.op == "background" || d.op == "notice" || d.op == "dim") return d.op;
        // Texts and other operations get an empty name, which Sequence skips, so they neither add
        // a layer nor split one.
        if (d.op != "slot") return "";
        const int s = d.slot;
        const TablePoint deck{(kW - 271) / 2, (kH - 96) / 2 - 48};
        if (s == 180) return "ready";
        if (s >= 176 && s <= 179) return "score";
        if (s >= 182 && s <= 185) return "double";
        if (s == 188 || s == 189) return "grab";
        if (s == 181 || s == 319) return "played";
        if (s == 349 || s == 350) return "cardsleft";
        if (s == 328 || s == 329) return "hands";
        if (s >= 66 && s <= 175) return "shown";
        // Card faces and backs are shared by several layers, so here the picture alone does not
        // decide and the position is checked as well.
        if (s >= 7 && s <= 62) {
            if (d.y == 25) return "bottom";
            if (d.x == deck.x && d.y == deck.y) return "deal";
            // My own row, or a card raised 18 above it. The same place belongs to the open hands
            // once the state is kStateResult.
            if (d.y == kH - 176 || d.y == kH - 194)
                return table.m_state == kStateResult ? "shown" : "hands";
            // These rows hold both piles and played cards: 61 and 62 are backs and count as hands,
            // while a face counts as played.
            if (d.y == kH - 292 || d.y == (kH - 96) / 2) return s >= 61 ? "hands" : "played";
            return "hands";
        }
        if (s == 311 || s == 312) return "clock";
        if (s >= 314 && s <= 318) return "films";
        if ((s >= 200 && s <= 207) || s == 348 || s == 351) return "status";
        // Whatever no test above has claimed counts as players, so a new picture of another layer
        // needs its own line before this one.
        return "players";
    }

    // Joins runs of one layer into a single word. Calls named hands, hands, score, hands give
    // "hands score hands", so a layer that is drawn again later shows up twice and fails the
    // comparison.
    std::string Sequence(const RecordingSurface& s) {
        std::ostringstream out;
        std::string last;
        for (const Drawn& d : s.m_calls) {
            const std::string layer = LayerOf(d);
            if (layer.empty() || layer == last) continue;
            out << (last.empty() ? "" : " ") << layer;
            last = layer;
        }
        return out.str();
    }
};

} // namespace

TEST_F(LayersTest, EachStateDrawsItsLayersInOrder) {
    const std::string common = "players status";
    const std::string tail = " clock films";
    const struct {
        int state;
        std::string layers;
    } cases[] = {
        {0, "background notice " + common + tail},
        {1, "background notice ready " + common + tail},
        {2, "background notice ready " + common + tail},
        {3, "background notice " + common + tail},
        {4, "background notice hands deal bottom " + common + tail},
        {5, "background notice hands cardsleft score bottom " + common + tail},
        {7, "background notice hands cardsleft score bottom " + common + tail},
        {8, "background notice hands cardsleft grab bottom " + common + tail},
        {10, "background notice hands cardsleft double grab bottom " + common + tail},
        {12, "background notice hands cardsleft double grab played bottom " + common + tail},
        {14, "background notice hands cardsleft double grab played bottom " + common + tail},
        {15, "background notice shown cardsleft double grab played bottom " + common +
                 " dim clock films"},
        {16, "background notice " + common + " dim clock films"},
    };
    // One table serves all the cases, so plays, hands and the deal list are emptied before Busy
    // fills them for the next state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        for (CPlayerSeat* seat : table.m_seats)
            seat->DeleteLastPlay();
        table.m_myHand->Clear();
        Right()->m_hand->Clear();
        Left()->m_hand->Clear();
        table.m_dealList.clear();
        Busy(c.state);
        EXPECT_EQ(Sequence(Redraw()), c.layers);
    }
}

TEST_F(LayersTest, ReadyPromptsOnlyInVipOrOutsideMatches) {
    Busy(kStateSeated);
    // Set after Busy, which puts m_match back to 0.
    scene.m_match = 1;
    scene.m_vip = 0;
    EXPECT_TRUE(Redraw().Slots(kSlotPromptReady).empty());
    scene.m_vip = 1;
    EXPECT_EQ(Redraw().Slots(kSlotPromptReady).size(), 3u);
}

TEST_F(LayersTest, OthersReadyPromptsWaitForMine) {
    Busy(kStateSeated);
    Me()->m_ready = 0;
    EXPECT_TRUE(Redraw().Slots(kSlotPromptReady).empty());
    Me()->m_ready = 1;
    Right()->m_ready = 0;
    const std::vector<Drawn> shown = Redraw().Slots(kSlotPromptReady);
    ASSERT_EQ(shown.size(), 2u);
    // Mine, then the left seat's beside the turned back (96 wide).
    EXPECT_EQ(shown[0].x, (kW - 60 - 200) / 2);
    EXPECT_EQ(shown[0].y, kH - 30 - 194);
    EXPECT_EQ(shown[1].x, 96 + 36);
}

TEST_F(LayersTest, TheResultWaitsForTheFilmsAndOpensOnce) {
    Busy(kStateResult);
    // Stopped here so that the running clock checked further down can be put down to the opening
    // of the result.
    table.m_clockRunning = 0;
    table.m_resultFlag = 1;
    table.m_effectQueue.push_back(kFilmSpring);
    int opened = 0;
    scene.m_showResult = [&] { ++opened; };
    RecordingSurface during = Redraw();
    EXPECT_EQ(during.Count("dim"), 0);
    EXPECT_EQ(opened, 0);
    // An empty queue stands for films that have ended. The next redraw darkens the scene, opens
    // the result and takes m_resultFlag back to 0, which keeps later redraws from opening it
    // again.
    table.m_effectQueue.clear();
    RecordingSurface after = Redraw();
    EXPECT_EQ(after.Count("dim"), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(table.m_resultFlag, 0);
    EXPECT_NE(table.m_resultShownTime, 0u);
    EXPECT_EQ(table.m_turnPlayer, table.m_myId);
    EXPECT_EQ(table.m_clockRunning, 1);
    EXPECT_TRUE(view.Shown(kBtnAutoPlay));
    EXPECT_FALSE(view.Enabled(kBtnAutoPlay));
    EXPECT_FALSE(view.Shown(kBtnCancelAutoPlay));
    // Later compositions still darken the scene but open nothing more.
    EXPECT_EQ(Redraw().Count("dim"), 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(LayersTest, AnOfflineTableIsDimmed) {
    Busy(kStateOffline);
    RecordingSurface s = Redraw();
    ASSERT_EQ(s.Count("dim"), 1);
    // The same table back in play loses the darkening, so it follows the current state and does
    // not stick.
    Busy(kStateMyPlay);
    EXPECT_EQ(Redraw().Count("dim"), 0);
}
