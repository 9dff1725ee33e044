// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

#include "DlgLeft.h"

#include "DlgCartoon.h"
#include "LobbyData.h"
#include "MyVeskGameApp.h"
#include "PaintDC.h"
#include "ReceivedValue.h"
#include "SkinPicture.h"
#include "resource.h"

#include <cstdio>
#include <memory>

namespace {

// Paints the account values and the online total above a tree view, and turns actions on the tree
// into commands for another window. Painting copies the values out of the lobby store under its
// lock, while tree item data is read under the tree's own data lock. Commands with text leave
// through PostText as posted messages that carry a heap string. They go to m_commandTarget, which
// OnInitDialog sets to the parent if nobody chose one. The range of an item's data id decides
// whether it is handled as a game, a category or a group.
const CRect kAvatarAt(25, 27, 25, 27);
const CRect kMoneyRect(156, 27, 239, 38);
const CRect kNameRect(12, 80, 93, 98);
const CRect kValue7Rect(156, 45, 239, 58);
const CRect kValue8Rect(156, 63, 239, 76);
const CRect kValue9Rect(156, 79, 239, 97);
const CRect kTotalRect(18, 104, 238, 118);

using TreeGuard = CAutoLock<CTreeDataList>;

// The rectangle is taken by value because DrawText wants a writable one and the callers pass
// constants. DT_NOPREFIX keeps an ampersand in a nickname from turning into an underline.
void DrawValue(CDC& dc, const std::string& text, CRect rect, UINT align) {
    ::DrawTextA(dc.GetSafeHdc(), text.c_str(), -1, &rect,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLeft, CDialog)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_NOTIFY(NM_DBLCLK, CDlgLeft::kTreeId, &CDlgLeft::OnTreeDblClk)
ON_NOTIFY(TVN_SELCHANGEDA, CDlgLeft::kTreeId, &CDlgLeft::OnTreeSelChanged)
ON_NOTIFY(TVN_SELCHANGEDW, CDlgLeft::kTreeId, &CDlgLeft::OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, CDlgLeft::kTreeId, &CDlgLeft::OnTreeClick)
END_MESSAGE_MAP()

CDlgLeft::CDlgLeft() : CDialog(IDD_LEFT, nullptr) {
    // The template holds a tree view: its class must exist before the dialog.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
}

CDlgLeft::~CDlgLeft() = default;

BOOL CDlgLeft::OnInitDialog() {
    CDialog::OnInitDialog();
    m_initialised = 1;
    // A target set before the window is created is kept.
    if (!m_commandTarget && GetParent()) m_commandTarget = GetParent()->GetSafeHwnd();
    m_tree.SubclassDlgItem(kTreeId, this);
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    m_tree.SetImageList(skin.GetTreeIconList());
    m_tree.SetTextColor(RGB(255, 255, 255));
    m_tree.SetBkColor(skin.GetListColor(5));
    LayoutTree();
    return TRUE;
}

void CDlgLeft::OnDestroy() {
    // The items go before the data they point to.
    if (m_tree.GetSafeHwnd()) {
        // One lock covers both steps, so another holder of it cannot meet items whose data is
        // already gone.
        TreeGuard lock(&m_tree.DataList());
        m_tree.DeleteAllItems();
        m_tree.ClearData();
    }
    Default();
}

void CDlgLeft::LayoutTree() {
    if (!m_tree.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int top = skinpicture::Height(CMyVeskGameApp::Get()->m_skin.GetTreeTopImage());
    // Leaves 10 pixels above and below the tree. With a client 500 high and a top picture of 60,
    // the tree starts at y = 70 and is 420 high, ending at 490. A client too small for this gives
    // a negative height, which becomes 0 below.
    const int height = client.Height() - (top + 10) - 10;
    m_tree.MoveWindow(client.left + 11, client.top + top + 10, client.Width() - 22,
                      height > 0 ? height : 0, TRUE);
}

void CDlgLeft::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created; OnInitDialog does the first
    // layout itself.
    if (m_initialised) LayoutTree();
}

BOOL CDlgLeft::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    // The order matters: the fill covers the whole client area, and the frame and the top picture
    // go over it. OnPaint then draws its texts on this background.
    dc->FillSolidRect(&client, skin.GetBkColor(1));
    skin.DrawFrame(dc, client, 1);
    Gdiplus::Image* top = skin.GetTreeTopImage();
    skinpicture::DrawSlice(dc->GetSafeHdc(), top, 10, 10, 0, skinpicture::Width(top),
                           skinpicture::Height(top));
    return TRUE;
}

void CDlgLeft::OnPaint() {
    CPaintDC dc(this);
    CSkinRes& skin = CMyVeskGameApp::Get()->m_skin;
    // The values are copied so that the store's lock is released before any drawing starts.
    std::string money, name, value7, value8, value9;
    int sex = 0;
    {
        CLobbyData* store = CLobbyData::Instance();
        CAutoLock<LobbyStoreLock> lock(&store->m_lock);
        money = store->m_money;
        name = store->m_nickName;
        value7 = store->m_moneyVesk;
        value8 = store->m_gouWuJuan;
        value9 = store->m_extra;
        sex = store->m_sex;
    }
    // A sex of 1 takes picture 3, any other value picture 2.
    Gdiplus::Image* avatar = skin.GetPosImage(sex == 1 ? 3 : 2);
    skinpicture::DrawSlice(dc.GetSafeHdc(), avatar, kAvatarAt.left, kAvatarAt.top, 0,
                           skinpicture::Width(avatar), skinpicture::Height(avatar));
    // The font is null when the dialog uses the system font; the device context then keeps its
    // own.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    ::SetTextColor(dc.GetSafeHdc(), m_valueColour);
    DrawValue(dc, money, kMoneyRect, DT_LEFT);
    DrawValue(dc, name, kNameRect, DT_CENTER);
    DrawValue(dc, value7, kValue7Rect, DT_LEFT);
    DrawValue(dc, value8, kValue8Rect, DT_LEFT);
    DrawValue(dc, value9, kValue9Rect, DT_LEFT);
    ::SetTextColor(dc.GetSafeHdc(), m_totalColour);
    char total[64];
    std::snprintf(total, sizeof(total), "在线人数[%d人]", m_onlineTotal);
    DrawValue(dc, total, kTotalRect, DT_LEFT);
    if (oldFont) ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CDlgLeft::RedrawUserValues() {
    if (!GetSafeHwnd()) return;
    // The background must be erased (TRUE): the texts are drawn transparent, so new digits would
    // otherwise land on top of the old ones.
    for (const CRect* r : {&kMoneyRect, &kNameRect, &kValue7Rect, &kValue8Rect, &kValue9Rect})
        InvalidateRect(r, TRUE);
}

void CDlgLeft::RedrawTotal() {
    if (GetSafeHwnd()) InvalidateRect(&kTotalRect, TRUE);
}

// Searches the list in order and takes the first match. The code is copied out under the lock, so
// the caller keeps no pointer into the store.
bool CDlgLeft::FindGame(int gameId, std::string& code) {
    CLobbyData* store = CLobbyData::Instance();
    CAutoLock<LobbyStoreLock> lock(&store->m_lock);
    for (GameEntry* game : store->m_gameList) {
        if (ClampedAtoi(game->id) != gameId) continue;
        code = game->name;
        return true;
    }
    return false;
}

void CDlgLeft::PostText(WPARAM command, const CString& text) {
    // A posted message is handled after this method has returned, so the text must live on the
    // heap. Once the post succeeds the receiver owns the string and must delete it; without a
    // target, or when the post fails, it is deleted here.
    auto* heap = new CString(text);
    if (!m_commandTarget ||
        !::PostMessageA(m_commandTarget, WM_LOBBY_COMMAND, command, reinterpret_cast<LPARAM>(heap)))
        delete heap;
}

void CDlgLeft::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // Held to the end, because data and parent point into the locked list. PostText does not wait
    // for the receiver, so the lock is not held while a command is carried out.
    TreeGuard lock(&m_tree.DataList());
    HTREEITEM item = m_tree.GetSelectedItem();
    CTreeData* data = m_tree.GetData(item);
    if (!data) return;
    const int id = data->m_dataId;
    char text[64];
    if (id > CTreeData::kGameBase && id < CTreeData::kCategoryBase) {
        // The page gets the id without its base: kGameBase + 5 gives "javascript:instro(1,5)".
        std::snprintf(text, sizeof(text), "javascript:instro(1,%d)", id - CTreeData::kGameBase);
        PostText(7, text);
    } else if (id > CTreeData::kCategoryBase && id < 100000) {
        std::snprintf(text, sizeof(text), "javascript:instro(2,%d)", id - CTreeData::kCategoryBase);
        PostText(7, text);
        // Command 13 carries the category's address and is left out when there is none.
        if (!data->m_address.IsEmpty()) PostText(13, data->m_address);
    } else if (CTreeData::IsGroupId(id)) {
        std::snprintf(text, sizeof(text), "javascript:instro(3,%d)", id);
        PostText(7, text);
        // A group has its address taken from the item above it in the tree.
        CTreeData* parent = m_tree.GetData(m_tree.GetParentItem(item));
        if (parent && !parent->m_address.IsEmpty()) PostText(13, parent->m_address);
    }
}

void CDlgLeft::OnTreeDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    int id = 0;
    CString rooms;
    int count = 0;
    {
        // The id and the room list are copied in this block, so that the lock is gone before
        // anything is posted or a dialog opens.
        TreeGuard lock(&m_tree.DataList());
        CTreeData* data = m_tree.GetData(m_tree.GetSelectedItem());
        if (!data) return;
        id = data->m_dataId;
        if (CTreeData::IsGroupId(id)) count = data->RoomIdList(rooms);
    }
    if (CTreeData::IsGroupId(id)) {
        // A group without rooms does nothing, and in neither case does it go on to the game check
        // below.
        if (count > 0) PostText(6, rooms);
        return;
    }
    if (id < CTreeData::kGameBase || id >= CTreeData::kCategoryBase) return;
    std::string code;
    if (!FindGame(id - CTreeData::kGameBase, code)) return;
    // The offer runs modal loops in which the tree may be rebuilt: nothing
    // of the tree is held across it.
    CMyVeskGameApp* app = CMyVeskGameApp::Get();
    // The offer is made when the client is missing. A result of 1 posts command 5, which has no
    // text and so nothing for the receiver to free.
    if (!app->IsGameClientInstalled(code.c_str()) && app->OfferClientDownload(code.c_str()) == 1 &&
        m_commandTarget)
        ::PostMessageA(m_commandTarget, WM_LOBBY_COMMAND, 5, 0);
}

void CDlgLeft::OnTreeClick(NMHDR*, LRESULT* result) {
    *result = 0;
}
