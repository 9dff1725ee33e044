/*
 * Fills the skin object from an INI file and hands the results out. Load checks that the file
 * opens, stores its path and folder, then runs LoadSections, which walks the sections in a fixed
 * order through the small Read helpers and stops at the first required value that fails. The
 * helpers all read through m_skinPath, and file names are resolved against m_skinFolder, so both
 * must be set before any section is read. Images and button points are owned here through raw
 * pointers: the accessors lend them out, and they stay valid until FreeAll or the destructor
 * deletes them.
 */
#include "SkinRes.h"

#include "SkinText.h"

// clang-format off
#include <windows.h>
#include <gdiplus.h>
// clang-format on

#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGrey200 = RGB(200, 200, 200);

// The first call only measures. Because the length is passed as -1, the result counts the
// terminator: "abc" gives 4, and the final resize to wcslen cuts the string back to 3. If the
// conversion fails, the length is 0, the string is one zero character, and the resize leaves it
// empty.
std::wstring Wide(const char* text) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// Takes the pointer by reference so that the owner's own variable becomes null. Deleting null does
// nothing, so a second pass over the same member is harmless.
void DeleteImage(Gdiplus::Image*& image) {
    delete image;
    image = nullptr;
}

// Builds the key of a counted entry: "btn%d" with 3 gives "btn3". The format must hold exactly one
// int conversion. Whether counting starts at 0 or 1 differs by section, so take it from each loop.
CString Numbered(const char* format, int n) {
    CString key;
    key.Format(format, n);
    return key;
}

} // namespace

// These values hold until Load reaches the matching key, and they are not the same as the
// fallbacks in LoadSections. The left border is 6 here, but becomes 30 once [number] is read
// without a border_left key. Changing one set does not change the other.
CSkinRes::CSkinRes()
    : m_colorKey(kMagenta), m_titleText1(kWhite), m_titleText2(RGB(128, 128, 128)),
      m_bkColor1(kBlack), m_bkColor2(kBlack), m_rightBkColor1(kBlack), m_rightBkColor2(kBlack),
      m_rightTextColor1(kBlack), m_rightTextColor2(kBlack), m_rightTextBk1(kWhite),
      m_rightTextBk2(kWhite), m_titleHeight(30), m_borderLeft(6), m_borderRight(6),
      m_borderBottom(27), m_treeMaskColor(kBlack), m_tabBkColor(kBlack), m_tabTextColor(kWhite),
      m_tabTextUsColor(kBlack), m_loginColorKey(kBlack), m_editBkColor(kBlack),
      m_editTextColor(kBlack), m_loginTextColor(kBlack), m_loginBkColor(kWhite),
      m_waitBkColor(kBlack) {}

// GDI+ must still be running if any image is left at this point, since deleting one calls into it.
// After an earlier FreeAll the image pointers are null and the lists empty, so nothing remains to
// delete.
CSkinRes::~CSkinRes() {
    FreeAll();
    for (SkinPoint* point : m_buttonPoints)
        delete point;
    m_buttonPoints.clear();
}

void CSkinRes::FreeAll() {
    // The list holds the addresses of the members, not copies of the pointers, so DeleteImage can
    // null the members themselves. A new single image member has to be added here, or it is never
    // deleted.
    for (Gdiplus::Image** image :
         {&m_topBk,          &m_listTop,       &m_treeTop,   &m_tabBk,    &m_logo,
          &m_startPng1,      &m_startPng2,     &m_exitPng1,  &m_exitPng2, &m_loginBtnVesk,
          &m_loginBtnAli,    &m_loginBtnClose, &m_roomTop,   &m_desk,     &m_emptySeat,
          &m_bmpToLeft,      &m_bmpToRight,    &m_waitImage, &m_popMsgBk, &m_popMsgClose,
          &m_popMsgBk2Image, &m_popMsgClose2})
        DeleteImage(*image);
    for (Gdiplus::Image*& image : m_pngButtons)
        DeleteImage(image);
    m_pngButtons.clear();
    for (Gdiplus::Image*& image : m_posImages)
        DeleteImage(image);
    m_posImages.clear();
    for (SkinPoint* point : m_buttonPoints)
        delete point;
    m_buttonPoints.clear();
    // The list and its count are reset together, so GetTextCount cannot report entries that
    // GetText no longer has.
    m_texts.clear();
    m_textCount = 0;
}

// ---- reading values -----------------------------------------------------------

COLORREF CSkinRes::ReadColour(const char* section, const char* key, COLORREF fallback) const {
    // The default passed to the system call is empty, so a missing key and an empty value look the
    // same to the parser, which also receives the fallback. The call cuts a longer value to fit
    // the buffer and terminates it.
    char buffer[1000] = {};
    ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, m_skinPath);
    return skintext::ColourFromText(buffer, fallback);
}

int CSkinRes::ReadInt(const char* section, const char* key, int fallback) const {
    char buffer[512] = {};
    ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, m_skinPath);
    return skintext::IntFromText(buffer, fallback);
}

// A missing key gives an empty string, the same as a key with no value. At most 511 characters are
// kept.
CString CSkinRes::ReadText(const char* section, const char* key) const {
    char buffer[512] = {};
    ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, m_skinPath);
    return CString(buffer);
}

// Only the presence of a name is tested, not whether the file exists. The folder already ends in a
// backslash, so plain joining is enough. On false, path is left as it was.
bool CSkinRes::ReadPath(const char* section, const char* key, CString& path) const {
    const CString name = ReadText(section, key);
    if (name.IsEmpty()) return false;
    path = m_skinFolder + name;
    return true;
}

// False covers both a missing name and a file that does not load; the reload is not attempted
// without a name.
bool CSkinRes::ReadBitmap(const char* section, const char* key, CMyBitmap& bitmap) const {
    CString path;
    return ReadPath(section, key, path) && bitmap.ReloadFromFile(path);
}

// True means that the key names a file. The status of the new image is not examined, so unlike
// ReadBitmap this does not stop the load over a file that cannot be decoded. The old image is
// deleted only once a name is found, so a missing key leaves it in place. The pointer passed in
// must therefore be null or own its image.
bool CSkinRes::ReadImage(const char* section, const char* key, Gdiplus::Image*& image) const {
    CString path;
    if (!ReadPath(section, key, path)) return false;
    DeleteImage(image);
    image = new Gdiplus::Image(Wide(path).c_str());
    return true;
}

// The four numbers are left, top, right and bottom, not a position and a size: 10, 20, 110, 40
// gives a rectangle 100 wide and 20 high.
CRect CSkinRes::ReadRect(const char* section, const char* key) const {
    char buffer[1000] = {};
    ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, m_skinPath);
    int v[4];
    skintext::ReadNumbers(buffer, v, 4);
    return CRect(v[0], v[1], v[2], v[3]);
}

SkinPoint CSkinRes::ReadPoint(const char* section, const char* key) const {
    char buffer[1000] = {};
    ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, m_skinPath);
    int v[2];
    skintext::ReadNumbers(buffer, v, 2);
    return SkinPoint{v[0], v[1]};
}

// ---- loading ------------------------------------------------------------------

int CSkinRes::Load(const char* path) {
    if (!path) return 0;
    // The file is opened only to learn whether it can be. The profile calls answer a missing file
    // with their defaults, so without this test it would look like a skin with every key absent.
    // The share flags let the open succeed while another program has the file open for reading or
    // writing.
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    ::CloseHandle(file);
    // The profile calls look for a bare file name in the Windows directory, while the open above
    // uses the current one, so callers should pass a full path.
    m_skinPath = path;
    // The backslash is kept: "Skin\Style1\Skin.ini" gives the folder "Skin\Style1\". A path
    // without one gives an empty folder, and the picture names are then used as they stand.
    const int slash = m_skinPath.ReverseFind('\\');
    m_skinFolder = slash >= 0 ? m_skinPath.Left(slash + 1) : CString();
    return LoadSections() ? 1 : 0;
}

// The order of the sections matters when a load stops: everything read before the stop is kept,
// and everything after it stays at the constructor's values. Colours, numbers, rectangles and
// plain texts have fallbacks and do not stop the load; required file names do.
bool CSkinRes::LoadSections() {
    m_colorKey = ReadColour("color", "color_key", kMagenta);
    m_titleText1 = ReadColour("color", "title_text1", kWhite);
    m_titleText2 = ReadColour("color", "title_text2", RGB(128, 128, 128));
    m_bkColor1 = ReadColour("color", "bk_color1", kGrey200);
    m_bkColor2 = ReadColour("color", "bk_color2", kGrey200);
    m_rightBkColor1 = ReadColour("color", "right_bk_color1", kWhite);
    m_rightBkColor2 = ReadColour("color", "right_bk_color2", kWhite);
    m_rightTextColor1 = ReadColour("color", "right_text_color1", kWhite);
    m_rightTextColor2 = ReadColour("color", "right_text_color2", kWhite);
    m_rightTextBk1 = ReadColour("color", "right_text_bk1", kWhite);
    m_rightTextBk2 = ReadColour("color", "right_text_bk2", kWhite);

    m_titleHeight = ReadInt("number", "title_height", 30);
    m_borderLeft = ReadInt("number", "border_left", 30);
    m_borderRight = ReadInt("number", "border_right", 30);
    m_borderBottom = ReadInt("number", "border_bottom", 30);

    // The chain ends at the first failure, so the bitmaps named after it are not attempted.
    if (!ReadBitmap("dialog", "btn_max", m_btnMax) || !ReadBitmap("dialog", "btn_min", m_btnMin) ||
        !ReadBitmap("dialog", "btn_close", m_btnClose) ||
        !ReadBitmap("dialog", "btn_normal", m_btnNormal) ||
        !ReadBitmap("dialog", "dlg_bg", m_dlgBg))
        return false;
    // Pairs each key with its member so that one loop can load all the border pieces and stop at
    // the first that fails.
    const struct {
        const char* key;
        CMyBitmap* bitmap;
    } borders[] = {{"dlg_borderbl", &m_dlgBorderBL}, {"dlg_borderbm", &m_dlgBorderBM},
                   {"dlg_borderbr", &m_dlgBorderBR}, {"dlg_borderl", &m_dlgBorderL},
                   {"dlg_borderr", &m_dlgBorderR},   {"dlg_bordertl", &m_dlgBorderTL},
                   {"dlg_bordertm", &m_dlgBorderTM}, {"dlg_bordertr", &m_dlgBorderTR}};
    for (const auto& border : borders) {
        if (!ReadBitmap("dialog", border.key, *border.bitmap)) return false;
    }

    if (!ReadBitmap("bk", "bk_style1", m_bkStyle1) || !ReadBitmap("bk", "bk_style2", m_bkStyle2) ||
        !ReadImage("bk", "top_bk", m_topBk) || !ReadImage("bk", "list_top", m_listTop))
        return false;

    m_treeMaskColor = ReadColour("TreeCtrl", "tc_mask_color", kMagenta);
    if (!ReadImage("TreeCtrl", "tc_top", m_treeTop) ||
        !ReadPath("TreeCtrl", "tc_bk1", m_treeBkPath))
        return false;
    m_treeIconCount = ReadInt("TreeCtrl", "tc_ico_count", 0);
    // The list has to exist before icons are added to it, and the mask colour has to be read
    // before the loop uses it. Each icon is 16 x 16.
    m_treeIcons.CreateOnce(16, 16);
    if (!m_treeIcons.IsCreated()) return false;
    for (int i = 1; i <= m_treeIconCount; ++i) {
        CString icon;
        // A missing name stops the load, whereas a named file that does not load does not.
        if (!ReadPath("TreeCtrl", Numbered("tc_ico%d", i), icon)) return false;
        m_treeIcons.AddBitmapFile(icon, m_treeMaskColor); // a file that does not load is skipped
    }

    m_tabBkColor = ReadColour("TabCtrl", "tab_bk_color", kWhite);
    m_tabTextColor = ReadColour("TabCtrl", "tab_text_color", kWhite);
    m_tabTextUsColor = ReadColour("TabCtrl", "tab_text_us_color", kWhite);
    if (!ReadImage("TabCtrl", "tab_bk", m_tabBk) || !ReadBitmap("TabCtrl", "tab_bmp1", m_tabBmp1) ||
        !ReadBitmap("TabCtrl", "tab_bmp2", m_tabBmp2) || !ReadImage("png", "logo", m_logo))
        return false;

    const int buttons = ReadInt("png_btn", "btn_count", 0);
    // At least one image button is required; the room positions further down may be absent.
    if (buttons <= 0) return false;
    for (int i = 0; i < buttons; ++i) {
        // Starts at null because ReadImage deletes whatever the pointer held. The image joins the
        // list only after success, so the list holds no nulls and a stop here leaks nothing.
        Gdiplus::Image* image = nullptr;
        if (!ReadImage("png_btn", Numbered("btn%d", i), image)) return false;
        m_pngButtons.push_back(image);
    }

    m_loginColorKey = ReadColour("login_dlg", "color_key", kMagenta);
    m_editBkColor = ReadColour("login_dlg", "color_edt_bk", kBlack);
    m_editTextColor = ReadColour("login_dlg", "color_edt_text", kWhite);
    m_loginTextColor = ReadColour("login_dlg", "color_text", kBlack);
    m_loginBkColor = ReadColour("login_dlg", "color_bk", kWhite);
    m_userEditRect = ReadRect("login_dlg", "user_edt_rect");
    m_passEditRect = ReadRect("login_dlg", "pass_edt_rect");
    m_loginInfoRect = ReadRect("login_dlg", "login_info_rect");
    m_loginWebRect = ReadRect("login_dlg", "login_web");
    m_startBtnX = ReadInt("login_dlg", "start_btn_x", 0);
    m_startBtnY = ReadInt("login_dlg", "start_btn_y", 0);
    m_exitBtnX = ReadInt("login_dlg", "exit_btn_x", 0);
    m_exitBtnY = ReadInt("login_dlg", "exit_btn_y", 0);
    if (!ReadImage("login_dlg", "start_png1", m_startPng1) ||
        !ReadImage("login_dlg", "start_png2", m_startPng2) ||
        !ReadImage("login_dlg", "exit_png1", m_exitPng1) ||
        !ReadImage("login_dlg", "exit_png2", m_exitPng2) ||
        !ReadBitmap("login_dlg", "login_bk", m_loginBk) ||
        !ReadBitmap("login_dlg", "login_bk2", m_loginBk2) ||
        !ReadImage("login_dlg", "btn_Vesk", m_loginBtnVesk) ||
        !ReadImage("login_dlg", "btn_ali", m_loginBtnAli) ||
        !ReadImage("login_dlg", "btn_close", m_loginBtnClose))
        return false;

    if (!ReadImage("dlg_room", "room_top", m_roomTop) || !ReadImage("dlg_room", "desk", m_desk) ||
        !ReadImage("dlg_room", "empty_seat", m_emptySeat))
        return false;
    const int positions = ReadInt("dlg_room", "pos_count", 0);
    // Keys count from 1 but the list from 0, so "pos1" is GetPosImage(0). A count of 0 or less
    // skips the loop and is accepted.
    for (int i = 1; i <= positions; ++i) {
        Gdiplus::Image* image = nullptr;
        if (!ReadImage("dlg_room", Numbered("pos%d", i), image)) return false;
        m_posImages.push_back(image);
    }

    const int points = ReadInt("btn_point", "btn_count", 0);
    // Each point is allocated separately and owned by the list. GetButtonPoint lends out the
    // pointer, which dies with FreeAll.
    for (int i = 0; i < points; ++i)
        m_buttonPoints.push_back(new SkinPoint(ReadPoint("btn_point", Numbered("btn%d", i))));

    m_userName = ReadText("text", "text_user");
    m_textCount = ReadInt("text", "text_count", 0);
    for (int i = 0; i < m_textCount; ++i)
        m_texts.push_back(ReadText("text", Numbered("text%d", i)));
    // A negative count has already skipped the loop, so raising it to 0 makes it agree with the
    // empty list.
    if (m_textCount < 0) m_textCount = 0;

    if (!ReadImage("hide_btn", "bmp_to_left", m_bmpToLeft) ||
        !ReadImage("hide_btn", "bmp_to_right", m_bmpToRight))
        return false;

    m_waitBkColor = ReadColour("enter_wait", "bk_color", kWhite);
    m_waitFrameCount = ReadInt("enter_wait", "frame", 0);
    m_waitFrameTime = ReadInt("enter_wait", "frame_time", 500);
    if (!ReadImage("enter_wait", "png_wait", m_waitImage)) return false;

    if (!ReadPath("face", "face_system", m_faceSystemPath)) return false;
    const int faces = ReadInt("face", "face_count", 0);
    for (int i = 0; i < faces; ++i) {
        // Both halves are read with ReadText rather than ReadPath, so an entry with a missing key
        // does not stop the load.
        const CString code = ReadText("face", Numbered("face_text_%d", i));
        const CString file = ReadText("face", Numbered("face_file_%d", i));
        m_faceMap.Add(code, m_skinFolder + file);
    }

    const int colours = ReadInt("color_list", "count", 0);
    // "color1" lands at index 0, so GetListColor(0) returns it.
    for (int i = 1; i <= colours; ++i)
        m_listColors.push_back(ReadColour("color_list", Numbered("color%d", i), kBlack));

    const int styles = ReadInt("style_text", "count", 0);
    for (int i = 1; i <= styles; ++i) {
        // Text and id are added in the same pass, which keeps the two lists equally long.
        // GetStyleText relies on this when it checks the index against the texts alone.
        m_styleTexts.push_back(ReadText("style_text", Numbered("text%d", i)));
        m_styleIds.push_back(ReadInt("style_text", Numbered("id%d", i), 0));
    }

    if (!ReadImage("pop_msg", "bk", m_popMsgBk) ||
        !ReadImage("pop_msg", "btn_close", m_popMsgClose))
        return false;
    CString second;
    // The same key feeds both a bitmap and a GDI+ image. The path is read separately here because
    // ReadBitmap would also return false for a file that does not load, and only a missing name
    // should stop the load.
    if (!ReadPath("pop_msg", "bk2", second)) return false;
    m_popMsgBk2Bitmap.ReloadFromFile(second); // the bitmap may fail without stopping
    if (!ReadImage("pop_msg", "bk2", m_popMsgBk2Image) ||
        !ReadImage("pop_msg", "btn_close2", m_popMsgClose2))
        return false;
    return true;
}

// Null is turned into an empty text because the system call would take a null value as an order to
// delete the key. Only the file changes: GetUserName goes on returning the name that Load read.
int CSkinRes::SaveUserName(const char* name) {
    return ::WritePrivateProfileStringA("text", "text_user", name ? name : "", m_skinPath);
}

// ---- accessors ----------------------------------------------------------------

COLORREF CSkinRes::GetBkColor(int kind) const {
    // Any kind other than 1 or 2 is white, whereas FillStateColor paints grey for such a kind.
    return kind == 1 ? m_bkColor1 : kind == 2 ? m_bkColor2 : kWhite;
}

COLORREF CSkinRes::GetTabColor(int kind) const {
    // Kind 1 is the value of tab_bk_color and kind 2 that of tab_text_us_color.
    return kind == 1 ? m_tabBkColor : kind == 2 ? m_tabTextUsColor : kWhite;
}

// The image stays owned by the skin, so the caller must not delete it or keep it past FreeAll.
Gdiplus::Image* CSkinRes::GetPngButton(int index) const {
    return index >= 0 && index < static_cast<int>(m_pngButtons.size()) ? m_pngButtons[index]
                                                                       : nullptr;
}

Gdiplus::Image* CSkinRes::GetPosImage(int index) const {
    return index >= 0 && index < static_cast<int>(m_posImages.size()) ? m_posImages[index]
                                                                      : nullptr;
}

const SkinPoint* CSkinRes::GetButtonPoint(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttonPoints.size()) ? m_buttonPoints[index]
                                                                         : nullptr;
}

CString CSkinRes::GetText(int index) const {
    return index >= 0 && index < static_cast<int>(m_texts.size()) ? m_texts[index] : CString();
}

COLORREF CSkinRes::GetListColor(int index) const {
    return index >= 0 && index < static_cast<int>(m_listColors.size()) ? m_listColors[index]
                                                                       : kBlack;
}

int CSkinRes::GetStyleText(int index, CString& text, int& id) const {
    // The outputs are set on this path too, so a caller that ignores the result does not read
    // stale values.
    if (index < 0 || index >= static_cast<int>(m_styleTexts.size())) {
        text.Empty();
        id = 0;
        return 0;
    }
    text = m_styleTexts[index];
    id = m_styleIds[index];
    return 1;
}
