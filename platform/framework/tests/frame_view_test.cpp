// CFrameWnd, CView and CScrollView: dynamic creation, the active view, a
// view that deletes itself with its window, scrolling by bar, key codes and
// wheel with the children moving along.
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Lets the tests see a view delete itself without touching a pointer that may already be dangling.
int g_viewsAlive = 0;

class CProbeView : public CScrollView {
    DECLARE_DYNCREATE(CProbeView)
public:
    CProbeView() { ++g_viewsAlive; }
    ~CProbeView() override { --g_viewsAlive; }
};
IMPLEMENT_DYNCREATE(CProbeView, CScrollView)

void Pump() {
    MSG msg;
    // The work is done in the condition: messages are handled until PumpOneMessage reports false,
    // so the body stays empty.
    while (loom::PumpOneMessage(msg)) {
    }
}

TEST(FrameView, DynamicCreationMakesTheNamedClass) {
    const CRuntimeClass* record = RUNTIME_CLASS(CProbeView);
    EXPECT_STREQ(record->m_lpszClassName, "CProbeView");
    CObject* made = record->CreateObject();
    ASSERT_NE(made, nullptr);
    // CreateObject returns the common base type, so the cast is what proves that the concrete
    // class was made.
    EXPECT_NE(dynamic_cast<CProbeView*>(made), nullptr);
    EXPECT_EQ(g_viewsAlive, 1);
    delete made;
    EXPECT_EQ(g_viewsAlive, 0);
}

TEST(FrameView, TheActiveViewGoesWithTheFrame) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE, CRect(20, 20, 320, 260)));
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    // Created on the heap and never deleted by the test: the view frees itself with its window,
    // and a delete here would free it twice.
    auto* view = static_cast<CProbeView*>(RUNTIME_CLASS(CProbeView)->CreateObject());
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 240), frame, 7));
    frame->SetActiveView(view);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(g_viewsAlive, 1);
    delete frame; // destroys the window; the view deletes itself
    // Handles what is still queued before the count is read.
    Pump();
    EXPECT_EQ(g_viewsAlive, 0);
}

// Holds a frame, a scrolling view filling it and a child inside the view. The members go in
// reverse order, so the child is destroyed before the frame; the view is not deleted here because
// it goes with its window.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            m_frame.Create(nullptr, "scroll", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300)));
        m_view = new CProbeView;
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                   &m_frame, 1));
        m_child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(10, 100, 60, 130), m_view, 2);
        Pump();
    }
    // Starts at 100, the top given in SetUp, and is measured against the view, so it changes when
    // scrolling moves the child.
    int ChildTop() { return wintest::RectIn(m_child.GetSafeHwnd(), m_view->GetSafeHwnd()).top; }
    int ClientHeight() {
        CRect r;
        m_view->GetClientRect(&r);
        return r.Height();
    }
    // Sends what a scroll bar would. The position in the high word can stay 0, as it has a meaning
    // only for the thumb codes, which are not used here.
    void Scroll(int code) { m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); }

    CFrameWnd m_frame;
    CProbeView* m_view = nullptr;
    CWnd m_child;
};

TEST_F(ScrollViewTest, BarCodesAndWheelMoveContentAndChildren) {
    m_view->SetScrollSizes(MM_TEXT, CSize(0, 1000));
    const int height = ClientHeight();
    ASSERT_GT(height, 0);
    EXPECT_EQ(m_view->GetTotalSize(), CSize(0, 1000));
    // The steps run in order on one view, each starting where the last one ended. A line is 20
    // pixels, a page is the client height, and the end is at 1000 minus that height, beyond which
    // nothing moves.
    const struct {
        const char* what;
        int code;
        int position;
    } steps[] = {
        {"line down", SB_LINEDOWN, 20},
        {"line down", SB_LINEDOWN, 40},
        {"line up", SB_LINEUP, 20},
        {"page down", SB_PAGEDOWN, 20 + height},
        {"bottom", SB_BOTTOM, 1000 - height},
        {"page down at the end", SB_PAGEDOWN, 1000 - height},
        {"top", SB_TOP, 0},
        {"line up at the top", SB_LINEUP, 0},
    };
    for (const auto& s : steps) {
        Scroll(s.code);
        EXPECT_EQ(m_view->GetScrollPosition().y, s.position) << s.what;
        // Children move against the position: at position 40 the child that began at 100 stands at
        // 60.
        EXPECT_EQ(ChildTop(), 100 - s.position) << s.what;
    }
    EXPECT_EQ(m_view->GetScrollPosition().x, 0) << "no horizontal scrolling with a width of 0";
    m_view->ScrollToPosition(CPoint(0, 200));
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); // one notch up
    // One notch is three lines, and turning the wheel up lowers the position.
    EXPECT_EQ(m_view->GetScrollPosition().y, 200 - 3 * CScrollView::kLineStep);
    // The wheel distance is a signed value in the high word, so the negative half notch is cast to
    // WORD. Less than a full notch leaves the position alone.
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA / 2)), 0);
    EXPECT_EQ(m_view->GetScrollPosition().y, 200 - 3 * CScrollView::kLineStep) << "half a notch";
    EXPECT_EQ(ChildTop(), 100 - m_view->GetScrollPosition().y);
}

// A range that shrinks below the position pulls the position back; a range
// that fits the window scrolls to the top and needs no bar.
TEST_F(ScrollViewTest, ShrinkingRangeClampsThePosition) {
    m_view->SetScrollSizes(MM_TEXT, CSize(0, 1000));
    Scroll(SB_BOTTOM);
    ASSERT_EQ(m_view->GetScrollPosition().y, 1000 - ClientHeight());
    // With 50 pixels more than fit the window, the largest position is 50. The view stood at the
    // old end, so it is pulled back there and the child follows to 100 - 50 = 50.
    m_view->SetScrollSizes(MM_TEXT, CSize(0, ClientHeight() + 50));
    EXPECT_EQ(m_view->GetScrollPosition().y, 50);
    EXPECT_EQ(ChildTop(), 50);
    m_view->SetScrollSizes(MM_TEXT, CSize(0, 100));
    EXPECT_EQ(m_view->GetScrollPosition().y, 0);
    EXPECT_EQ(ChildTop(), 100);
    EXPECT_FALSE(m_view->GetStyle() & WS_VSCROLL);
}

} // namespace
