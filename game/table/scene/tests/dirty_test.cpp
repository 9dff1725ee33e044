// The dirty list and what a composition draws and copies.
#include "SceneFixture.h"

namespace {

using DirtyTest = SceneTest;

std::vector<std::vector<int>> Listed(const CTableScene& scene) {
    std::vector<std::vector<int>> out;
    for (const TableRect& r : scene.DirtyList())
        out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

} // namespace

TEST_F(DirtyTest, ContainedOrEqualRectanglesAreDroppedLargerOnesAppended) {
    scene.AddDirtyRect(10, 10, 100, 50);
    scene.AddDirtyRect(10, 10, 100, 50); // equal
    scene.AddDirtyRect(20, 20, 10, 10);  // inside
    scene.AddDirtyRect(10, 10, 100, 50); // equal again
    scene.AddDirtyRect(0, 0, 200, 100);  // larger: listed as well
    scene.AddDirtyRect(100, 50, 20, 20); // inside the larger one
    scene.AddDirtyRect(190, 90, 20, 20); // overlapping only
    scene.AddDirtyRect(200, 10, 5, 5);   // touching the larger one's right edge
    EXPECT_EQ(Listed(scene),
              (std::vector<std::vector<int>>{
                  {10, 10, 110, 60}, {0, 0, 200, 100}, {190, 90, 210, 110}, {200, 10, 205, 15}}));
    EXPECT_FALSE(scene.IsFullRedraw());
}

TEST_F(DirtyTest, NothingIsAddedAfterInvalidateAllUntilCleared) {
    scene.AddDirtyRect(5, 5, 10, 10);
    scene.InvalidateAll();
    scene.AddDirtyRect(300, 300, 10, 10);
    scene.InvalidateAll();
    EXPECT_EQ(Listed(scene), (std::vector<std::vector<int>>{{0, 0, kW, kH}}));
    EXPECT_TRUE(scene.IsFullRedraw());
    scene.ClearDirtyList();
    EXPECT_TRUE(scene.DirtyList().empty());
    EXPECT_FALSE(scene.IsFullRedraw());
    scene.AddDirtyRect(300, 300, 10, 10);
    EXPECT_EQ(Listed(scene), (std::vector<std::vector<int>>{{300, 300, 310, 310}}));
}

TEST_F(DirtyTest, IntersectionNeedsACommonArea) {
    scene.AddDirtyRect(100, 100, 50, 50);
    const struct {
        TableRect r;
        bool meets;
    } cases[] = {{{0, 0, 100, 100}, false},     {{0, 0, 101, 101}, true},
                 {{150, 100, 200, 150}, false}, {{149, 149, 300, 300}, true},
                 {{110, 110, 120, 120}, true},  {{0, 120, 99, 130}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(scene.IntersectsDirty(c.r), c.meets) << c.r.left << "," << c.r.top;
        EXPECT_EQ(scene.IntersectsDirtyArea(c.r.left, c.r.top, c.r.right, c.r.bottom), c.meets);
    }
}

TEST_F(DirtyTest, AnEmptyListComposesNothing) {
    table.m_state = kStateMyPlay;
    Give(table.m_myHand, 17);
    RecordingSurface s;
    EXPECT_FALSE(scene.Compose(s));
    EXPECT_TRUE(s.m_calls.empty());
    // A tick that adds nothing composes nothing either: the first tick moves
    // the info box's logo, the next one 25 ms later changes nothing (idle
    // seats, whose wait start is -1, ask for no redraw).
    table.OnTimer(CTableLogic::kTimerId);
    clock.Advance(25);
    table.OnTimer(CTableLogic::kTimerId);
    EXPECT_FALSE(scene.IsFullRedraw());
    EXPECT_FALSE(scene.Compose(s));
}

TEST_F(DirtyTest, OnlyPicturesMeetingADirtyRectangleAreDrawn) {
    table.m_state = kStateMyPlay;
    Give(table.m_myHand, 17);
    // The fifth card of my row and nothing else of the hand.
    const int x5 = (kW - 18 * 17 - 253) / 2 + 4 * 18;
    scene.AddDirtyRect(x5 + 1, kH - 100, 2, 2);
    RecordingSurface s;
    ASSERT_TRUE(scene.Compose(s));
    // The background is drawn clipped to each listed rectangle.
    ASSERT_GE(s.Count("background"), 1);
    EXPECT_TRUE(s.m_calls[0].clipped);
    EXPECT_EQ(s.m_calls[0].clip.left, x5 + 1);
    // Cards overlap by 53 pixels: the probe meets cards 2 to 5 (x5 - 53 < x).
    std::vector<int> xs;
    for (const Drawn& d : s.SlotsIn(kSlotFaces, 60))
        xs.push_back(d.x);
    EXPECT_EQ(xs, (std::vector<int>{x5 - 54, x5 - 36, x5 - 18, x5}));
}

TEST_F(DirtyTest, BeforeTheLayoutOnlyTheBackgroundAndTheStripAreDrawn) {
    view.m_laidOut = false;
    table.m_state = kStateMyPlay;
    Give(table.m_myHand, 17);
    table.m_bombCount = 2;
    RecordingSurface s = Redraw();
    ASSERT_EQ(s.m_calls.size(), 2u);
    EXPECT_EQ(s.m_calls[0].op, "background");
    EXPECT_FALSE(s.m_calls[0].clipped);
    EXPECT_EQ(s.m_calls[1].op, "notice");
    EXPECT_EQ(s.m_calls[1].x, (kW - 449) / 2);
}

TEST_F(DirtyTest, AnEmptyNoticeStillRepaintsTheStrip) {
    scene.m_noticeText.clear();
    scene.AddDirtyRect((kW - 449) / 2 + 100, 140, 5, 5);
    RecordingSurface s;
    scene.Compose(s);
    EXPECT_EQ(s.Count("notice"), 1);
}

TEST_F(DirtyTest, NothingIsComposedWhileTheGroupPaneIsShown) {
    scene.m_groupPane = true;
    scene.InvalidateAll();
    RecordingSurface s;
    EXPECT_FALSE(scene.Compose(s));
    EXPECT_TRUE(s.m_calls.empty());
}

// While the result dims the scene, rectangles that overlap (a sweep over the
// cards marks each card's place) are darkened once where they overlap.
TEST_F(DirtyTest, TheResultDimsOverlappingRectanglesOnce) {
    table.m_state = kStateResult;
    table.m_resultFlag = 0;
    scene.AddDirtyRect(100, 500, 71, 116);
    scene.AddDirtyRect(118, 480, 71, 116);
    scene.AddDirtyRect(136, 500, 71, 116);
    RecordingSurface s;
    ASSERT_TRUE(scene.Compose(s));
    std::vector<TableRect> dims;
    for (const Drawn& d : s.m_calls)
        if (d.op == "dim") dims.push_back(d.clip);
    ASSERT_FALSE(dims.empty());
    for (int y = 470; y < 630; ++y)
        for (int x = 90; x < 220; ++x) {
            bool dirty = false;
            for (const TableRect& r : scene.DirtyList())
                dirty = dirty || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            int times = 0;
            for (const TableRect& r : dims)
                times += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(times, dirty ? 1 : 0) << x << "," << y;
        }
}
