// The Flash stand-in through the control hosting: creation by class id,
// the dispatch members, the movie's functions and the FSCommand event.
#include "ControlHost.h"
#include "Loomframe.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const CLSID& kFlash = loom::web::kFlashClsid;

// A 48 x 32 picture of one colour, RGB(30, 120, 200).
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0xDB, 0xB6, 0x6C,
    0x4B, 0x00, 0x00, 0x00, 0x31, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0xED, 0xCE, 0x41, 0x0D, 0x00,
    0x00, 0x08, 0x04, 0xA0, 0x4B, 0x62, 0x4E, 0x23, 0x1A, 0xCB, 0x16, 0xCE, 0x07, 0x1B, 0x01, 0x48,
    0xF5, 0xBC, 0x12, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21,
    0x21, 0x21, 0x21, 0xA1, 0x4B, 0x0B, 0xB1, 0x39, 0x34, 0x79, 0xBB, 0x8A, 0x70, 0x28, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// A movie file: header, button at (300, 200) 80 x 24 labelled "Back", the
// count caption "N=", then the picture.
std::string MovieFile() {
    // The name is fixed, so each call writes the same file over again.
    std::string path = wintest::OutputDir("web") + "test_movie.swf";
    std::string bytes = "LSWF";
    // The version, then the button's x, y, width and height, each as two bytes with the low one
    // first: 300 is 0x012C and is written as 2C 01.
    for (int v : {1, 300, 200, 80, 24}) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>((v >> 8) & 0xFF);
    }
    // The length is given because the text holds zeros: "Back" and its zero make 5 bytes, "N=" and
    // its zero 3 more. Without it the string would end after "Back".
    bytes += std::string("Back\0N=\0", 8);
    bytes.append(reinterpret_cast<const char*>(kPng), sizeof kPng);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a player is given its path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A parent that takes the player's FSCommand through its message map.
class CFlashParent : public CWnd {
public:
    // Command and argument joined by a bar; an empty argument leaves the bar at the end.
    std::vector<std::string> commands;
    // The parameters must match the VTS_BSTR pair of the map entry, which decides how the event's
    // arguments are passed.
    void OnCommand(const char* command, const char* argument) {
        commands.push_back(std::string(command) + "|" + argument);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CFlashParent, CWnd)
    ON_EVENT(CFlashParent, 1054, 0x96, &CFlashParent::OnCommand, VTS_BSTR VTS_BSTR)
END_MESSAGE_MAP()
// clang-format on

class FlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "flash test", WS_POPUP | WS_VISIBLE,
                                    CRect(20, 20, 420, 260), nullptr, 0));
        // The last argument must be the control id of the ON_EVENT entry above, 1054, or the
        // player's commands do not reach OnCommand.
        ASSERT_TRUE(loom::web::CreateControl(player, kFlash, "flash", WS_CHILD | WS_VISIBLE,
                                             CRect(0, 0, 400, 240), &parent, 1054));
    }
    // The info text tells InvokeHelper how to read the variable argument after it, so it has to
    // describe a narrow string here.
    void Put(DISPID id, const char* info, const char* text) {
        loom::web::InvokeHelper(player, id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, text);
    }
    // Returns the function's answer as text. A call the movie refuses leaves as a
    // COleDispatchException, which the tests below rely on.
    CString Call(const char* request) {
        CString answer;
        loom::web::InvokeHelper(player, 0xC6, DISPATCH_METHOD, VT_BSTR, &answer, VTS_BSTR, request);
        return answer;
    }
    BOOL GetBool(DISPID id) {
        // Starts as neither TRUE nor FALSE, so a read that never fills it cannot pass for FALSE.
        BOOL value = 2;
        loom::web::InvokeHelper(player, id, DISPATCH_PROPERTYGET, VT_BOOL, &value, VTS_NONE);
        return value;
    }

    // Declared ahead of the player, so the player's object is destroyed first, while its parent
    // still exists.
    CFlashParent parent;
    CWnd player;
};

TEST(FlashCreateTest, OnlyTheFlashClassIdMakesAControl) {
    CWnd parent, player;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "flash test", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CLSID other = kFlash;
    // Changes the lowest bit of the first field, 0xD27CDB6E to 0xD27CDB6F: a near miss must be
    // refused like any other class.
    other.Data1 ^= 1;
    EXPECT_FALSE(
        loom::web::CreateControl(player, other, "x", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
    // The failed creation leaves the object without a window, and the same object is used again
    // below for the creation that succeeds.
    EXPECT_EQ(player.GetSafeHwnd(), nullptr);
    EXPECT_THROW(
        loom::web::InvokeHelper(player, 0x70, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE),
        COleDispatchException);
    ASSERT_TRUE(
        loom::web::CreateControl(player, kFlash, "x", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
    EXPECT_EQ(player.GetDlgCtrlID(), 1);
    // Compares pointers, so the very parent object must come back and not another wrapper of its
    // window.
    EXPECT_EQ(player.GetParent(), &parent);
}

TEST_F(FlashTest, PropertiesAndMethodsKeepTheirValues) {
    std::string movie = MovieFile();
    Put(0x66, VTS_BSTR, movie.c_str());
    CString back;
    loom::web::InvokeHelper(player, 0x66, DISPATCH_PROPERTYGET, VT_BSTR, &back, VTS_NONE);
    // The path is given back just as it was put.
    EXPECT_STREQ(back, movie.c_str());

    EXPECT_TRUE(GetBool(0x87)); // the menu is offered until told otherwise
    loom::web::InvokeHelper(player, 0x87, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, VTS_BOOL, FALSE);
    EXPECT_FALSE(GetBool(0x87));

    // Putting a movie does not start it; Playing turns true only after the call of 0x70 and false
    // again after 0x71.
    EXPECT_FALSE(GetBool(0x7D));
    loom::web::InvokeHelper(player, 0x70, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_TRUE(GetBool(0x7D));
    loom::web::InvokeHelper(player, 0x71, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_FALSE(GetBool(0x7D));

    // Members the player does not have, and wrong arguments, are errors.
    EXPECT_THROW(
        loom::web::InvokeHelper(player, 0x1234, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE),
        COleDispatchException);
    EXPECT_THROW(
        loom::web::InvokeHelper(player, 0x70, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, "x"),
        COleDispatchException);
}

TEST_F(FlashTest, TheMovieAnswersItsFunctionsAndShowsTheirTexts) {
    // No movie: no function.
    EXPECT_THROW(Call("<invoke name=\"setText\" returntype=\"xml\"><arguments><string>1,2,3"
                      "</string></arguments></invoke>"),
                 COleDispatchException);
    Put(0x66, VTS_BSTR, MovieFile().c_str());
    // The value and then the place: 7 at x 60, y 100. With the movie's caption "N=" before it, the
    // pane shows "N=7" there.
    EXPECT_STREQ(Call("<invoke name=\"setText\" returntype=\"xml\"><arguments><string>7,60,100"
                      "</string></arguments></invoke>"),
                 "<undefined/>");
    EXPECT_STREQ(Call("<invoke name=\"trundleText\" returntype=\"xml\"><arguments><string>"
                      "欢迎,3</string></arguments></invoke>"),
                 "<undefined/>");
    // Caught by hand because the error code inside the exception is checked as well. The failure
    // line is reached only when the call returns normally.
    try {
        Call("<invoke name=\"nothing\" returntype=\"xml\"><arguments></arguments></invoke>");
        ADD_FAILURE() << "an unknown function answered";
    } catch (const COleDispatchException& e) {
        EXPECT_TRUE(FAILED(e.m_scError));
    }
    ::UpdateWindow(player.GetSafeHwnd());
    wintest::Image shot = wintest::CaptureWindow(player.GetSafeHwnd());
    wintest::SavePng(shot, wintest::OutputDir("web") + "flash_test_movie.png");
    // The picture is 48 by 32 and drawn from the top left corner, so (40, 30) is just inside it.
    // The black at (200, 150) shows that it is not stretched over the 400 by 240 pane.
    EXPECT_EQ(shot.At(40, 30), RGB(30, 120, 200)); // the picture
    EXPECT_EQ(shot.At(200, 150), RGB(0, 0, 0));    // beyond it
    // The right and bottom limits are not included. Only pixels of exactly the ink colour count,
    // so blended edges of letters are left out and the checks ask for a small minimum instead of
    // an exact number.
    auto countInk = [&](int x0, int y0, int x1, int y1, COLORREF ink) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += shot.At(x, y) == ink;
        return n;
    };
    EXPECT_GT(countInk(60, 100, 120, 124, RGB(255, 255, 255)), 10); // "N=7" at (60, 100)
    // The yellow text is looked for near the top, around the middle of the pane: x 150 to 249 of a
    // width of 400.
    EXPECT_GT(countInk(150, 8, 250, 32, RGB(255, 255, 0)), 10);     // the notice
}

TEST_F(FlashTest, PressAndTheMoviesButtonSendCommands) {
    Put(0x66, VTS_BSTR, MovieFile().c_str());
    // The movie's button is a real child window of the player with the id 1.
    HWND button = ::GetDlgItem(player.GetSafeHwnd(), 1);
    ASSERT_TRUE(button);
    EXPECT_TRUE(::IsWindowVisible(button));
    RECT r = wintest::RectIn(button, player.GetSafeHwnd());
    // Place and width come from the header that MovieFile wrote: 300, 200 and 80.
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 80);
    char label[16] = {};
    ::GetWindowTextA(button, label, sizeof label);
    EXPECT_STREQ(label, "Back");

    ::SendMessageA(player.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    ::SendMessageA(player.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    ::SendMessageA(button, BM_CLICK, 0, 0);
    // Mouse down, mouse up and the click on the button give one command each, in that order. The
    // point (50, 50) lies outside the 48 by 32 picture, so the bare pane reacts too. The messages
    // are sent, not posted, so nothing has to be pumped before the check.
    EXPECT_EQ(parent.commands,
              (std::vector<std::string>{"press|press", "release|release", "return|"}));
}

TEST_F(FlashTest, AMissingMovieLeavesThePaneEmpty) {
    // Putting a path that leads nowhere raises no exception; the test would end here if it did.
    Put(0x66, VTS_BSTR, "C:\\nowhere\\group.swf");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(player.GetSafeHwnd(), 1)));
    ::UpdateWindow(player.GetSafeHwnd());
    wintest::Image shot = wintest::CaptureWindow(player.GetSafeHwnd());
    // The same point shows the picture's colour when a movie is loaded, so black here means that
    // no picture was drawn.
    EXPECT_EQ(shot.At(40, 30), RGB(0, 0, 0));
}

} // namespace
