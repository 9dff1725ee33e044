// Hand selection: hit tests, sweeps and the quick-pick buttons.
#include "TableFixture.h"

namespace {

class Hand : public TableTest {
protected:
    void SetUp() override {
        SeatThree();
        // Five cards: x0 = (1024 - 90 - 253) / 2 = 340; lowered top 562.
        GiveMe({{3, 0}, {5, 0}, {7, 0}, {9, 0}, {11, 0}});
    }
    int Raised() {
        int n = 0;
        for (int i = 0; i < m_table.m_myHand->GetCardCount(); ++i)
            n += m_table.CardAt(i)->IsSelected();
        return n;
    }
};

TEST_F(Hand, HitTestTable) {
    m_table.CardAt(2)->SetSelected(1); // raised to top 544
    struct Case {
        int x, y, index;
    } cases[] = {
        {340, 562, 0},  {357, 600, 0},  {358, 600, 1}, {411, 600, 3},  {412, 600, 4}, {482, 657, 4},
        {483, 600, -1}, {339, 600, -1}, {380, 545, 2}, {380, 561, 2},  {376, 657, 1}, {376, 639, 2},
        {376, 640, 1},  {340, 658, -1}, {394, 544, 2}, {447, 544, -1}, {394, 562, 3},
    };
    for (const Case& c : cases) {
        TableRect r;
        EXPECT_EQ(c.index, m_table.HitTestCard({c.x, c.y}, &r)) << c.x << "," << c.y;
    }
    EXPECT_EQ(nullptr, m_table.CardAt(-1));
    EXPECT_EQ(nullptr, m_table.CardAt(5));
}

TEST_F(Hand, OneSweepTogglesEachCardOnce) {
    m_table.CardAt(1)->SetSelected(1);
    m_table.OnLButtonDown({345, 600});
    for (int x : {365, 385, 420, 380, 345, 420})
        m_table.OnMouseMove({x, 600});
    m_table.OnLButtonUp();
    // Cards 0, 2, 3, 4 raised; card 1 lowered.
    EXPECT_EQ(4, Raised());
    EXPECT_FALSE(m_table.CardAt(1)->IsSelected());
    // A new sweep toggles again.
    m_table.OnLButtonDown({345, 600});
    m_table.OnLButtonUp();
    EXPECT_EQ(3, Raised());
}

// The sweep holds the mouse while the button is down; a release that never
// reached the table (outside the window) or a lost capture ends it, so later
// moves over the hand toggle nothing.
TEST_F(Hand, TheSweepEndsWithTheButtonOrTheCapture) {
    struct Case {
        const char* how;
        bool byMove; // a move without the button; otherwise the capture goes
    } cases[] = {{"release outside", true}, {"capture lost", false}};
    for (const Case& c : cases) {
        for (int i = 0; i < m_table.m_myHand->GetCardCount(); ++i)
            m_table.CardAt(i)->SetSelected(0);
        m_table.OnLButtonDown({345, 600});
        EXPECT_TRUE(m_view.m_captured) << c.how;
        EXPECT_EQ(1, Raised()) << c.how;
        if (c.byMove)
            m_table.OnMouseMove({365, 600}, false);
        else
            m_table.OnCaptureLost();
        EXPECT_FALSE(m_view.m_captured) << c.how;
        EXPECT_EQ(0, m_table.m_sweeping) << c.how;
        for (int x : {365, 385, 420})
            m_table.OnMouseMove({x, 600}, false);
        for (int x : {365, 385, 420})
            m_table.OnMouseMove({x, 600}, true);
        EXPECT_EQ(1, Raised()) << c.how;
        // The next press sweeps again from the start.
        m_table.OnLButtonDown({365, 600});
        EXPECT_EQ(2, Raised()) << c.how;
        m_table.OnLButtonUp();
        EXPECT_FALSE(m_view.m_captured) << c.how;
    }
}

// A double click lowers every card and draws the hand again at once, raised
// places included: a redraw left for later would be dropped by the next
// tick's clean-up.
TEST_F(Hand, ADoubleClickLowersTheCardsOnScreen) {
    m_table.CardAt(0)->SetSelected(1);
    m_table.CardAt(4)->SetSelected(1);
    m_view.m_dirty.clear();
    const int composes = m_view.m_composes;
    m_table.OnLButtonDblClk();
    EXPECT_EQ(0, Raised());
    EXPECT_EQ(composes + 1, m_view.m_composes);
    // Cards 0 to 4 at x 340 to 482, raised tops 544, lowered bottoms 658.
    bool covered = false;
    for (const TableRect& r : m_view.m_dirty)
        covered = covered || (r.left <= 340 && r.right >= 340 + 4 * 18 + 71 && r.top <= 544 &&
                              r.bottom >= 658);
    EXPECT_TRUE(covered);
}

TEST_F(Hand, PressBetweenCardsDragsTheWindow) {
    m_table.OnLButtonDown({100, 100});
    EXPECT_EQ(1, m_view.m_drags);
    EXPECT_EQ(0, Raised());
}

TEST_F(Hand, NextPairSlidesOverATriple) {
    GiveMe({{5, 0}, {5, 1}, {5, 2}, {9, 0}});
    const char* expected[] = {"5:2 5:1 ", "5:1 5:0 ", "5:2 5:1 "};
    for (const char* e : expected) {
        m_table.OnNextPair();
        std::string s;
        for (int i = 0; i < m_table.m_myHand->GetCardCount(); ++i)
            if (m_table.CardAt(i)->IsSelected())
                s += std::to_string(m_table.CardAt(i)->GetValue()) + ":" +
                     std::to_string(m_table.CardAt(i)->GetSuit()) + " ";
        EXPECT_EQ(e, s);
    }
}

TEST_F(Hand, NextPairWithoutPairsRaisesNothing) {
    m_table.CardAt(0)->SetSelected(1);
    m_table.OnNextPair();
    EXPECT_EQ(0, Raised());
    GiveMe({{5, 0}, {5, 1}, {5, 2}, {9, 0}});
    m_table.OnNextTriple();
    EXPECT_EQ(3, Raised());
}

} // namespace
