// CSkinRes: the lobby's skin, read once from "Skin\Style1\Skin.ini" and the
// pictures it names, handed to the windows through small accessors.
//
// One object per process, a member of the application object: constructed
// with built-in values, filled by Load at start-up before any window opens,
// read-only afterwards (SaveUserName writes one key back to the file), and
// FreeAll at exit before GDI+ shuts down. A load that stops (a missing
// required value, a bitmap that does not load, no image buttons) keeps what
// it read and the built-in values of every later key; the accessors then
// answer null for what is missing, and the indexed ones answer null, empty,
// black or 0 for an index outside their list.
//
// Bitmaps (CMyBitmap) are device-dependent bitmaps for plain and keyed
// copies and window shapes; images are GDI+ images (PNG with alpha) drawn
// by the frame kinds and the lobby's buttons. Every file name in the skin
// file is relative to the skin file's folder.
//
// Threads: the user-interface thread only.
#pragma once

#include "BmpImageList.h"
#include "CString.h"
#include "Geometry.h"
#include "MyBitmap.h"
#include "SkinStringMap.h"

#include <windows.h>

#include <vector>

namespace Gdiplus {
class Image;
}

class CDC;

// A [btn_point] position.
struct SkinPoint {
    int x;
    int y;
};

class CSkinRes {
public:
    CSkinRes();
    virtual ~CSkinRes();
    CSkinRes(const CSkinRes&) = delete;
    CSkinRes& operator=(const CSkinRes&) = delete;

    // ---- life cycle and file --------------------------------------------------
    // 1 when every section was read, 0 when the file did not open or the
    // load stopped.
    int Load(const char* path);
    // Deletes every image and empties the counted lists; a second call does
    // nothing.
    void FreeAll();
    // Writes [text] text_user into the skin file; non-zero on success.
    int SaveUserName(const char* name);

    // ---- drawing ------------------------------------------------------------
    // The 49 x 49 nine-cell bitmap as a frame over the rectangle, the inside
    // filled with colour.
    int DrawNinePatch(CMyBitmap* bitmap, CDC* dc, int left, int top, int right, int bottom,
                      COLORREF colour);
    int FillStateColor(CDC* dc, const RECT& rect, int kind);
    // A skinned background of kind 1 to 6; 0 for any other kind.
    int DrawFrame(CDC* dc, const RECT& rect, int kind);
    int TileImageH(CDC* dc, const RECT& rect, Gdiplus::Image* image);
    int Draw3SliceH(CDC* dc, const RECT& rect, Gdiplus::Image* image);
    int DrawLogo(CDC* dc, int x, int y);

    // ---- accessors ----------------------------------------------------------
    COLORREF GetColorKey() const { return m_colorKey; }
    COLORREF GetTitleTextColor(bool active) const { return active ? m_titleText1 : m_titleText2; }
    COLORREF GetBkColor(int kind) const;
    COLORREF GetRightBkColor1() const { return m_rightBkColor1; }
    COLORREF GetRightBkColor2() const { return m_rightBkColor2; }
    COLORREF GetRightTextColor1() const { return m_rightTextColor1; }
    COLORREF GetRightTextColor2() const { return m_rightTextColor2; }
    COLORREF GetRightTextBk1() const { return m_rightTextBk1; }
    COLORREF GetRightTextBk2() const { return m_rightTextBk2; }
    int GetTitleHeight() const { return m_titleHeight; }
    int GetBorderLeft() const { return m_borderLeft; }
    int GetBorderRight() const { return m_borderRight; }
    int GetBorderBottom() const { return m_borderBottom; }
    CMyBitmap* GetBtnMax() { return Loaded(m_btnMax); }
    CMyBitmap* GetBtnMin() { return Loaded(m_btnMin); }
    CMyBitmap* GetBtnClose() { return Loaded(m_btnClose); }
    CMyBitmap* GetBtnNormal() { return Loaded(m_btnNormal); }
    CMyBitmap* GetDlgBorderTL() { return Loaded(m_dlgBorderTL); }
    CMyBitmap* GetDlgBorderTM() { return Loaded(m_dlgBorderTM); }
    CMyBitmap* GetDlgBorderTR() { return Loaded(m_dlgBorderTR); }
    CMyBitmap* GetDlgBorderL() { return Loaded(m_dlgBorderL); }
    CMyBitmap* GetDlgBorderR() { return Loaded(m_dlgBorderR); }
    CMyBitmap* GetDlgBorderBL() { return Loaded(m_dlgBorderBL); }
    CMyBitmap* GetDlgBorderBM() { return Loaded(m_dlgBorderBM); }
    CMyBitmap* GetDlgBorderBR() { return Loaded(m_dlgBorderBR); }
    CString GetTreeBkPath() const { return m_treeBkPath; }
    CBmpImageList* GetTreeIconList() { return &m_treeIcons; }
    Gdiplus::Image* GetTreeTopImage() const { return m_treeTop; }
    COLORREF GetTabColor(int kind) const;
    COLORREF GetTabTextColor() const { return m_tabTextColor; }
    CMyBitmap* GetTabBmp1() { return Loaded(m_tabBmp1); }
    CMyBitmap* GetTabBmp2() { return Loaded(m_tabBmp2); }
    Gdiplus::Image* GetPngButton(int index) const;
    CMyBitmap* GetLoginBk() { return Loaded(m_loginBk); }
    CMyBitmap* GetLoginBk2() { return &m_loginBk2; }
    COLORREF GetEditBkColor() const { return m_editBkColor; }
    COLORREF GetEditTextColor() const { return m_editTextColor; }
    COLORREF GetLoginTextColor() const { return m_loginTextColor; }
    CRect GetUserEditRect() const { return m_userEditRect; }
    CRect GetPassEditRect() const { return m_passEditRect; }
    CRect GetLoginInfoRect() const { return m_loginInfoRect; }
    CRect GetLoginWebRect() const { return m_loginWebRect; }
    int GetStartBtnX() const { return m_startBtnX; }
    int GetStartBtnY() const { return m_startBtnY; }
    int GetExitBtnX() const { return m_exitBtnX; }
    int GetExitBtnY() const { return m_exitBtnY; }
    Gdiplus::Image* GetStartPng1() const { return m_startPng1; }
    Gdiplus::Image* GetStartPng2() const { return m_startPng2; }
    Gdiplus::Image* GetExitPng1() const { return m_exitPng1; }
    Gdiplus::Image* GetExitPng2() const { return m_exitPng2; }
    Gdiplus::Image* GetLoginBtnVesk() const { return m_loginBtnVesk; }
    Gdiplus::Image* GetLoginBtnAli() const { return m_loginBtnAli; }
    Gdiplus::Image* GetLoginBtnClose() const { return m_loginBtnClose; }
    Gdiplus::Image* GetDeskImage() const { return m_desk; }
    Gdiplus::Image* GetEmptySeatImage() const { return m_emptySeat; }
    // Null for an index outside [dlg_room]'s list.
    Gdiplus::Image* GetPosImage(int index) const;
    const SkinPoint* GetButtonPoint(int index) const;
    CString GetUserName() const { return m_userName; }
    int GetTextCount() const { return m_textCount; }
    // Empty for an index outside [text]'s list.
    CString GetText(int index) const;
    Gdiplus::Image* GetBmpToLeft() const { return m_bmpToLeft; }
    Gdiplus::Image* GetBmpToRight() const { return m_bmpToRight; }
    int GetWaitFrameCount() const { return m_waitFrameCount; }
    Gdiplus::Image* GetWaitImage() const { return m_waitImage; }
    CString GetFaceSystemPath() const { return m_faceSystemPath; }
    CSkinStringMap* GetFaceMap() { return &m_faceMap; }
    // Black for an index outside [color_list]'s list.
    COLORREF GetListColor(int index) const;
    // 1 with the pair of that index; 0, an empty text and id 0 outside the
    // list.
    int GetStyleText(int index, CString& text, int& id) const;
    Gdiplus::Image* GetPopMsgBk() const { return m_popMsgBk; }
    Gdiplus::Image* GetPopMsgClose() const { return m_popMsgClose; }
    Gdiplus::Image* GetPopMsgBk2Image() const { return m_popMsgBk2Image; }
    Gdiplus::Image* GetPopMsgClose2() const { return m_popMsgClose2; }
    CMyBitmap* GetPopMsgBk2Bitmap() { return &m_popMsgBk2Bitmap; }

    // The skin file's full path and its folder (with the last backslash).
    CString GetSkinPath() const { return m_skinPath; }
    CString GetSkinFolder() const { return m_skinFolder; }

private:
    static CMyBitmap* Loaded(CMyBitmap& bitmap) { return bitmap.m_loaded ? &bitmap : nullptr; }
    bool LoadSections();
    COLORREF ReadColour(const char* section, const char* key, COLORREF fallback) const;
    int ReadInt(const char* section, const char* key, int fallback) const;
    CString ReadText(const char* section, const char* key) const;
    // A required file name as a full path; false when it is empty.
    bool ReadPath(const char* section, const char* key, CString& path) const;
    bool ReadBitmap(const char* section, const char* key, CMyBitmap& bitmap) const;
    bool ReadImage(const char* section, const char* key, Gdiplus::Image*& image) const;
    CRect ReadRect(const char* section, const char* key) const;
    SkinPoint ReadPoint(const char* section, const char* key) const;

    CString m_skinPath;
    CString m_skinFolder;

    // [color]
    COLORREF m_colorKey, m_titleText1, m_titleText2, m_bkColor1, m_bkColor2;
    COLORREF m_rightBkColor1, m_rightBkColor2, m_rightTextColor1, m_rightTextColor2;
    COLORREF m_rightTextBk1, m_rightTextBk2;
    // [number]
    int m_titleHeight, m_borderLeft, m_borderRight, m_borderBottom;
    // [dialog]
    CMyBitmap m_btnMax, m_btnMin, m_btnClose, m_btnNormal, m_dlgBg;
    CMyBitmap m_dlgBorderBL, m_dlgBorderBM, m_dlgBorderBR, m_dlgBorderL, m_dlgBorderR;
    CMyBitmap m_dlgBorderTL, m_dlgBorderTM, m_dlgBorderTR;
    // [bk]
    CMyBitmap m_bkStyle1, m_bkStyle2;
    Gdiplus::Image* m_topBk = nullptr;
    Gdiplus::Image* m_listTop = nullptr;
    // [TreeCtrl]
    COLORREF m_treeMaskColor;
    Gdiplus::Image* m_treeTop = nullptr;
    CString m_treeBkPath;
    int m_treeIconCount = 0;
    CBmpImageList m_treeIcons;
    // [TabCtrl]
    COLORREF m_tabBkColor, m_tabTextColor, m_tabTextUsColor;
    Gdiplus::Image* m_tabBk = nullptr;
    CMyBitmap m_tabBmp1, m_tabBmp2;
    // [png], [png_btn]
    Gdiplus::Image* m_logo = nullptr;
    std::vector<Gdiplus::Image*> m_pngButtons;
    // [login_dlg]
    COLORREF m_loginColorKey, m_editBkColor, m_editTextColor, m_loginTextColor, m_loginBkColor;
    CRect m_userEditRect, m_passEditRect, m_loginInfoRect, m_loginWebRect;
    int m_startBtnX = 0, m_startBtnY = 0, m_exitBtnX = 0, m_exitBtnY = 0;
    Gdiplus::Image* m_startPng1 = nullptr;
    Gdiplus::Image* m_startPng2 = nullptr;
    Gdiplus::Image* m_exitPng1 = nullptr;
    Gdiplus::Image* m_exitPng2 = nullptr;
    CMyBitmap m_loginBk, m_loginBk2;
    Gdiplus::Image* m_loginBtnVesk = nullptr;
    Gdiplus::Image* m_loginBtnAli = nullptr;
    Gdiplus::Image* m_loginBtnClose = nullptr;
    // [dlg_room]
    Gdiplus::Image* m_roomTop = nullptr;
    Gdiplus::Image* m_desk = nullptr;
    Gdiplus::Image* m_emptySeat = nullptr;
    std::vector<Gdiplus::Image*> m_posImages;
    // [btn_point]
    std::vector<SkinPoint*> m_buttonPoints;
    // [text]
    CString m_userName;
    int m_textCount = 0;
    std::vector<CString> m_texts;
    // [hide_btn]
    Gdiplus::Image* m_bmpToLeft = nullptr;
    Gdiplus::Image* m_bmpToRight = nullptr;
    // [enter_wait]
    COLORREF m_waitBkColor;
    int m_waitFrameCount = 0;
    int m_waitFrameTime = 500;
    Gdiplus::Image* m_waitImage = nullptr;
    // [face]
    CString m_faceSystemPath;
    CSkinStringMap m_faceMap;
    // [color_list], [style_text]
    std::vector<COLORREF> m_listColors;
    std::vector<CString> m_styleTexts;
    std::vector<int> m_styleIds;
    // [pop_msg]
    Gdiplus::Image* m_popMsgBk = nullptr;
    Gdiplus::Image* m_popMsgClose = nullptr;
    CMyBitmap m_popMsgBk2Bitmap;
    Gdiplus::Image* m_popMsgBk2Image = nullptr;
    Gdiplus::Image* m_popMsgClose2 = nullptr;
};
