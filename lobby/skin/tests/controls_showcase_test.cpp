// Every lobby control together on one skinned test dialog, kept as a
// screenshot, and the GDI and USER objects that creating, painting and
// destroying each control a hundred times leaves behind.
#include "ControlTestSupport.h"
#include "ExComboBox.h"
#include "HyperLink.h"
#include "HyperLink2.h"
#include "ImgHlWnd.h"
#include "ImgTextWnd.h"
#include "PaintDC.h"
#include "PngButton.h"
#include "PngButton1.h"
#include "SkinRes.h"
#include "SkinTabCtrl.h"
#include "SortListCtrl.h"
#include "WindowTest.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Wide, because the CHyperLink2, CImgHlWnd and CImgTextWnd windows take the family that way;
// CreateFont below gets the same name as a narrow string.
const wchar_t kFamily[] = L"宋体";

// A test dialog painted with the skin: the top strip and a framed panel.
class Showcase : public CWnd {
public:
    Showcase() {
        // A popup without caption or border has a client area as large as the window, here 680 -
        // 40 = 640 by 460 - 40 = 420, and the screenshot test relies on that width.
        // WS_CLIPCHILDREN keeps OnPaint from painting over the controls.
        CreateEx(0, nullptr, "大厅控件", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                 CRect(40, 40, 680, 460), nullptr, 0);
    }
    ~Showcase() override {
        // The handle is null when creation failed or the window is already gone, so there is
        // nothing to destroy then.
        if (m_hWnd) DestroyWindow();
    }

protected:
    // The order matters: the fill covers the whole client area, and the frames go on top of it. In
    // a 640 x 420 window the strip takes rows 0 to 31 and the panel spans (8, 40) to (632, 412).
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CSkinRes* skin = controltest::Skin();
        dc.FillSolidRect(&client, skin->GetBkColor(1));
        skin->DrawFrame(&dc, CRect(0, 0, client.right, 32), 2);
        skin->DrawFrame(&dc, CRect(8, 40, client.right - 8, client.bottom - 8), 3);
    }
    // TRUE tells Windows that the background is done. OnPaint fills every pixel itself, so a
    // separate erase would only add flicker.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(Showcase, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
// clang-format on

HWND MakeStatic(CWnd& parent, const char* text, const RECT& r, int id) {
    // For a child window the menu argument carries the control id, and the step through INT_PTR
    // widens the int to pointer size first. The result is a bare handle that the caller hands to
    // SubclassWindow.
    HWND hwnd = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, parent.GetSafeHwnd(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                   FALSE);
    return hwnd;
}

// Builds a row of exactly three cells; a list with fewer columns passes an empty string for the
// rest.
CStringArray Row(const char* a, const char* b, const char* c) {
    CStringArray row;
    row.Add(a);
    row.Add(b);
    row.Add(c);
    return row;
}

TEST(LobbyControls, OneDialogWithEveryControl) {
    CSkinRes* skin = controltest::Skin();
    // Declared before the controls, so it is destroyed after them: locals go in reverse order, and
    // no control loses its parent early.
    Showcase dialog;
    ASSERT_TRUE(dialog.GetSafeHwnd());
    // WM_SETFONT lends the handle and does not give it away, so the font has to outlive the
    // controls that use it. Its place above them ensures that.
    CFont font;
    // A negative height asks for characters 12 pixels high, without the internal leading that a
    // positive value would include.
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");

    CSkinTabCtrl tabs;
    ASSERT_EQ(tabs.Create(CRect(16, 48, 624, 78), &dialog, &font), 1);
    tabs.SetImages(skin->GetTabBmp1(), skin->GetTabBmp2());
    tabs.SetTextColor(skin->GetTabTextColor());
    tabs.SetNormalTextColor(RGB(60, 80, 110));
    for (const char* caption : {"主  页", "新手房间", "高手房间"})
        tabs.AddTab(caption);
    // Must stay the same index as in the GetTabRect call at the end, which looks for the selected
    // tab's pixels.
    tabs.Select(1);

    CSortListCtrl list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(16, 86, 336, 300), &dialog, 1042));
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    // Three headings, one for each cell of the rows added below.
    list.SetHeadings("昵称,120;金币,100;等级,80");
    list.SetRowColors(skin->GetRightTextBk1(), skin->GetRightTextBk2());
    // The second cells of these rows tell text order from number order: as text 9.00 comes after
    // 12.50, as a number before it, and -3 adds a negative value.
    list.AddItem(Row("张三", "12.50", "3"));
    list.AddItem(Row("李四", "-3", "1"));
    list.AddItem(Row("王五", "10.00", "5"));
    list.AddItem(Row("赵六", "9.00", "2"));
    // Runs once all four rows are in. No check reads the resulting order; it is seen in the
    // screenshot only.
    list.SortItems(1, FALSE);

    CHyperLink link;
    // The link takes over an existing static control instead of creating a window of its own.
    ASSERT_TRUE(link.SubclassWindow(MakeStatic(dialog, "游戏帮助", RECT{352, 90, 500, 110}, 1201)));
    // Replaces the default GUI font that MakeStatic has set, so the link is lettered like the list
    // and the combo box.
    link.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    link.SetBkColor(RGB(226, 238, 252));
    // Comes last, when the text and the font are already the ones to be shown.
    link.PositionWindow();

    CExComboBox combo;
    // The height of a drop-down combo box includes its opened list, so the 142 pixels here are
    // mostly list and not the closed box.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(352, 118, 600, 260),
                             &dialog, 1301));
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    for (const char* phrase : {"大家好,很高兴见到各位!", "快点吧,我等得花儿都谢了!"})
        combo.AddString(phrase);
    // Needs the strings to be in the list already, since it picks one of them by index.
    combo.SetCurSel(0);

    // Each of the three Create calls below gets these two as outputs, so a later call may
    // overwrite what an earlier one stored. This test does not read them; the glow text test
    // compares them with the real window size.
    int w = 0, h = 0;
    CHyperLink2 link2;
    ASSERT_TRUE(link2.Create("查看详情", "http://www.example.cn/", RGB(0, 0, 0), RGB(0, 0, 255),
                             RGB(226, 238, 252), kFamily, 14, 4, 352, 152, &w, &h, &dialog));
    CImgHlWnd glowLink;
    ASSERT_TRUE(glowLink.Create("活动公告", "http://www.example.cn/", RGB(255, 255, 255),
                                RGB(44, 112, 204), RGB(255, 240, 0), RGB(44, 112, 204), kFamily, 16,
                                1, 352, 180, &w, &h, &dialog));
    glowLink.SetBkColor(RGB(226, 238, 252));
    CImgTextWnd glowText;
    ASSERT_TRUE(glowText.Create("欢迎来到斗地主游戏大厅", RGB(255, 255, 255), RGB(44, 112, 204),
                                kFamily, 16, 1, 352, 210, &w, &h, &dialog));
    glowText.SetBkColor(RGB(226, 238, 252));

    PngButton seat;
    ASSERT_TRUE(seat.Create("坐下", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(352, 250, 420, 280),
                            &dialog, 1401));
    seat.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
    // With a strip of cells the button takes the size of one cell and keeps its top left corner,
    // as the image button test checks, so the size given to Create need not last.
    seat.SetImage(skin->GetPngButton(0));
    // An x of -1 centres the caption horizontally, which the image button test measures.
    seat.SetText("坐下", -1, -1);
    seat.SetTextColor(RGB(255, 255, 255));
    seat.SetShowText(1);
    PngButton disabled;
    ASSERT_TRUE(disabled.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(440, 250, 500, 280),
                                &dialog, 1402));
    disabled.SetImage(skin->GetPngButton(1));
    // Puts the disabled look into the screenshot beside the normal one.
    disabled.EnableButton(FALSE);
    CPngButton1 topButton;
    // Rows 4 to 27 lie inside the 32 pixel strip that the dialog paints at its top.
    ASSERT_TRUE(topButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(560, 4, 600, 28),
                                 &dialog, 1403));
    topButton.SetImage(skin->GetPngButton(2));
    // The same kind that Showcase::OnPaint draws its strip with, so the button's background can
    // continue the strip. It is set before the redraw below so that the picture shows it.
    topButton.m_bkKind = 2;

    ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Lets messages that are still waiting reach the controls before the picture is taken.
    controltest::PumpFor(200);
    const wintest::Image shot = wintest::CaptureWindow(dialog.GetSafeHwnd());
    // An assertion that stops the test, because the pixels read below lie as far right as x = 616.
    ASSERT_EQ(shot.width, 640);
    EXPECT_TRUE(wintest::SavePng(shot, wintest::OutputDir("lobby") + "lobby-controls.png"));
    // The selected tab lies on top of its neighbours and shows its own
    // (lighter) bitmap, unlike the strip around it.
    const CRect selected = tabs.GetTabRect(1);
    // Tab rectangles count from the strip's corner and the picture from the dialog's, hence the
    // added 16 and 48. The second point, x = 616, is 8 pixels short of the strip's right end at
    // 624.
    EXPECT_NE(shot.At(16 + selected.left + 30, 48 + 6), shot.At(16 + 600, 48 + 6));
}

// Creates, paints and destroys one control on parent.
using Cycle = std::function<void(CWnd& parent)>;

// RDW_UPDATENOW paints before the call returns. Without it the paint would wait in the queue, and
// a cycle would destroy its control unpainted.
void Repaint(CWnd& window) {
    ::RedrawWindow(window.GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

TEST(LobbyControls, AHundredCyclesOfEachControlLeaveNoObjectsBehind) {
    CSkinRes* skin = controltest::Skin();
    // Parent and font are made once, outside the cycles, so they are part of every baseline and
    // never of a difference.
    Showcase parent;
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    struct Case {
        const char* name;
        // The lambdas below capture skin and font by reference, which holds because the table
        // lives in the same scope as both.
        Cycle cycle;
    };
    const Case cases[] = {
        {"tab strip",
         [&](CWnd& p) {
             // No explicit destroy is needed in this cycle: the control is a local, and its
             // destructor ends it when the lambda returns.
             CSkinTabCtrl tabs;
             tabs.Create(CRect(0, 40, 400, 70), &p, &font);
             tabs.SetImages(skin->GetTabBmp1(), skin->GetTabBmp2());
             tabs.AddTab("主  页");
             tabs.AddTab("新手房间");
             Repaint(tabs);
         }},
        {"sortable list",
         [&](CWnd& p) {
             CSortListCtrl list;
             list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 200), &p, 1042);
             list.SetHeadings("昵称,120;金币,100");
             // The list has two headings only, so the third cell stays empty.
             list.AddItem(Row("张三", "12.50", ""));
             Repaint(list);
         }},
        {"hyperlink",
         [&](CWnd& p) {
             CHyperLink link;
             link.SubclassWindow(MakeStatic(p, "游戏帮助", RECT{10, 40, 200, 60}, 1201));
             Repaint(link);
             // The window came from MakeStatic and was merely taken over, so the cycle ends it
             // itself and does not leave that to the link's destructor.
             link.DestroyWindow();
         }},
        {"combo box",
         [&](CWnd& p) {
             CExComboBox combo;
             combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 200, 200), &p, 1301);
             combo.AddString("大家好");
             Repaint(combo);
         }},
        {"glow windows",
         [&](CWnd& p) {
             int w = 0, h = 0;
             CHyperLink2 link;
             link.Create("查看详情", "http://a.cn/", 0, RGB(0, 0, 255), RGB(255, 255, 255), kFamily,
                         12, 0, 10, 40, &w, &h, &p);
             CImgHlWnd glowLink;
             glowLink.Create("活动", "http://a.cn/", 0, 0, 0, 0, kFamily, 12, 0, 10, 60, &w, &h,
                             &p);
             CImgTextWnd text;
             text.Create("欢迎", 0, 0, kFamily, 12, 0, 10, 80, &w, &h, &p);
             // Repaints the parent and, through RDW_ALLCHILDREN, all three windows in one go.
             Repaint(p);
         }},
        {"image buttons",
         [&](CWnd& p) {
             PngButton button;
             button.Create("坐下", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 40, 80, 70), &p,
                           1401);
             button.SetImage(skin->GetPngButton(0));
             button.SetShowText(1);
             CPngButton1 dialogButton;
             dialogButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 4, 140, 28),
                                 &p, 1402);
             dialogButton.SetImage(skin->GetPngButton(2));
             // Brings the skinned background into the counted painting as well.
             dialogButton.m_bkKind = 2;
             Repaint(button);
             Repaint(dialogButton);
         }},
    };
    const HANDLE process = ::GetCurrentProcess();
    // Every case takes its own baseline, so objects left by one control do not count against the
    // next.
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            c.cycle(parent); // caches settle
        // Handles messages left by the warm-up rounds, so that they do not shift the baseline.
        controltest::Pump();
        const int gdi = wintest::CountGdiObjects();
        const DWORD user = ::GetGuiResources(process, GR_USEROBJECTS);
        for (int i = 0; i < 100; ++i)
            c.cycle(parent);
        controltest::Pump();
        // The slack of 2 absorbs stray objects but hides no steady loss: one object per cycle
        // would add 100, and even one in 33 cycles would add 3.
        EXPECT_LE(wintest::CountGdiObjects(), gdi + 2) << c.name;
        // Windows and menus are counted apart from GDI objects, so a lost window shows here even
        // when the GDI count is level.
        EXPECT_LE(::GetGuiResources(process, GR_USEROBJECTS), user + 2) << c.name;
    }
}

} // namespace
