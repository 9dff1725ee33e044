// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

// clang-format off
#include "DlgRight.h"
#include <gdiplus.h>
// clang-format on

#include "DataExchange.h"
#include "ExColorDlg.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MyVeskGameApp.h"
#include "MyVeskGameDlg.h"
#include "RoomChatText.h"
#include "resource.h"

#include <memory>
#include <string>

namespace {

using StoreGuard = CAutoLock<LobbyStoreLock>;
using PaneGuard = CAutoLock<CCirSecLock>;

const COLORREF kWhite = RGB(255, 255, 255);
const char kTooFast[] = "对不起,你说话的速度太快,请休息一下!\r\n";
const char kNotSent[] = "没有连接到游戏服务器,你的消息没有发出!\r\n";
const char kHeadings[] = "昵称,90;游戏币,90;性别,40;总局数,50;赢,50;输,50;平局,50;断线,50";
const int kInputLimit = 256;

enum Design { kList, kChat, kInput, kSend, kFaces, kColor, kClear };

CSkinRes& Skin() {
    return CMyVeskGameApp::Get()->m_skin;
}

// The eight cells of a player's row.
CStringArray RowTexts(const RoomPlayerRecord& p) {
    CStringArray texts;
    for (const std::string* text : {&p.NiChen, &p.Money})
        texts.Add(text->c_str());
    texts.Add(p.sex == 1 ? "女" : "男");
    for (const std::string* text : {&p.Total, &p.Win, &p.Lose, &p.Draw, &p.Disconnected})
        texts.Add(text->c_str());
    return texts;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgRight, CDialog)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_MOVE, &CDlgRight::OnMove)
ON_BN_CLICKED(IDC_RIGHT_SEND, &CDlgRight::OnSend)
ON_MESSAGE(CExComboBox::kEnterMessage, &CDlgRight::OnEnter)
ON_BN_CLICKED(IDC_RIGHT_FACES, &CDlgRight::OnFaces)
ON_BN_CLICKED(IDC_RIGHT_COLOR, &CDlgRight::OnColor)
ON_BN_CLICKED(IDC_RIGHT_CLEAR, &CDlgRight::OnClear)
ON_MESSAGE(WM_LOBBY_FACE_CHOSEN, &CDlgRight::OnInsertFace)
ON_MESSAGE(WM_LOBBY_ROOM_CHAT, &CDlgRight::OnLobbyMessage)
END_MESSAGE_MAP()

CDlgRight::CDlgRight() : CDialog(IDD_RIGHT, nullptr) {
    loom::LoadRichEdit2();
}

CDlgRight::~CDlgRight() = default;

void CDlgRight::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RIGHT_PLAYERS, m_players);
    DDX_Control(dx, IDC_RIGHT_CHAT, m_chat);
    DDX_Control(dx, IDC_RIGHT_INPUT, m_input);
    DDX_Control(dx, IDC_RIGHT_SEND, m_send);
    DDX_Control(dx, IDC_RIGHT_FACES, m_faces);
    DDX_Control(dx, IDC_RIGHT_COLOR, m_color);
    DDX_Control(dx, IDC_RIGHT_CLEAR, m_clear);
}

BOOL CDlgRight::OnInitDialog() {
    CDialog::OnInitDialog();
    CSkinRes& skin = Skin();
    const COLORREF fill = skin.GetBkColor(2);
    struct Look {
        CPngButton1* button;
        int images[4];
    };
    const Look looks[] = {{&m_send, {17, 18, 17, 17}},
                          {&m_faces, {14, 14, 14, 14}},
                          {&m_color, {15, 15, 15, 15}},
                          {&m_clear, {16, 16, 16, 16}}};
    for (const Look& look : looks) {
        look.button->SetImages(skin.GetPngButton(look.images[0]), skin.GetPngButton(look.images[1]),
                               skin.GetPngButton(look.images[2]),
                               skin.GetPngButton(look.images[3]));
        look.button->SetFillColor(fill);
    }
    m_input.LimitText(kInputLimit);

    m_chat.SetFaceMap(skin.GetFaceMap());
    m_chat.SetGifFailureHandler([](const CString& description) {
        CMyVeskGameApp::Get()->PostMessageBox(description, "提示", 0, 0, 0, 0);
    });
    m_faceSel.SetFaceMap(skin.GetFaceMap());
    m_faceSel.SetReceiver(this);
    m_faceSel.Create(IDD_FACESEL, this);
    m_faceSel.ShowWindow(SW_HIDE);

    m_chat.SetBackgroundColor(FALSE, skin.GetRightBkColor2());
    m_chatColor = skin.GetRightTextColor2();

    ReadDesignRects();

    m_players.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_players.SetBkColor(skin.GetRightBkColor1());
    m_players.SetTextBkColor(skin.GetRightBkColor1());
    m_players.SetTextColor(skin.GetRightTextColor1());
    m_players.SetRowColors(skin.GetRightTextBk1(), skin.GetRightTextBk2());
    m_players.SetHeadings(kHeadings);
    m_players.LoadColumnWidths();

    for (int i = 0; i < skin.GetTextCount(); ++i)
        m_input.AddString(skin.GetText(i));

    m_chat.SendMessage(EM_SETREADONLY, TRUE, 0);
    m_initialised = 1;
    CRect client;
    GetClientRect(&client);
    if (client.Width() > 0) LayoutControls();
    return TRUE;
}

void CDlgRight::ReadDesignRects() {
    CWnd* controls[7] = {&m_players, &m_chat, &m_input, &m_send, &m_faces, &m_color, &m_clear};
    for (int i = 0; i < 7; ++i)
        controls[i]->GetWindowRect(&m_design[i]);
}

BOOL CDlgRight::PreTranslateMessage(MSG* msg) {
    // Escape never closes the pane; everything else is the dialog's.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgRight::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    Skin().DrawFrame(dc, client, 1);
    return TRUE;
}

void CDlgRight::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (m_initialised) LayoutControls();
}

LRESULT CDlgRight::OnMove(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (m_initialised) {
        CWnd* controls[7] = {&m_players, &m_chat, &m_input, &m_send, &m_faces, &m_color, &m_clear};
        for (CWnd* control : controls)
            control->Invalidate(TRUE);
    }
    return result;
}

void CDlgRight::LayoutControls() {
    PaneGuard guard(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int sendW = m_design[kSend].Width(), sendH = m_design[kSend].Height();
    const int faceW = m_design[kFaces].Width(), faceH = m_design[kFaces].Height();
    const int colorW = m_design[kColor].Width();
    const int clearW = m_design[kClear].Width();
    const int inputH = m_design[kInput].Height();
    const int b = h - sendH - faceH - 10;
    m_players.MoveWindow(16, 16, w - 32, h / 2 - 26, TRUE);
    m_chat.MoveWindow(16, h / 2 - 5, w - 32, b - (h / 2 - 5), TRUE);
    m_faces.MoveWindow(16, b, faceW, faceH, TRUE);
    m_color.MoveWindow(16 + faceW + 10, b, colorW, faceH, TRUE);
    m_clear.MoveWindow(16 + faceW + 10 + colorW + 10, b, clearW, faceH, TRUE);
    const int sendX = w - 16 - sendW;
    m_send.MoveWindow(sendX, b + faceH, sendW, sendH, TRUE);
    // A drop-down list's window height is its edit's; its list drops below.
    CRect input;
    m_input.GetWindowRect(&input);
    m_input.MoveWindow(16, b + faceH + 5, sendX - 21 - 16,
                       input.Height() > 0 ? input.Height() : inputH, TRUE);
    CWnd* controls[7] = {&m_players, &m_chat, &m_input, &m_send, &m_faces, &m_color, &m_clear};
    for (CWnd* control : controls)
        control->Invalidate(TRUE);
    Invalidate(TRUE);
}

void CDlgRight::AppendText(const char* text, COLORREF colour) {
    PaneGuard guard(this);
    m_chat.AppendText(roomchat::UnescapeChat(text ? text : "").c_str(), colour);
}

void CDlgRight::ClearChat() {
    m_chat.ClearAll();
}

LRESULT CDlgRight::OnEnter(WPARAM, LPARAM) {
    OnSend();
    return 0;
}

void CDlgRight::OnSend() {
    PaneGuard guard(this);
    CString text;
    m_input.GetWindowText(text);
    const std::string escaped = roomchat::EscapeChat(text.GetString());
    if (escaped.empty()) return;
    if (!m_throttle.Pass(::GetTickCount())) {
        AppendText(kTooFast, kWhite);
        m_chat.ScrollToEnd();
        return;
    }
    CLobbyChatMsg line;
    line.sysmsg = 0;
    line.colour = m_chatColor;
    line.chatcontent = escaped;
    line.messageplace = "room";
    line.sendto = "0";
    CLobbyData* store = CLobbyData::Instance();
    {
        StoreGuard storeGuard(&store->m_lock);
        line.playername = store->m_nickName;
    }
    CMyVeskGameDlg* main = CMyVeskGameApp::Get()->m_mainDlg;
    if (!main || !main->SendRoomChat(line)) {
        const char* refusal = main ? main->ChatRefusal() : nullptr;
        AppendText(refusal ? refusal : kNotSent, kWhite);
        m_chat.ScrollToEnd();
    }
    m_input.SetWindowText("");
}

void CDlgRight::OnFaces() {
    CRect button;
    m_faces.GetWindowRect(&button);
    const int height =
        roomchat::FacePickerHeight(m_chat.GetFaceMap() ? m_chat.GetFaceMap()->GetCount() : 0);
    m_faceSel.MoveWindow(button.left, button.bottom - height, roomchat::kFacePickerWidth, height,
                         TRUE);
    m_faceSel.ShowWindow(SW_SHOW);
}

LRESULT CDlgRight::OnInsertFace(WPARAM, LPARAM lParam) {
    const char* code = reinterpret_cast<const char*>(lParam);
    if (!code || !*code) return 0;
    CString text;
    m_input.GetWindowText(text);
    text += code;
    m_input.SetWindowText(text);
    return 0;
}

void CDlgRight::OnColor() {
    CRect button;
    m_color.GetWindowRect(&button);
    CExColorDlg chooser(m_chatColor, 0, this);
    chooser.SetPosition(button.left, button.top - 270);
    if (chooser.DoModal() == IDOK) m_chatColor = chooser.GetColor();
}

void CDlgRight::OnClear() {
    ClearChat();
}

LRESULT CDlgRight::OnLobbyMessage(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CMessage> message(reinterpret_cast<CMessage*>(lParam));
    if (!message) return 0;
    try {
        switch (wParam) {
        case kChat:
            AddChatLine(static_cast<const CLobbyChatMsg&>(*message));
            break;
        case kPlayerLeave:
            OnPlayerLeave(static_cast<const CRoomPlayerLeave&>(*message).playerID.c_str());
            break;
        case kPlayerList:
            OnPlayerList(static_cast<const CRoomPlayerList&>(*message));
            break;
        case kPlayerInfo:
            OnPlayerInfo(static_cast<const CRoomPlayerRef&>(*message).player);
            break;
        default:
            break;
        }
    } catch (...) {
    }
    return 0;
}

void CDlgRight::AddChatLine(const CLobbyChatMsg& line) {
    CLobbyData* store = CLobbyData::Instance();
    StoreGuard storeGuard(&store->m_lock);
    PaneGuard guard(this);
    if (line.sysmsg == 1) {
        m_chat.InsertGif(Skin().GetFaceSystemPath());
        AppendText(line.chatcontent.c_str(), line.colour);
    } else {
        CString name;
        name.Format("[%s]: ", line.playername.c_str());
        AppendText(name, kWhite);
        AppendText((line.chatcontent + "\r\n").c_str(), line.colour);
    }
    m_chat.ScrollToEnd();
}

int CDlgRight::FindRow(const char* nickname) {
    const int rows = m_players.GetItemCount();
    for (int row = 0; row < rows; ++row)
        if (m_players.GetItemText(row, 0) == nickname) return row;
    return -1;
}

int CDlgRight::AddPlayerRow(const RoomPlayerRecord& player, int value) {
    const int row = m_players.AddItem(RowTexts(player));
    if (row >= 0) m_players.SetItemValue(row, value);
    return row;
}

void CDlgRight::OnPlayerList(const CRoomPlayerList& list) {
    CLobbyData* store = CLobbyData::Instance();
    StoreGuard storeGuard(&store->m_lock);
    PaneGuard guard(this);
    m_players.DeleteAllItems();
    m_rowCounter = 0;
    std::vector<std::string> nicknames;
    for (const RoomPlayerRecord* p : list.players)
        nicknames.push_back(p ? p->NiChen : std::string());
    for (const auto& row : roomchat::PlayerRows(nicknames, store->m_nickName)) {
        if (list.players[row.first]) AddPlayerRow(*list.players[row.first], row.second);
    }
    m_rowCounter = static_cast<int>(list.players.size());
}

void CDlgRight::OnPlayerInfo(const RoomPlayerRecord& player) {
    CLobbyData* store = CLobbyData::Instance();
    StoreGuard storeGuard(&store->m_lock);
    PaneGuard guard(this);
    const int row = FindRow(player.NiChen.c_str());
    if (row >= 0) {
        const CStringArray texts = RowTexts(player);
        for (int cell = 1; cell < 8; ++cell)
            m_players.SetItemText(row, cell, texts[cell]);
        return;
    }
    AddPlayerRow(player, ++m_rowCounter);
    CString line;
    line.Format("[%s]进入房间\r\n", player.NiChen.c_str());
    AppendText(line, kWhite);
}

void CDlgRight::OnPlayerLeave(const char* nickname) {
    CLobbyData* store = CLobbyData::Instance();
    StoreGuard storeGuard(&store->m_lock);
    PaneGuard guard(this);
    const int row = FindRow(nickname);
    if (row < 0) return;
    m_players.DeleteItem(row);
    CString line;
    line.Format("[%s]离开房间\r\n", nickname);
    AppendText(line, kWhite);
}
