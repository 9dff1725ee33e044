// The skin file: the generated skin, the rules that stop a load and what a
// stopped load leaves, the indexed accessors' bounds, the face map and the
// user name written back.
#include "SkinRes.h"
#include "SkinTestFiles.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins without adding a separator, so the folder has to end in one, as the folders from the test
// helpers do.
std::string SkinFile(const std::string& folder) {
    return folder + "Skin.ini";
}

TEST(GeneratedSkin, LoadsWholeWithItsRequiredSizes) {
    CSkinRes skin;
    // Load answers 1 only for a skin read to its end and 0 when it stopped. The check is fatal
    // because the rest relies on the loaded pieces.
    ASSERT_EQ(skin.Load(SkinFile(skintest::GeneratedSkinFolder()).c_str()), 1);
    EXPECT_EQ(std::string(skin.GetSkinFolder()), skintest::GeneratedSkinFolder());
    // Loaded through the bitmap loader at their file sizes.
    CSkinRes& s = skin;
    EXPECT_EQ(s.GetTabBmp1()->GetSize(), CSize(50, 27));
    EXPECT_EQ(s.GetTabBmp2()->GetSize(), CSize(50, 27));
    CMyBitmap* bitmaps[] = {s.GetBtnMax(),      s.GetBtnMin(),      s.GetBtnClose(),
                            s.GetBtnNormal(),   s.GetDlgBorderTL(), s.GetDlgBorderTM(),
                            s.GetDlgBorderTR(), s.GetDlgBorderL(),  s.GetDlgBorderR(),
                            s.GetDlgBorderBL(), s.GetDlgBorderBM(), s.GetDlgBorderBR(),
                            s.GetLoginBk(),     s.GetLoginBk2(),    s.GetPopMsgBk2Bitmap()};
    for (CMyBitmap* b : bitmaps) {
        ASSERT_NE(b, nullptr);
        // A pointer alone does not show that the picture was read, so the bitmap's own flag is
        // checked as well.
        EXPECT_EQ(b->m_loaded, 1);
    }
    // The frame pieces fit the skin's numbers; caption buttons fit the caption.
    EXPECT_EQ(s.GetDlgBorderTL()->GetBitmapHeight(), s.GetTitleHeight());
    // The top pieces have to be as high as the caption and the side pieces as wide as their
    // borders, because the frame takes its measures from the skin's numbers and not from the
    // pictures.
    EXPECT_EQ(s.GetDlgBorderTM()->GetBitmapHeight(), s.GetTitleHeight());
    EXPECT_EQ(s.GetDlgBorderBM()->GetBitmapHeight(), s.GetBorderBottom());
    EXPECT_EQ(s.GetDlgBorderL()->GetBitmapWidth(), s.GetBorderLeft());
    EXPECT_EQ(s.GetDlgBorderR()->GetBitmapWidth(), s.GetBorderRight());
    // The strip is divided into four cells; a remainder would shift the later cells against their
    // pictures.
    EXPECT_EQ(s.GetBtnClose()->GetBitmapWidth() % 4, 0);
    // The buttons start 5 pixels below the window's top, so one of 18 reaches down to 23 and fits
    // a caption of 30.
    EXPECT_LE(s.GetBtnClose()->GetBitmapHeight() + 5, s.GetTitleHeight());

    Gdiplus::Image* images[] = {s.GetTreeTopImage(),   s.GetStartPng1(),     s.GetStartPng2(),
                                s.GetExitPng1(),       s.GetExitPng2(),      s.GetLoginBtnVesk(),
                                s.GetLoginBtnAli(),    s.GetLoginBtnClose(), s.GetDeskImage(),
                                s.GetEmptySeatImage(), s.GetBmpToLeft(),     s.GetBmpToRight(),
                                s.GetWaitImage(),      s.GetPopMsgBk(),      s.GetPopMsgClose(),
                                s.GetPopMsgBk2Image(), s.GetPopMsgClose2()};
    for (Gdiplus::Image* image : images) {
        // Not enough by itself: a GDI+ image object exists even when its file could not be opened.
        // The width is what tells the two apart.
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->GetWidth(), 0u); // the file was found and decoded
    }
    // The image buttons have the indices 0 to 26.
    for (int i = 0; i < 27; ++i) {
        ASSERT_NE(s.GetPngButton(i), nullptr) << i;
        EXPECT_GT(s.GetPngButton(i)->GetWidth(), 0u) << i;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(s.GetPosImage(i), nullptr) << i;
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(s.GetButtonPoint(i), nullptr) << i;
    EXPECT_GE(s.GetTreeIconList()->GetImageCount(), 4);
    EXPECT_GE(s.GetWaitFrameCount(), 1);
    // The wait picture is a row of equally wide frames, so its width must divide evenly: 4 frames
    // of 32 pixels need exactly 128.
    EXPECT_EQ(s.GetWaitImage()->GetWidth() % s.GetWaitFrameCount(), 0u);
    EXPECT_GE(s.GetTextCount(), 1);
    EXPECT_GE(s.GetFaceMap()->GetCount(), 12);
    CString style;
    int id = -1;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetStyleText(i, style, id), 1) << i;
    EXPECT_FALSE(s.GetFaceSystemPath().IsEmpty());
    EXPECT_FALSE(s.GetTreeBkPath().IsEmpty());
    EXPECT_EQ(skin.GetColorKey(), RGB(255, 0, 255));
    skin.FreeAll();
    // After freeing, the accessor answers null instead of handing out a pointer to a deleted
    // picture.
    EXPECT_EQ(skin.GetPngButton(0), nullptr);
    skin.FreeAll(); // a second call does nothing
}

TEST(SkinLoad, MissingFileKeepsTheBuiltInValues) {
    CSkinRes skin;
    // A null path and a path that leads nowhere fail alike, and the same object takes both in turn
    // without losing its built-in numbers.
    EXPECT_EQ(skin.Load(nullptr), 0);
    EXPECT_EQ(skin.Load("Z:\\no\\such\\Skin.ini"), 0);
    EXPECT_EQ(skin.GetTitleHeight(), 30);
    EXPECT_EQ(skin.GetBorderLeft(), 6);
    EXPECT_EQ(skin.GetBorderBottom(), 27);
    EXPECT_EQ(skin.GetTitleTextColor(false), RGB(128, 128, 128));
    // The numbers have built-in values but the pictures have none, so code that draws with an
    // unloaded skin must expect null.
    EXPECT_EQ(skin.GetBtnClose(), nullptr);
}

TEST(SkinLoad, EmptyRequiredKeyStopsAndKeepsWhatWasRead) {
    const std::string folder = skintest::CopyOfSkin("emptykey");
    // The keys are read in a fixed order, and the first required one that is empty ends the load.
    // The checks below show the order: the close button and the bottom right corner come before
    // this key, the top left corner and the tabs after it.
    skintest::SetKey(folder, "dialog", "dlg_borderl", "");
    // A value that would show if it were read: the colour would become RGB(1, 2, 3), so the black
    // found below proves that the load never got this far.
    skintest::SetKey(folder, "login_dlg", "color_edt_text", "1 2 3");
    CSkinRes skin;
    // Failure does not roll back: the pieces read so far stay in the object.
    EXPECT_EQ(skin.Load(SkinFile(folder).c_str()), 0);
    EXPECT_NE(skin.GetBtnClose(), nullptr);    // read before the stop
    EXPECT_NE(skin.GetDlgBorderBR(), nullptr); // likewise
    EXPECT_EQ(skin.GetDlgBorderL(), nullptr);  // the empty key
    EXPECT_EQ(skin.GetDlgBorderTL(), nullptr); // after the stop
    EXPECT_EQ(skin.GetTabBmp1(), nullptr);
    EXPECT_EQ(skin.GetEditTextColor(), RGB(0, 0, 0)); // a later key keeps its built-in value
}

// A number key whose value is not a number keeps the key's default, as an
// absent one does; the generated skin's frame pictures still load.
TEST(SkinLoad, NumbersThatAreNotNumbersKeepTheirDefaults) {
    const std::string folder = skintest::CopyOfSkin("wordnumbers");
    skintest::SetKey(folder, "number", "title_height", "tall");
    skintest::SetKey(folder, "number", "border_left", "wide");
    skintest::SetKey(folder, "number", "border_right", "");
    skintest::SetKey(folder, "number", "border_bottom", "12px");
    CSkinRes skin;
    // Unlike an empty picture key, a bad number does not stop the load.
    EXPECT_EQ(skin.Load(SkinFile(folder).c_str()), 1);
    EXPECT_EQ(skin.GetTitleHeight(), 30);
    // The default used when the key is read, 30, differs from the 6 that an object without a
    // loaded file answers. A file with a bad value and a missing file therefore give different
    // left borders.
    EXPECT_EQ(skin.GetBorderLeft(), 30);
    EXPECT_EQ(skin.GetBorderRight(), 30);
    // Reading ends at the first character that is not a digit, so "12px" counts as 12 and not as a
    // bad value.
    EXPECT_EQ(skin.GetBorderBottom(), 12);
}

TEST(SkinLoad, BitmapThatDoesNotLoadStops) {
    const std::string folder = skintest::CopyOfSkin("badbitmap");
    // The key has a value but the file does not exist. For this bitmap that stops the load just as
    // an empty key does.
    skintest::SetKey(folder, "bk", "bk_style2", "bk\\missing.bmp");
    CSkinRes skin;
    EXPECT_EQ(skin.Load(SkinFile(folder).c_str()), 0);
    // The frame's pieces are read before the backgrounds and stay; the tree's top picture and the
    // second tab come later and remain null.
    EXPECT_NE(skin.GetDlgBorderTR(), nullptr);
    EXPECT_EQ(skin.GetTreeTopImage(), nullptr);
    EXPECT_EQ(skin.GetTabBmp2(), nullptr);
}

TEST(SkinLoad, NoImageButtonsStopsBeforeTheLoginPictures) {
    const std::string folder = skintest::CopyOfSkin("nobuttons");
    // A count of zero is an error for the image buttons, whereas the list of button points may be
    // empty and the load still succeeds.
    skintest::SetKey(folder, "png_btn", "btn_count", "0");
    CSkinRes skin;
    EXPECT_EQ(skin.Load(SkinFile(folder).c_str()), 0);
    // The tabs come before the image buttons in the reading order; the start button, login and
    // message pictures come after them.
    EXPECT_NE(skin.GetTabBmp1(), nullptr);
    EXPECT_EQ(skin.GetPngButton(0), nullptr);
    EXPECT_EQ(skin.GetStartPng1(), nullptr);
    EXPECT_EQ(skin.GetLoginBk(), nullptr);
    EXPECT_EQ(skin.GetPopMsgBk(), nullptr);
    EXPECT_EQ(skin.GetPopMsgBk2Image(), nullptr);
}

TEST(SkinLoad, MissingTreeIconIsSkippedButAnEmptyOneStops) {
    const std::string missing = skintest::CopyOfSkin("iconmissing");
    skintest::SetKey(missing, "TreeCtrl", "tc_ico_count", "3");
    // Names a file that does not exist. Three icons are announced and two arrive, so the list
    // closes up and the third key's icon moves to the second place.
    skintest::SetKey(missing, "TreeCtrl", "tc_ico2", "tree\\nothere.bmp");
    CSkinRes skipped;
    EXPECT_EQ(skipped.Load(SkinFile(missing).c_str()), 1);
    EXPECT_EQ(skipped.GetTreeIconList()->GetImageCount(), 2);

    const std::string empty = skintest::CopyOfSkin("iconempty");
    skintest::SetKey(empty, "TreeCtrl", "tc_ico_count", "3");
    skintest::SetKey(empty, "TreeCtrl", "tc_ico2", "");
    CSkinRes stopped;
    EXPECT_EQ(stopped.Load(SkinFile(empty).c_str()), 0);
    // The first icon was added before the stop and remains in the list.
    EXPECT_EQ(stopped.GetTreeIconList()->GetImageCount(), 1);
}

TEST(SkinLoad, IndexedAccessorsAnswerNothingOutsideTheirLists) {
    const std::string folder = skintest::CopyOfSkin("shortlists");
    // The lists are cut shorter than the fixed indices the windows use, so the accessors have to
    // guard their bounds themselves.
    skintest::SetKey(folder, "dlg_room", "pos_count", "2");
    skintest::SetKey(folder, "text", "text_count", "1");
    skintest::SetKey(folder, "color_list", "count", "1");
    skintest::SetKey(folder, "style_text", "count", "1");
    skintest::SetKey(folder, "btn_point", "btn_count", "0");
    CSkinRes skin;
    ASSERT_EQ(skin.Load(SkinFile(folder).c_str()), 1);
    // The lobby's windows ask for fixed indices: positions 0-4, colours 0-5,
    // styles 0-3.
    EXPECT_NE(skin.GetPosImage(1), nullptr);
    // One index below the list, the first one past its end, and one further out.
    for (int i : {-1, 2, 4})
        EXPECT_EQ(skin.GetPosImage(i), nullptr) << i;
    EXPECT_FALSE(skin.GetText(0).IsEmpty());
    EXPECT_TRUE(skin.GetText(1).IsEmpty());
    EXPECT_TRUE(skin.GetText(-1).IsEmpty());
    EXPECT_EQ(skin.GetListColor(0), RGB(0, 0, 0)); // color1 of the generated skin is black
    // Outside the list the answer is black, the same colour as the first entry; a caller cannot
    // tell from the colour whether the index was valid.
    EXPECT_EQ(skin.GetListColor(5), RGB(0, 0, 0));
    // Both start with values that differ from the expected ones, so the checks below can see that
    // a failed call clears them and does not leave the old contents.
    CString text = "x";
    int id = 7;
    EXPECT_EQ(skin.GetStyleText(0, text, id), 1);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(skin.GetStyleText(3, text, id), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(id, 0);
    EXPECT_EQ(skin.GetButtonPoint(0), nullptr);
    EXPECT_EQ(skin.GetPngButton(-1), nullptr);
    // 26 is the last button, so 27 is the first index past the end.
    EXPECT_EQ(skin.GetPngButton(27), nullptr);
    EXPECT_NE(skin.GetPngButton(26), nullptr);
}

TEST(SkinLoad, ListColoursAndPointsReadByIndex) {
    const std::string folder = skintest::CopyOfSkin("values");
    // Colour keys count from 1 and indices from 0, so color2 is index 1. Only the low 8 bits of a
    // part are kept: 300 - 256 = 44.
    skintest::SetKey(folder, "color_list", "color2", "300 0 0");
    // Here the number in the key is the index itself: btn1 is read back at index 1. Coordinates
    // may be negative.
    skintest::SetKey(folder, "btn_point", "btn1", "12 -34");
    CSkinRes skin;
    ASSERT_EQ(skin.Load(SkinFile(folder).c_str()), 1);
    EXPECT_EQ(skin.GetListColor(1), RGB(44, 0, 0));
    ASSERT_NE(skin.GetButtonPoint(1), nullptr);
    EXPECT_EQ(skin.GetButtonPoint(1)->x, 12);
    EXPECT_EQ(skin.GetButtonPoint(1)->y, -34);
}

TEST(SkinLoad, FaceMapKeepsTheFirstFileOfACode) {
    const std::string folder = skintest::CopyOfSkin("faces");
    // Gives a second face a code that is already taken. The lookup must still name the first file,
    // and the duplicate must not stop the load.
    skintest::SetKey(folder, "face", "face_text_1", "/000");
    CSkinRes skin;
    ASSERT_EQ(skin.Load(SkinFile(folder).c_str()), 1);
    EXPECT_EQ(std::string(skin.GetFaceMap()->Lookup("/000")), folder + "face\\f00.gif");
    // An unknown code gives an empty path, which callers can test for.
    EXPECT_TRUE(skin.GetFaceMap()->Lookup("/zz").IsEmpty());
}

TEST(SkinLoad, SaveUserNameWritesTheKeyBack) {
    // A copy of its own, because this test writes into the skin file and the generated skin is
    // shared with other tests.
    const std::string folder = skintest::CopyOfSkin("username");
    CSkinRes skin;
    ASSERT_EQ(skin.Load(SkinFile(folder).c_str()), 1);
    // Read back through the system's own call, so the check sees the file and not the object's
    // memory. The default "?" would appear if the key were missing.
    char value[64] = {};
    EXPECT_NE(skin.SaveUserName("player01"), 0);
    ::GetPrivateProfileStringA("text", "text_user", "?", value, sizeof value,
                               SkinFile(folder).c_str());
    EXPECT_STREQ(value, "player01");
    // An empty name is stored as an empty value and does not remove the key; otherwise the next
    // read would return "?".
    EXPECT_NE(skin.SaveUserName(""), 0);
    ::GetPrivateProfileStringA("text", "text_user", "?", value, sizeof value,
                               SkinFile(folder).c_str());
    EXPECT_STREQ(value, "");
    EXPECT_TRUE(skin.GetUserName().IsEmpty()); // the in-memory value is not changed
}

} // namespace
