// The right pane in this process under Xvfb: the send interval's warning,
// the face picker's size and choice, face codes embedded as animated
// pictures, faces that cannot be embedded staying text with one report,
// and a screenshot of a room's players and chat.
// WinSock 2 before windows.h, for the connection engine's headers.
#include <winsock2.h>

// clang-format off
#include "DlgRight.h"
#include <gdiplus.h>
// clang-format on

#include "FaceImage.h"
#include "IGifAnimator.h"
#include "ImageOleTestSupport.h"
#include "LobbyData.h"
#include "LobbyMessages.h"
#include "MyVeskGameApp.h"
#include "SkinStringMap.h"
#include "WindowTest.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Pump() {
    MSG msg;
    while (loom::PumpOneMessage(msg)) {
    }
}

// The rich edit's whole text, its paragraph ends as "\n".
std::string ChatText(CExRichEdit& chat) {
    std::string text = chat.GetTextRange(0, chat.GetTextLength()).GetString();
    std::string out;
    for (char c : text)
        if (c != '\n') out += c == '\r' ? '\n' : c;
    return out;
}

std::string InputText(CDlgRight& pane) {
    char text[300] = "";
    ::GetDlgItemTextA(pane.GetSafeHwnd(), IDC_RIGHT_INPUT, text, sizeof(text));
    return text;
}

void Click(CDlgRight& pane, int id) {
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(pane.GetSafeHwnd(), id)));
}

RoomPlayerRecord* Player(const char* nick, int sex, const char* money, const char* games) {
    auto* p = new RoomPlayerRecord;
    p->NiChen = nick;
    p->sex = sex;
    p->Money = money;
    p->Total = games;
    p->Win = "3";
    p->Lose = "2";
    p->Draw = "1";
    p->Disconnected = "0";
    return p;
}

// The embedded objects of the chat: (character position, class) each.
std::vector<std::pair<long, CLSID>> Objects(CExRichEdit& chat) {
    std::vector<std::pair<long, CLSID>> objects;
    IRichEditOle* ole = nullptr;
    chat.SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    if (!ole) return objects;
    for (LONG i = 0; i < ole->GetObjectCount(); ++i) {
        REOBJECT object{};
        object.cbStruct = sizeof(object);
        if (ole->GetObject(i, &object, REO_GETOBJ_NO_INTERFACES) == S_OK)
            objects.emplace_back(object.cp, object.clsid);
    }
    ole->Release();
    return objects;
}

class RightPane : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The animated-picture class, registered from the installation folder.
        ASSERT_EQ(imageoletest::RunRegsvr32(""), 0);
    }
    void SetUp() override {
        CLobbyData::Instance()->m_nickName = "牌友";
        m_host.CreateEx(0, nullptr, "right pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        CRect(30, 30, 330, 650), nullptr, 0);
        ASSERT_TRUE(m_host.GetSafeHwnd());
        ASSERT_TRUE(m_pane.Create(IDD_RIGHT, &m_host));
        m_pane.MoveWindow(0, 0, 300, 620, TRUE);
        m_pane.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override {
        if (m_pane.GetSafeHwnd()) m_pane.DestroyWindow();
        if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    }
    void Post(WPARAM kind, CMessage* message) {
        m_pane.PostMessage(WM_LOBBY_ROOM_CHAT, kind, reinterpret_cast<LPARAM>(message));
        Pump();
    }
    CWnd m_host;
    CDlgRight m_pane;
};

TEST_F(RightPane, ASecondLineWithinTwoSecondsIsRefusedAndStays) {
    ::SetDlgItemTextA(m_pane.GetSafeHwnd(), IDC_RIGHT_INPUT, "a/b=c");
    Click(m_pane, IDC_RIGHT_SEND);
    // No room connection here: the line is dropped, the player told, the
    // input emptied.
    EXPECT_EQ(InputText(m_pane), "");
    EXPECT_EQ(ChatText(m_pane.ChatView()), "没有连接到游戏服务器,你的消息没有发出!\n");
    // Enter in the input sends as the button does.
    ::SetDlgItemTextA(m_pane.GetSafeHwnd(), IDC_RIGHT_INPUT, "again");
    m_pane.SendMessage(CExComboBox::kEnterMessage, 0, 0);
    Pump();
    EXPECT_EQ(InputText(m_pane), "again");
    EXPECT_EQ(ChatText(m_pane.ChatView()), "没有连接到游戏服务器,你的消息没有发出!\n"
                                           "对不起,你说话的速度太快,请休息一下!\n");
}

TEST_F(RightPane, EmptyInputSendsNothingAndWarnsNothing) {
    Click(m_pane, IDC_RIGHT_SEND);
    Click(m_pane, IDC_RIGHT_SEND);
    EXPECT_EQ(ChatText(m_pane.ChatView()), "");
}

TEST_F(RightPane, FacePickerOfTwelveFacesIsFiftyFourHighAndAClickTypesTheCode) {
    ASSERT_EQ(CMyVeskGameApp::Get()->m_skin.GetFaceMap()->GetCount(), 12);
    Click(m_pane, IDC_RIGHT_FACES);
    Pump();
    CDlgFaceSel& picker = m_pane.FacePicker();
    ASSERT_TRUE(::IsWindowVisible(picker.GetSafeHwnd()));
    CRect r, button;
    picker.GetWindowRect(&r);
    ::GetWindowRect(::GetDlgItem(m_pane.GetSafeHwnd(), IDC_RIGHT_FACES), &button);
    EXPECT_EQ(r.Height(), 54);
    EXPECT_EQ(r.Width(), 219);
    EXPECT_EQ(r.left, button.left);
    EXPECT_EQ(r.bottom, button.bottom);
    ASSERT_EQ(picker.Faces().size(), 12u);
    EXPECT_GE(picker.Faces()[0]->GetFrameCount(), 2);

    // Hovering the second face moves its preview frame on the picker's timer.
    picker.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30 + 12, 3 + 12));
    FaceImage* second = picker.Faces()[1];
    EXPECT_EQ(second->m_hovered, 1);
    EXPECT_TRUE(wintest::WaitFor([&] { return second->GetCurrentFrame() != 0; }, 3000, true));
    wintest::SavePng(wintest::CaptureWindow(picker.GetSafeHwnd()),
                     wintest::OutputDir("lobby") + "face-picker.png");

    ::SetDlgItemTextA(m_pane.GetSafeHwnd(), IDC_RIGHT_INPUT, "hi");
    picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30 + 12, 3 + 12));
    Pump();
    EXPECT_EQ(InputText(m_pane), "hi" + std::string(second->GetName()));
    EXPECT_FALSE(::IsWindowVisible(picker.GetSafeHwnd()));
}

TEST_F(RightPane, AFaceCodeInALineBecomesAnEmbeddedPicture) {
    ASSERT_EQ(CExRichEdit::IsGifControlAvailable(), 1);
    CExRichEdit& chat = m_pane.ChatView();
    std::vector<std::string> reports;
    chat.SetGifFailureHandler(
        [&](const CString& description) { reports.push_back(description.GetString()); });
    EXPECT_EQ(chat.AppendText("hi/000there/999/01", RGB(255, 255, 0)), 0);
    const auto objects = Objects(chat);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].first, 2);
    EXPECT_TRUE(::IsEqualCLSID(objects[0].second, CLSID_GifAnimator));
    // "hi", the picture, "there", then the code of no face and the cut one.
    EXPECT_EQ(chat.GetTextLength(), 15);
    EXPECT_EQ(std::string(chat.GetTextRange(8, 15).GetString()), "/999/01");
    EXPECT_TRUE(reports.empty());
}

TEST_F(RightPane, FacesThatCannotBeEmbeddedStayTextAndAreReportedOnce) {
    CSkinStringMap faces;
    faces.Add("/001", "C:\\no-such-folder\\missing.gif");
    CExRichEdit& chat = m_pane.ChatView();
    chat.SetFaceMap(&faces);
    std::vector<std::string> reports;
    chat.SetGifFailureHandler(
        [&](const CString& description) { reports.push_back(description.GetString()); });
    EXPECT_EQ(chat.AppendText("hi/001there\r", RGB(255, 0, 0)), 0);
    EXPECT_EQ(chat.AppendText("/001/001\r", RGB(255, 0, 0)), 0);
    EXPECT_EQ(ChatText(chat), "hi/001there\n/001/001\n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(chat.AppendText("", 0), -1);
}

TEST_F(RightPane, PlayersAndChatOfARoom) {
    auto* list = new CRoomPlayerList;
    list->players = {Player("甲", 1, "1200", "40"),   Player("乙", 0, "800", "12"),
                     Player("牌友", 0, "5000", "99"), Player("丁", 1, "30", "5"),
                     Player("小明", 0, "2600", "61"), Player("阿花", 1, "410", "23")};
    Post(CDlgRight::kPlayerList, list);
    struct Line {
        int sysmsg;
        const char* name;
        COLORREF colour;
        const char* content;
    };
    const Line lines[] = {
        {1, "", RGB(255, 160, 160), "欢迎来到欢乐斗地主房间\r\n"},
        {0, "甲", RGB(255, 255, 0), "大家好/000 一起来@_5玩"},
        {0, "小明", RGB(140, 230, 140), "/003/003 来了来了"},
        {0, "阿花", RGB(255, 200, 120), "今天手气不错/007/011"},
    };
    for (const Line& l : lines) {
        auto* chat = new CLobbyChatMsg;
        chat->sysmsg = l.sysmsg;
        chat->playername = l.name;
        chat->colour = l.colour;
        chat->chatcontent = l.content;
        Post(CDlgRight::kChat, chat);
    }
    auto* leave = new CRoomPlayerLeave;
    leave->playerID = "乙";
    Post(CDlgRight::kPlayerLeave, leave);

    CSortListCtrl& players = m_pane.PlayerList();
    ASSERT_EQ(players.GetItemCount(), 5);
    EXPECT_EQ(std::string(players.GetItemText(0, 0)), "牌友");
    EXPECT_EQ(std::string(players.GetItemText(1, 0)), "甲");
    EXPECT_EQ(std::string(players.GetItemText(1, 2)), "女");
    EXPECT_EQ(std::string(players.GetItemText(2, 0)), "丁");
    const std::string text = ChatText(m_pane.ChatView());
    EXPECT_NE(text.find("[甲]: 大家好"), std::string::npos) << text;
    EXPECT_NE(text.find("一起来/玩"), std::string::npos) << text;
    EXPECT_NE(text.find("[乙]离开房间"), std::string::npos) << text;
    // The system face and five faces of the lines.
    EXPECT_EQ(Objects(m_pane.ChatView()).size(), 6u);
    m_pane.UpdateWindow();
    Pump();
    wintest::SavePng(wintest::CaptureWindow(m_pane.GetSafeHwnd()),
                     wintest::OutputDir("lobby") + "right-pane.png");
}

} // namespace
