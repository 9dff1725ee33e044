/*
 * Sets up a real table logic and scene on the program's pictures, without a network, and draws
 * them through GDI. The rig is itself the object that the logic and the scene call back, and it
 * passes dirty areas and film steps on to the scene. Seat lays down a fresh table with three
 * players, and Deal, Bidding and Play build on it; Result and Offline start from Play. After one
 * of these, Redraw paints the whole scene, while Compose paints what has been marked and copies
 * the dirty rectangles to the target, if there is one.
 */
#include "TableSceneRig.h"

#include "CxImage.h"
#include "GameConvert.h"
#include "ImageSet.h"
#include "TableArithmetic.h"
#include "TableDCSurface.h"
#include "TableLink.h"

#include <windows.h>

// A link that reports itself connected but has no messages and drops what is sent, so the table
// changes only through the rig and its own logic.
class CTableSceneRig::NoLink : public ITableLink {
public:
    CMessage* PopMessage() override { return nullptr; }
    CMessage* PopImmediateMessage() override { return nullptr; }
    void Send(const unsigned char*, unsigned) override {}
    void ResetNetEngine() override {}
    void Connect(const std::string&, int) override {}
    bool IsAlive() override { return true; }
    void ClearAlive() override {}
    int GetConnState() override { return kLinkConnected; }
    bool IsFirstPacketPending() override { return false; }
    // Has to agree with the id that Seat gives to seat 1, whose hand becomes m_myHand.
    std::string PlayerId() override { return "1001"; }
    std::string Validation() override { return ""; }
    std::string RoomId() override { return ""; }
    std::string Host() override { return ""; }
    int Port() override { return 0; }
    std::string AlternateHost() override { return "0"; }
    int AlternatePort() override { return 0; }
    int Vip() override { return 0; }
    void SetVip(int) override {}
    int Match() override { return 0; }
    bool EnterExisting() override { return false; }
    std::string VipPassword() override { return ""; }
    std::string MinMoney() override { return ""; }
    std::string Stake() override { return "1"; }
    std::string GameId() override { return ""; }
    void SetGameId(const std::string&) override {}
    void SetChatNickName(const std::string&) override {}
    uint32_t LoginStamp() override { return 0; }
    void SetLoginStamp(uint32_t) override {}
    std::string VersionSetting() override { return ""; }
    std::string SystemSetting(const std::string&) override { return ""; }
};

// The real system tick. It wraps to 0 after about 49.7 days, so two readings should be compared by
// their unsigned difference.
uint32_t CTableSceneRig::Clock::TickCount() {
    return ::GetTickCount();
}

uint32_t CTableSceneRig::Clock::Time() {
    return GameTimeNow();
}

CTableSceneRig::CTableSceneRig(const std::string& folder, bool compatible)
    : m_screen(::GetDC(nullptr)), m_compatible(compatible) {
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::SetCurrentDirectoryA(folder.c_str());
    m_images.reset(new CImageSet);
    // The path is relative, so the picture has to load before the working directory is put back.
    // That directory belongs to the whole process, not just to this object.
    m_desk.reset(new CxImage("qtz\\image\\desk\\bg.jpg", CXIMAGE_FORMAT_JPG));
    ::SetCurrentDirectoryA(previous);
    // The desk picture sets the size of the scene and of both buffers.
    m_width = static_cast<int>(m_desk->GetWidth());
    m_height = static_cast<int>(m_desk->GetHeight());
    m_link.reset(new NoLink);
    // The order matters: the table takes the link, and the scene takes the table. The forwarding
    // methods below use m_scene without a check, so they need both to exist.
    m_table.reset(new CTableLogic(this, m_link.get(), &m_clock));
    m_scene.reset(new CTableScene(*m_table, *this, m_clock));
    m_scene->m_roomName = "新手房间";
    m_scene->m_noticeText = "欢迎来到斗地主";
    m_scene->m_noticeOffset = 120;
}

CTableSceneRig::~CTableSceneRig() {
    // The scene goes before the table it was built on.
    m_scene.reset();
    m_table.reset();
    ::ReleaseDC(nullptr, m_screen);
}

void CTableSceneRig::AddDirtyRect(const TableRect& r) {
    // Edges become a position and a size: left 10 and right 30 give a width of 20.
    m_scene->AddDirtyRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CTableSceneRig::InvalidateAll() {
    m_scene->InvalidateAll();
}

int CTableSceneRig::ImageWidth(int slot) {
    CxImage* image = m_images->Image(slot);
    // A slot without a picture measures 0 instead of failing.
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int CTableSceneRig::ImageHeight(int slot) {
    CxImage* image = m_images->Image(slot);
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

void CTableSceneRig::FilmCleanUp() {
    m_scene->ClearDirtyList();
}

void CTableSceneRig::FilmSteps() {
    m_scene->StepAnimations();
    m_scene->StepFilm();
}

void CTableSceneRig::DealFilmStep() {
    m_scene->StepDeal();
}

void CTableSceneRig::PrepareDeal() {
    m_scene->PrepareDeal();
}

void CTableSceneRig::ResetFilms() {
    m_scene->ResetFilms();
}

bool CTableSceneRig::Compose(CDC* target) {
    CDC screen(m_screen);
    // Without a target the screen serves as the model for the buffers, and the frame stays in the
    // back buffer.
    CDC& like = target ? *target : screen;
    const CSize size(m_width, m_height);
    CDC& back = m_compatible ? m_back.Prepare(like, size) : m_back.PrepareSection(like, size);
    CDC& desk =
        m_compatible ? m_deskBuffer.Prepare(like, size) : m_deskBuffer.PrepareSection(like, size);
    // The desk is painted once and kept in its own buffer, from which the surface can take it for
    // later frames. This relies on the size staying the same from call to call.
    if (!m_deskDrawn) {
        m_desk->Draw(desk.m_hDC, 0, 0);
        m_deskDrawn = true;
    }
    bool drawn;
    {
        // The inner block ends the surface's life before Present reads the back buffer.
        CTableDCSurface surface(back, m_images.get(), &desk, m_width, m_height);
        drawn = m_scene->Compose(surface);
    }
    if (drawn && target) {
        for (const TableRect& r : m_scene->DirtyList())
            m_back.Present(*target, CRect(r.left, r.top, r.right, r.bottom));
    }
    return drawn;
}

bool CTableSceneRig::Redraw(CDC* target) {
    m_scene->ClearDirtyList();
    m_scene->InvalidateAll();
    return Compose(target);
}

// Three players: me (seat 1, "1001"), the right seat 2 and the left seat 0.
void CTableSceneRig::Seat(int state) {
    CTableLogic& t = *m_table;
    // Comes first so that the reset cannot undo the values set below.
    t.ResetTable();
    const char* ids[3] = {"1000", "1001", "1002"};
    const char* names[3] = {"西门吹雪", "我自己", "东方不败"};
    for (int n = 0; n < 3; ++n) {
        auto* seat = new CPlayerSeat(ids[n]);
        seat->m_seat = n;
        seat->m_text = names[n];
        seat->m_ipLocation = n == 1 ? "上海" : "北京";
        seat->m_ipDetail = "电信";
        seat->m_money = 1250.5 + n;
        seat->m_sex = n == 0 ? 1 : 0;
        seat->m_ready = 1;
        t.m_seats[n] = seat;
    }
    t.m_playerCount = 3;
    // The same object as the seat's hand, not a copy: a card added through one is seen through the
    // other.
    t.m_myHand = t.m_seats[1]->m_hand;
    t.m_visible = 1;
    t.m_state = state;
    t.m_roundTrip = 120;
    t.m_stake = "0.5";
    t.m_effectQueue.clear();
}

void CTableSceneRig::Deal() {
    Seat(kStateDealing);
    CTableLogic& t = *m_table;
    for (int i = 0; i < 17; ++i)
        t.m_dealList.push_back(Card(i * 3 % 54));
    t.m_mingPaiCard = 46;
    t.m_mingPaiSeat = 11;
    // Needs the filled deal list, and has to run before the first StepDeal.
    m_scene->PrepareDeal();
    // Step the deal up to half way, as the tick does.
    for (int k = 0; k <= 84; ++k) {
        t.m_dealStep = k;
        for (CPlayerSeat* seat : t.m_seats) {
            // Gives 0 up to step 14, 1 at step 15 and 8 at step 84, since 78 / 9 is 8. Below step
            // 6 the division rounds towards zero, so the count does not go negative.
            const int left = (k - 6) / 9;
            seat->m_cardsLeft = left > 17 ? 17 : (left < 0 ? 0 : left);
        }
        m_scene->StepDeal();
    }
}

void CTableSceneRig::Bidding() {
    Seat(kStateMyScore);
    CTableLogic& t = *m_table;
    for (int i = 0; i < 17; ++i)
        t.m_myHand->AddCard(Card(i * 3 + 1));
    // The count is kept apart from the hand, so the other two seats show 17 cards although their
    // hands are empty.
    for (CPlayerSeat* seat : t.m_seats)
        seat->m_cardsLeft = 17;
    t.m_seats[2]->m_callScore = 1;
    t.m_seats[0]->m_callScore = 0;
    t.m_highestScore = 1;
    t.m_bottomPlaces = 3;
    t.m_clockRunning = 1;
    t.m_clockRemaining = 12400;
    t.SetTurnPlayer(t.m_myId);
}

void CTableSceneRig::Play() {
    Seat(kStateMyPlay);
    CTableLogic& t = *m_table;
    // Twenty cards, indexes 5 to 43 in steps of 2, to match the landlord's 17 plus the three from
    // the bottom.
    for (int i = 0; i < 20; ++i)
        t.m_myHand->AddCard(Card(i * 2 + 5));
    t.m_myHand->GetCard(4)->SetSelected(1);
    t.m_seats[1]->m_role = 1;
    t.m_seats[1]->m_cardsLeft = 20;
    t.m_seats[2]->m_cardsLeft = 2;
    t.m_seats[2]->m_lowCardsWarning = 1;
    t.m_seats[0]->m_cardsLeft = 11;
    t.m_seats[0]->m_autoPlay = 1;
    // The rows go by seat number: left, me, right.
    const int plays[3][5] = {{28, 29, 30, 31, 4}, {0, 4, 8, 12, 16}, {40, 41, 44, 45, 48}};
    for (int n = 0; n < 3; ++n) {
        t.m_seats[n]->m_lastPlay = new CCardSet;
        for (int index : plays[n])
            t.m_seats[n]->m_lastPlay->AddCard(Card(index));
        t.m_seats[n]->m_grabAnswer = n == 1 ? 1 : 0;
        t.m_seats[n]->m_doubleMark = n == 0 ? 1 : 2;
    }
    t.m_seats[2]->m_straightFilm = 1;
    // This frame and m_filmFrame below start the films part of the way in, so a single still
    // picture shows them running.
    m_scene->m_straightFrame[1] = 3;
    t.m_highestScore = 3;
    t.m_seats[1]->m_callScore = 3;
    for (int i = 0; i < 3; ++i)
        t.m_bottomCards[i] = Card(50 + i);
    t.m_bottomPlaces = 3;
    t.m_bombCount = 1;
    t.m_effectQueue.push_back(kFilmBomb0);
    m_scene->m_filmFrame = 2;
    t.m_clockRunning = 1;
    t.m_clockRemaining = 15400;
    t.SetTurnPlayer(t.m_myId);
}

void CTableSceneRig::Result() {
    Play();
    CTableLogic& t = *m_table;
    t.m_state = kStateResult;
    // The scene holds back the darkening and the result while a film is queued, so the bomb left
    // by Play has to go.
    t.m_effectQueue.clear();
    t.m_clockRunning = 0;
    // The side seats get six cards each to lay open, indexes 1 to 11 for seat 0 and 21 to 31 for
    // seat 2. Mine keeps the hand from Play.
    for (int n : {0, 2}) {
        for (int i = 0; i < 6; ++i)
            t.m_seats[n]->m_hand->AddCard(Card(n * 10 + i * 2 + 1));
    }
}

void CTableSceneRig::Offline() {
    // Keeps the hands, plays and running clock of a game in progress, so the reconnect text
    // appears over a full table.
    Play();
    m_table->m_state = kStateOffline;
    m_table->m_reconnectText = "正在重新连接,请稍候...";
    m_table->m_effectQueue.clear();
}
