// The client's CHyperLink: its error texts, its text and address taking each
// other's place, its colours and the hover timer.
#include "HyperLink.h"
#include "SkinTestHost.h"

#include <gtest/gtest.h>

TEST(HyperLinkText, ErrorTexts) {
    struct Case {
        int code;
        const char* text;
    };
    // Code 4 stands for those without a text of their own: the number itself is put into the
    // message.
    const Case cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {26, "A sharing violation occurred. "},
        {31, "There is no application associated\nwith the given filename extension."},
        {4, "Unknown Error (4) occurred."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CHyperLink::ErrorText(c.code).GetString(), c.text) << c.code;
}

TEST(HyperLinkWindow, TextAndAddressFillEachOtherAndHoverStartsOneTimer) {
    skintest::Host host(300, 100);
    HWND withText = host.Child("STATIC", SS_CENTER, 10, 10, 200, 20, 1092);
    ::SetWindowTextA(withText, "晋级排名查看");
    CHyperLink link;
    ASSERT_TRUE(link.SubclassWindow(withText));
    EXPECT_STREQ(link.GetURL().GetString(), "晋级排名查看"); // opens its own caption
    // The control was created without SS_NOTIFY, so subclassing must have added it; a static
    // control without it lets mouse input through to its parent.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(link.GetLinkColour(), RGB(0, 0, 238));
    EXPECT_EQ(link.GetUnderline(), -1);

    HWND empty = host.Child("STATIC", 0, 10, 40, 200, 20, 1093);
    CHyperLink second;
    // Set before there is a window, so the address has to be kept and become the caption when the
    // empty control is attached.
    second.SetURL("http://127.0.0.1/rank.html", FALSE);
    ASSERT_TRUE(second.SubclassWindow(empty));
    CString shown;
    second.GetWindowText(shown);
    EXPECT_STREQ(shown.GetString(), "http://127.0.0.1/rank.html");

    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    // The second move finds the link already hovering and must not start another timer.
    link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 2));
    EXPECT_TRUE(link.IsHovering());
    EXPECT_EQ(link.GetTimerStarts(), 1);
    ::SetCursorPos(600, 600); // away from the link
    // Sent messages do not move the real pointer, so it is placed outside the host and the hover
    // must end by itself within two seconds.
    wintest::WaitFor([&] { return !link.IsHovering(); }, 2000, true);
    EXPECT_FALSE(link.IsHovering());
    EXPECT_EQ(link.GetTimerStarts(), 1);

    // A hover colour of -1 asks for the system's highlight colour.
    link.SetColours(1, 2, static_cast<COLORREF>(-1));
    EXPECT_EQ(link.GetHoverColour(), ::GetSysColor(COLOR_HIGHLIGHT));
}
