// CSkinRichEditCtrl under Xvfb: the last-page line as text is appended, the
// wheel, page clicks on its bar, links, and its OLE callback's storage.
#include "SkinRichEditCtrl.h"
#include "SkinTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using skintest::Host;

namespace {

// Records the addresses the control would open instead of opening them.
class RecordingChatView : public CSkinRichEditCtrl {
public:
    // In the order of opening, so a test can compare the whole list at once.
    std::vector<std::string> m_opened;

protected:
    void OpenWebAddress(const char* address) override { m_opened.push_back(address); }
};

struct ChatFixture : ::testing::Test {
    Host host{420, 320};
    RecordingChatView chat;
    CxImage images[10];

    void SetUp() override {
        // The RichEdit20A window class exists only once its library is loaded; creating the child
        // before that would fail.
        ASSERT_TRUE(loom::LoadRichEdit2());
        const int sizes[10][2] = {{16, 4},  {16, 16}, {16, 8}, {16, 16}, {16, 4},
                                  {16, 20}, {16, 16}, {8, 16}, {16, 16}, {20, 16}};
        for (int i = 0; i < 10; ++i)
            skintest::MakeImage(images[i], sizes[i][0], sizes[i][1], RGB(30 * i, 200, 90));
        HWND hwnd = host.Child("RichEdit20A",
                               ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL |
                                   ES_WANTRETURN | ES_NOHIDESEL | ES_DISABLENOSCROLL,
                               10, 10, 250, 133, 1097);
        ASSERT_TRUE(chat.SubclassWindow(hwnd));
        chat.Init(&images[0], &images[1], &images[2], &images[3], &images[4], &images[5],
                  &images[6], &images[7], &images[8], &images[9]);
    }
    void Append(const std::string& text) {
        // Puts the insertion point at the end, so ReplaceSel adds text instead of overwriting a
        // selection.
        chat.SetSel(-1, -1);
        chat.ReplaceSel(text.c_str(), FALSE);
    }
    // Each line ends with a break, so an empty line follows the last one: 40 appended lines make a
    // line count of 41.
    void AppendLines(int count) {
        for (int i = 0; i < count; ++i)
            Append("line " + std::to_string(i) + "\r\n");
    }
    // Whole lines that fit the formatting rectangle. The line height is the distance between the
    // first two lines, so the text needs at least two; the distance is the same however far the
    // text is scrolled. A rectangle 129 high with 16-pixel lines gives 8.
    int LinesPerPage() {
        RECT format;
        chat.GetRect(&format);
        const int lineHeight = chat.PosFromChar(chat.LineIndex(1)).y - chat.PosFromChar(0).y;
        return lineHeight > 0 ? (format.bottom - format.top) / lineHeight : 0;
    }
};

} // namespace

TEST_F(ChatFixture, LastPageLineIsZeroWhileTheTextFitsThenTheEnd) {
    EXPECT_TRUE(chat.IsCallbackRegistered());
    AppendLines(2);
    EXPECT_EQ(chat.GetLastPageLine(), 0);
    // Makes 40 lines with the two above, more than the window can show.
    AppendLines(38);
    const int last = chat.GetLastPageLine();
    ASSERT_GT(last, 0);
    // The line at the top when the text is scrolled to its end (the control
    // scrolls by pixels: a line cut at the top counts, so one less at most).
    chat.LineScroll(1000);
    const int end = chat.GetFirstVisibleLine();
    EXPECT_LE(last - end, 1);
    EXPECT_GE(last - end, 0);
    // Scrolling by the last-page line from the top shows the end.
    chat.LineScroll(-1000);
    // LineScroll moves by a difference, so the current first line is subtracted to reach an
    // absolute one.
    chat.LineScroll(last - chat.GetFirstVisibleLine());
    EXPECT_EQ(chat.GetFirstVisibleLine(), end);
    // The last page must reach the end of the text: with 41 lines counted and 8 per page, the
    // first visible line must be 32 or more.
    EXPECT_GE(end + LinesPerPage(), chat.GetLineCount() - 1);
}

TEST_F(ChatFixture, OneWheelNotchOfAnySizeScrollsOneLine) {
    AppendLines(40);
    chat.LineScroll(10 - chat.GetFirstVisibleLine());
    struct Case {
        short delta;
        int moved;
    };
    const Case cases[] = {{-120, 1}, {-720, 1}, {120, -1}, {480, -1}, {0, 1}};
    for (const Case& c : cases) {
        const int before = chat.GetFirstVisibleLine();
        // The cast to WORD keeps the bits of a negative delta: -120 travels as 65416 in the high
        // word and is read back as a signed short.
        chat.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        EXPECT_EQ(chat.GetFirstVisibleLine() - before, c.moved) << c.delta;
    }
}

TEST_F(ChatFixture, PageDownMovesOnePageButNotPastTheLastPage) {
    AppendLines(40);
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 1);
    chat.LineScroll(10 - chat.GetFirstVisibleLine());
    ASSERT_EQ(chat.GetFirstVisibleLine(), 10);
    chat.VerticalBar().PageDown();
    EXPECT_EQ(chat.GetFirstVisibleLine(), std::min(10 + perPage, chat.GetLastPageLine()))
        << "per page " << perPage;
    const int down = chat.GetFirstVisibleLine();
    chat.VerticalBar().PageUp();
    // Back by a page (the control scrolls by pixels: a line cut at the top
    // may count).
    EXPECT_LT(chat.GetFirstVisibleLine(), down);
    EXPECT_LE(std::abs(chat.GetFirstVisibleLine() - 10), 1);
    chat.LineScroll(1000);
    const int end = chat.GetFirstVisibleLine();
    // Two lines short of the end a whole page would overshoot, as a page is more than one line;
    // PageDown must stop exactly at the end.
    chat.LineScroll(end - 2 - chat.GetFirstVisibleLine());
    chat.VerticalBar().PageDown();
    EXPECT_EQ(chat.GetFirstVisibleLine(), end);
}

TEST_F(ChatFixture, DownArrowScrollsOneLineOnReleaseAndRepeatsWhenHeld) {
    AppendLines(40);
    chat.LineScroll(-chat.GetFirstVisibleLine());
    HWND bar = chat.VerticalBar().m_hWnd;
    RECT r;
    ::GetClientRect(bar, &r);
    // Eight pixels up falls inside the down arrow: the bottom cap is 4 high and the arrow 16, so
    // the arrow covers 4 to 20 pixels above the lower edge.
    const int downY = r.bottom - 8;
    skintest::Press(bar, 8, downY);
    // The press alone must not scroll; the line comes with the release.
    EXPECT_EQ(chat.GetFirstVisibleLine(), 0);
    skintest::Release(bar, 8, downY);
    EXPECT_EQ(chat.GetFirstVisibleLine(), 1);
    skintest::Press(bar, 8, downY);
    host.Pump(700);
    skintest::Release(bar, 8, downY);
    EXPECT_GE(chat.GetFirstVisibleLine(), 1 + 4);
}

TEST_F(ChatFixture, LinksOpenOnlyWebAddresses) {
    const std::string text =
        "http://127.0.0.1/a file:///C:/x.exe javascript:alert(1) HTTPS://127.0.0.1/b C:\\x.exe";
    Append(text);
    // Plays the part of the rich edit control, which tells its parent of a click on a link; the
    // host window receives the notification as a dialog would. The text is one line of plain ASCII
    // in an empty control, so string offsets equal character positions: the first link covers 0 to
    // 18.
    auto click = [&](const std::string& link) {
        const long at = static_cast<long>(text.find(link));
        ENLINK note{};
        note.nmhdr.hwndFrom = chat.m_hWnd;
        note.nmhdr.idFrom = 1097;
        note.nmhdr.code = EN_LINK;
        note.msg = WM_LBUTTONDOWN;
        note.chrg.cpMin = at;
        note.chrg.cpMax = at + static_cast<long>(link.size());
        ::SendMessageA(host.wnd.m_hWnd, WM_NOTIFY, 1097, reinterpret_cast<LPARAM>(&note));
    };
    for (const char* link : {"http://127.0.0.1/a", "file:///C:/x.exe", "javascript:alert(1)",
                             "HTTPS://127.0.0.1/b", "C:\\x.exe"})
        click(link);
    // The scheme is matched without regard to case and the address is passed on unchanged; the
    // file, script and drive-path links leave no entry.
    EXPECT_EQ(chat.m_opened,
              (std::vector<std::string>{"http://127.0.0.1/a", "HTTPS://127.0.0.1/b"}));
}

TEST(ChatOleCallback, StoragesComeFromOneCompoundFile) {
    CSkinRichEditCtrl::IExRichEditOleCallback callback;
    ASSERT_TRUE(callback.HasStorage());
    for (int i = 1; i <= 2; ++i) {
        IStorage* storage = nullptr;
        ASSERT_EQ(callback.GetNewStorage(&storage), S_OK);
        ASSERT_NE(storage, nullptr);
        // The caller owns the reference it was given; the count below is of storages handed out,
        // so releasing does not lower it.
        storage->Release();
        EXPECT_EQ(callback.StorageCount(), i);
    }
    void* object = nullptr;
    EXPECT_EQ(callback.QueryInterface(IID_IDataObject, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(callback.GetClipboardData(nullptr, 0, nullptr), E_NOTIMPL);
}

TEST(ChatOleCallback, WithoutATemporaryFileTheControlGoesOnWithoutObjects) {
    // No folder for temporary files: the compound file cannot be made.
    char tmp[MAX_PATH] = "", temp[MAX_PATH] = "";
    ::GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    ::GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    ::SetEnvironmentVariableA("TMP", "C:\\no such folder\\at all");
    ::SetEnvironmentVariableA("TEMP", "C:\\no such folder\\at all");
    bool threw = false;
    // This and the next two start as the opposite of what is expected, so a step that never ran
    // cannot pass for a success.
    bool hasStorage = true;
    HRESULT result = S_OK;
    // A non-null marker, never dereferenced: only a call that clears its output on failure turns
    // it to null.
    IStorage* storage = reinterpret_cast<IStorage*>(1);
    // Anything thrown is caught here so that the environment is restored before the checks, for
    // the tests that follow in this process.
    try {
        CSkinRichEditCtrl view;
        hasStorage = view.Callback().HasStorage();
        result = view.Callback().GetNewStorage(&storage);
    } catch (...) {
        threw = true;
    }
    ::SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
    ::SetEnvironmentVariableA("TEMP", temp[0] ? temp : nullptr);
    EXPECT_FALSE(threw);
    EXPECT_FALSE(hasStorage);
    EXPECT_TRUE(FAILED(result));
    EXPECT_EQ(storage, nullptr);
}
