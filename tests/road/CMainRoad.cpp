#include "CMainRoad.h"

#include "RoadInput.h"
#include "StandInPlayer.h"
#include "WindowTest.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

const char kUser[] = "alice";
const char kPass[] = "secret";
// The ticket that the lobby server hands out with "ReadyToEnterRoom" and
// that the game server accepts.
const char kTicket[] = "T0ad5eed";
const char kLoginTitle[] = "Tovarin";
const char kMainTitle[] = "游戏大厅";
const char kWaitTitle[] = "等  待";
const char kRoomTitle[] = "游戏房间";
// The room page's desk view and the first seat of its first desk (left of
// the desk).
const int kDeskViewId = 10200, kFirstSeatId = 60000;
// The left pane's money text and its ninth account value (the total score),
// in its client coordinates.
const RECT kMoneyRect{156, 27, 239, 38};
const RECT kTotalScoreRect{156, 79, 239, 97};
const int kUserEdit = 1001, kPassEdit = 1002;
// The table's close button on its caption, and its "退出游戏".
const int kLeaveButtons[] = {1063, 1001};

// The game server's seat order ("SEATS id,id,id").
std::vector<std::string> SeatsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> seats;
    for (const std::string& line : lines) {
        if (line.compare(0, 6, "SEATS ") != 0) continue;
        seats.clear();
        std::string rest = line.substr(6);
        for (size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
            seats.push_back(rest.substr(0, comma));
        seats.push_back(rest);
    }
    return seats;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.compare(0, start.size(), start) == 0) return true;
    return false;
}

HTREEITEM TreeItem(HWND tree, UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
}

// A point on the item's caption, on the screen: its row among the visible
// rows, and past its indentation and icon.
POINT OnItem(HWND tree, HTREEITEM item, int depth) {
    int row = 0;
    for (HTREEITEM i = TreeItem(tree, TVGN_FIRSTVISIBLE, nullptr); i && i != item;
         i = TreeItem(tree, TVGN_NEXTVISIBLE, i))
        ++row;
    const int height = static_cast<int>(::SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0));
    const int indent = static_cast<int>(::SendMessageA(tree, TVM_GETINDENT, 0, 0));
    POINT at{indent * (depth + 1) + 28, row * height + height / 2};
    ::ClientToScreen(tree, &at);
    return at;
}

// "(left,top)-(right,bottom)" on the screen.
std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

} // namespace

CMainRoad::CMainRoad(const std::string& outDir, int seed, bool packets, bool seat)
    : m_outDir(outDir), m_seed(seed), m_packets(packets), m_seat(seat), m_listener("", kMainTitle) {
    // A path of the host's file system lies on drive Z:.
    if (!m_outDir.empty() && m_outDir[0] == '/') m_outDir = "Z:" + m_outDir;
    for (char& c : m_outDir)
        if (c == '/') c = '\\';
    if (!m_outDir.empty() && m_outDir.back() != '\\') m_outDir += '\\';
    std::error_code ec;
    std::filesystem::create_directories(m_outDir, ec);
    m_listener.SetAnswering(false);
}

CMainRoad::~CMainRoad() {
    StopAll();
}

void CMainRoad::StopAll() {
    m_listener.KillClient();
    if (m_lobby) {
        if (m_main && ::IsWindow(m_main)) ::PostMessageA(m_main, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!m_lobby->Ended(10000)) m_lobby->Kill();
        m_lobby.reset();
    }
    if (m_install) {
        lobbydriver::EndProgramsIn(m_install->Folder());
        m_install.reset();
    }
    if (m_serversUp) {
        m_serversUp = false;
        m_lobbyLines = m_host.Stop(m_lobbyServer);
        m_host.Stop(m_noticeServer);
        m_gameLines = m_host.Stop(m_gameServer);
    }
}

bool CMainRoad::Fail(const std::string& why) {
    m_why = why;
    return false;
}

bool CMainRoad::Step(const char* name, const std::function<bool()>& body) {
    ++m_stepNumber;
    std::printf("step %d, %s ...\n", m_stepNumber, name);
    std::fflush(stdout);
    m_why.clear();
    bool passed = false;
    try {
        passed = body();
    } catch (const std::exception& e) {
        m_why = e.what();
    }
    if (passed) {
        std::printf("step %d, %s: done\n", m_stepNumber, name);
    } else {
        m_failedStep = name;
        std::printf("step %d, %s: FAILED: %s\n", m_stepNumber, name, m_why.c_str());
        // What the screen showed when it failed.
        RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        wintest::SavePng(wintest::CaptureScreen(screen), m_outDir + "failed.png");
        // What the servers saw, last lines first stopped.
        StopAll();
        for (const auto* lines : {&m_lobbyLines, &m_gameLines}) {
            const char* who = lines == &m_lobbyLines ? "lobby server" : "game server";
            const size_t from = lines->size() > 12 ? lines->size() - 12 : 0;
            for (size_t i = from; i < lines->size(); ++i)
                std::printf("  %s: %s\n", who, (*lines)[i].c_str());
        }
    }
    std::fflush(stdout);
    return passed;
}

bool CMainRoad::Run() {
    return Step("scripted servers on loopback", [&] { return StartServers(); }) &&
           Step("installation copy", [&] { return LayOut(); }) &&
           Step("login", [&] { return Login(); }) &&
           Step("main window", [&] { return MainWindow(); }) &&
           Step("room entry", [&] { return EnterRoom(); }) &&
           Step("one whole game", [&] { return PlayGame(); }) &&
           Step("back to the lobby", [&] { return BackToLobby(); }) &&
           Step("status records and money", [&] { return CheckRecords(); });
}

void CMainRoad::Settle(int ms) {
    m_listener.WaitFor([] { return false; }, ms);
}

void CMainRoad::Keep(const char* name) {
    // The whole screen as the player sees it: a window that fell behind
    // another shows as what covers it.
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    wintest::SavePng(wintest::CaptureScreen(screen), m_outDir + name);
    std::printf("  picture %s%s\n", m_outDir.c_str(), name);
}

bool CMainRoad::StartServers() {
    // The game server first: the lobby server's rooms name its port. On the
    // seat road the rooms answer with their desks (the player picks a seat)
    // and the game server takes the ticket that the lobby's room connection
    // showed it; on the match road the lobby server hands out the ticket.
    // The results name the players' total scores, except on the packet road,
    // where the lobby must keep the total the login gave (its left pane shows
    // on the match road when the player is back; the room page covers it on
    // the seat road).
    m_gameServer =
        m_host.Start("game_server.py --game " + std::to_string(m_seed) +
                     (m_seat ? std::string(" --room") : std::string(" --ticket ") + kTicket) +
                     (m_packets ? " --no-total" : ""));
    m_lobbyServer = m_host.Start(
        std::string("lobby_server.py --user ") + kUser + ":" + kPass + " --rooms --game-port " +
        std::to_string(m_gameServer.port) + " --enter-delay 1500 --enter *:" +
        (m_seat ? std::string("desks:false") : std::string("ready:") + kTicket));
    // The notice "欢迎光临游戏大厅，祝您游戏愉快！" as the page serves it (UTF-16
    // with its byte-order mark); the peers' command lines stay ASCII.
    m_noticeServer =
        m_host.Start("lobby_server.py --http --body-hex "
                     "fffe226bce8f4951344e386e0f62275985530cff5d79a860386e0f620961eb5f01ff");
    m_serversUp = true;
    std::printf("  lobby server 127.0.0.1:%d, notice page 127.0.0.1:%d, game server 127.0.0.1:%d\n",
                m_lobbyServer.port, m_noticeServer.port, m_gameServer.port);
    return true;
}

bool CMainRoad::LayOut() {
    m_install = std::make_unique<lobbydriver::Installation>();
    m_install->AddFolder("qtz");
    m_install->UseServer(m_lobbyServer.port, m_packets);
    m_install->SetConfig(
        "SYSTEM", "notice_url",
        ("http://127.0.0.1:" + std::to_string(m_noticeServer.port) + "/notice.htm").c_str());
    std::printf("  %s\n", m_install->Folder().c_str());
    if (::GetFileAttributesA((m_install->Folder() + "Tovarin.exe").c_str()) ==
            INVALID_FILE_ATTRIBUTES ||
        ::GetFileAttributesA((m_install->Folder() + "qtz.exe").c_str()) == INVALID_FILE_ATTRIBUTES)
        return Fail("the installation folder lacks Tovarin.exe or qtz.exe");
    return true;
}

bool CMainRoad::Login() {
    m_lobby = std::make_unique<lobbydriver::Lobby>(*m_install);
    if (!m_lobby->Started()) return Fail("Tovarin.exe did not start");
    HWND login = m_lobby->WaitFor(kLoginTitle, 60000);
    if (!login) return Fail("no login window");
    if (!lobbydriver::WaitUntil([&] { return lobbydriver::IsItemEnabled(login, IDOK); }, 60000))
        return Fail("the start button stayed disabled (start-up steps)");
    Settle(500);

    HWND user = ::GetDlgItem(login, kUserEdit), pass = ::GetDlgItem(login, kPassEdit);
    roadinput::Click(user);
    Settle(200);
    // Whatever the field remembered goes first.
    roadinput::PressKey(VK_END);
    roadinput::PressKey(VK_BACK, static_cast<int>(lobbydriver::TextOf(user).size()));
    roadinput::TypeText(kUser);
    roadinput::Click(pass);
    Settle(200);
    roadinput::TypeText(kPass);
    if (!lobbydriver::WaitUntil([&] { return lobbydriver::TextOf(user) == kUser; }, 5000))
        return Fail("the user name field reads \"" + lobbydriver::TextOf(user) + "\"");
    Settle(300);
    Keep("login.png");
    roadinput::Click(::GetDlgItem(login, IDOK));
    return true;
}

bool CMainRoad::MainWindow() {
    m_main = m_lobby->WaitFor(kMainTitle, 60000);
    if (!m_main) {
        HWND login = m_lobby->Find(kLoginTitle);
        return Fail(login ? "the login window stayed: " + lobbydriver::ItemText(login, 1003)
                          : "no main window");
    }
    m_tree = nullptr;
    if (!lobbydriver::WaitUntil(
            [&] {
                return (m_tree = lobbydriver::FindDescendant(m_main, "SysTreeView32", nullptr)) !=
                       nullptr;
            },
            20000))
        return Fail("no game tree in the main window");
    // The scripted game list: a game, its categories, their room groups.
    if (!lobbydriver::WaitUntil(
            [&] {
                HTREEITEM game = TreeItem(m_tree, TVGN_ROOT, nullptr);
                HTREEITEM category = game ? TreeItem(m_tree, TVGN_CHILD, game) : nullptr;
                m_group = category ? TreeItem(m_tree, TVGN_CHILD, category) : nullptr;
                return m_group != nullptr;
            },
            20000))
        return Fail("the game tree stayed without a room group");
    // Every room of the card game shows: the game, its four categories and
    // the room groups (in the text form two rooms share a group and one has
    // none; in packets each room has a group of its own).
    const unsigned items = m_packets ? 11 : 9;
    if (!lobbydriver::WaitUntil(
            [&] {
                return ::SendMessageA(m_tree, TVM_GETCOUNT, 0, 0) == static_cast<LRESULT>(items);
            },
            10000))
        return Fail("the game tree holds " +
                    std::to_string(::SendMessageA(m_tree, TVM_GETCOUNT, 0, 0)) + " items, not " +
                    std::to_string(items));
    Settle(2000);
    m_moneyBefore = MoneyShown();
    m_totalBefore = TotalScoreShown();
    Keep("main.png");
    return true;
}

wintest::Image CMainRoad::MoneyShown() const {
    return LeftPaneShot(kMoneyRect);
}

wintest::Image CMainRoad::TotalScoreShown() const {
    return LeftPaneShot(kTotalScoreRect);
}

wintest::Image CMainRoad::LeftPaneShot(const RECT& rect) const {
    RECT r = rect;
    HWND left = m_tree ? ::GetParent(m_tree) : nullptr;
    if (left) ::MapWindowPoints(left, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return wintest::CaptureScreen(r);
}

bool CMainRoad::EnterRoom() {
    // A double click on the first room group, as a player gives it.
    ::SendMessageA(m_tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(m_group));
    Settle(300);
    roadinput::ClickAt(OnItem(m_tree, m_group, 2), true);
    if (!lobbydriver::WaitUntil([&] { return TreeItem(m_tree, TVGN_CARET, nullptr) == m_group; },
                                5000))
        return Fail("the double click did not select the room group");
    HWND waiting = nullptr;
    if (!lobbydriver::WaitUntil(
            [&] { return (waiting = lobbydriver::FindPage(m_main, kWaitTitle)) != nullptr; },
            10000))
        return Fail("no waiting page");
    Settle(300);
    Keep("waiting.png");
    if (m_seat) return TakeSeat();
    // The lobby starts the client when the server is ready; the client's
    // first record closes the waiting page.
    if (!m_listener.AttachClient(60000)) return Fail("the lobby started no client");
    if (!lobbydriver::WaitUntil([&] { return !lobbydriver::FindPage(m_main, kWaitTitle); }, 30000))
        return Fail("the waiting page stayed after the client had started");
    return true;
}

bool CMainRoad::TakeSeat() {
    HWND page = nullptr;
    if (!lobbydriver::WaitUntil(
            [&] { return (page = lobbydriver::FindPage(m_main, kRoomTitle)) != nullptr; },
            lobbydriver::kRoomPageWait))
        return Fail("no room page");
    HWND seat = ::GetDlgItem(::GetDlgItem(page, kDeskViewId), kFirstSeatId);
    // The seat is what a press at its middle reaches: laid out, and no longer
    // under the waiting page, which closes after the room page came.
    const auto atPoint = [&] {
        return seat && ::IsWindowVisible(seat) &&
               ::WindowFromPoint(roadinput::CentreOf(seat)) == seat;
    };
    // The panes are laid out more than once while the page comes: closing
    // the waiting page selects the main page first (left pane shown, right
    // pane hidden), and the room page's own selection then hides the one and
    // shows the other, each step moving the desks. A seat seen in its place
    // stays there once the lobby's thread has finished what it was doing
    // when it was seen: it answers a sent message only then.
    const auto settled = [&] {
        if (!atPoint()) return false;
        RECT before{}, after{};
        ::GetWindowRect(seat, &before);
        DWORD_PTR answer = 0;
        if (!::SendMessageTimeoutA(seat, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer)) return false;
        ::GetWindowRect(seat, &after);
        return ::EqualRect(&before, &after) && atPoint();
    };
    if (!lobbydriver::WaitUntil(settled, 20000)) return Fail("the room page shows no free seat");
    Settle(500);
    Keep("room.png");
    // A press on the seat, as a player gives it.
    RECT pressed{};
    ::GetWindowRect(seat, &pressed);
    roadinput::Click(seat);
    // The game server seats the player (the seat's button goes, the player
    // is drawn there) and confirms the seat, which starts the client.
    if (!lobbydriver::WaitUntil([&] { return !::IsWindowVisible(seat); }, 20000)) {
        RECT now{};
        ::GetWindowRect(seat, &now);
        return Fail("the seat was not taken (pressed at " + Describe(pressed) +
                    ", the seat now at " + Describe(now) + ")");
    }
    Keep("seated.png");
    if (!m_listener.AttachClient(60000)) return Fail("the lobby started no client");
    return true;
}

bool CMainRoad::PlayGame() {
    CStandInPlayer player(m_listener, m_outDir);
    // One game: once its result has been answered the player leaves.
    if (!player.PlayOneGame(240000, [] { return true; }))
        return Fail(player.Failure() + " (boxes answered: " + std::to_string(player.m_boxesClosed) +
                    ", client's exit code " + std::to_string(m_listener.WaitClientEnd(0)) + ")");
    std::printf("  %d turns (%d by hint, %d by auto-play), pictures: %s\n", player.m_turns,
                player.m_hints, player.m_autoPresses, player.m_pictures.c_str());
    if (!player.m_panelHidden.empty())
        return Fail("the table's right-hand panel did not show over the table (" +
                    player.m_panelHidden + "); the shown windows, top first:\n" +
                    player.m_panelZOrder);
    if (!player.m_overlap.empty()) return Fail("the table's buttons overlap: " + player.m_overlap);
    if (player.m_resultHidden) return Fail("the result dialog did not show over the table");
    return true;
}

bool CMainRoad::BackToLobby() {
    HWND table = m_listener.Table();
    if (!table) return Fail("the table went away before leaving");
    HWND leave = nullptr;
    for (int id : kLeaveButtons) {
        HWND button = ::GetDlgItem(table, id);
        if (!leave && button && ::IsWindowVisible(button)) leave = button;
    }
    if (!leave) return Fail("no close button on the table");
    roadinput::Click(leave);
    // The table asks before it leaves.
    bool asked = false;
    if (!m_listener.WaitFor(
            [&] {
                for (int id : {IDYES, IDOK}) {
                    if (HWND box = m_listener.Box(id)) {
                        roadinput::Click(::GetDlgItem(box, id));
                        asked = true;
                        m_listener.WaitFor([&] { return !::IsWindowVisible(box); }, 3000);
                    }
                }
                return !m_listener.ClientRunning();
            },
            60000))
        return Fail(asked ? "the client did not end after leaving" : "the table did not ask");
    if (!::IsWindow(m_main) || !::IsWindowVisible(m_main))
        return Fail("the lobby's main window is gone");
    Settle(1500);
    m_moneyAfter = MoneyShown();
    m_totalAfter = TotalScoreShown();
    Keep("lobby.png");
    // The lobby heard the client start, so it has nothing to complain of
    // (it reports a client that never announced itself after 20 s).
    for (HWND window : m_lobby->Windows())
        if (window != m_main)
            return Fail("the lobby shows a window titled \"" + lobbydriver::TextOf(window) +
                        "\" (lobby.png)");
    return true;
}

bool CMainRoad::CheckRecords() {
    // What the game server sent at the result: my score's total, when the
    // result named one.
    StopAll();
    std::string result;
    for (const std::string& line : m_gameLines)
        if (line.compare(0, 9, "RESULT 1 ") == 0) result = line;
    if (result.empty()) return Fail("the game server did not finish the game");
    const bool total = result.find(" totals=-") == std::string::npos;

    // The result's record: kind 2 with my total when the result named one,
    // else kind 0 (the lobby keeps its total).
    const std::vector<CLobbyStandIn::Report>& reports = m_listener.Reports();
    std::string kinds;
    const CLobbyStandIn::Report* last = nullptr;
    for (const CLobbyStandIn::Report& r : reports) {
        std::printf("  record kind %u name %s money %.2f second %.2f\n",
                    static_cast<unsigned>(r.kind), r.name.c_str(), r.money, r.second);
        kinds += static_cast<char>('0' + r.kind);
        if (r.name != kUser) return Fail("a record for another player: " + r.name);
        // The table's record as it quits carries -1: the lobby keeps its
        // figures.
        if (r.money != -1.0) last = &r;
    }
    const char after = total ? '2' : '0';
    const size_t one = kinds.find('1'), zero = kinds.find('0', one == std::string::npos ? 0 : one);
    if (one == std::string::npos || zero == std::string::npos ||
        kinds.find(after, zero + 1) == std::string::npos)
        return Fail("the records came as kinds " + kinds + ", not 1, then 0, then " + after);
    if (!total && kinds.find('2') != std::string::npos)
        return Fail("a record of kind 2 without a total score from the result");
    if (!last || last->money <= 0 || last->kind != static_cast<ULONG_PTR>(after - '0'))
        return Fail("no money after the result");
    char money[32];
    std::snprintf(money, sizeof(money), "%.2f", last->money);
    std::printf("  money after the result: %s\n", money);

    // What the lobby did with the same records: its left pane shows the
    // money after the result, not the login's, and the result's total score
    // in place of the login's ninth value, or the login's when the result
    // named none.
    if (m_moneyBefore.pixels.empty() || m_moneyBefore.pixels == m_moneyAfter.pixels)
        return Fail("the lobby's money text did not change (main.png, lobby.png)");
    std::printf("  the lobby's money text changed (main.png, lobby.png)\n");
    if (total) {
        std::string mine;
        const std::vector<std::string> seats = SeatsOf(m_gameLines);
        const std::string totals = result.substr(result.find(" totals=") + 8);
        for (size_t k = 0, from = 0; k < seats.size(); ++k) {
            const size_t comma = totals.find(',', from);
            if (seats[k] == kUser) mine = totals.substr(from, comma - from);
            from = comma == std::string::npos ? totals.size() : comma + 1;
        }
        if (mine.empty() || last->second != std::atof(mine.c_str()))
            return Fail("the result's record carries the total " + std::to_string(last->second) +
                        ", the server named " + mine);
        // The room page covers the left pane on the seat road.
        if (!m_seat) {
            if (m_totalBefore.pixels.empty() || m_totalBefore.pixels == m_totalAfter.pixels)
                return Fail("the lobby's total score did not change (main.png, lobby.png)");
            std::printf("  the lobby's total score changed to the result's %s\n", mine.c_str());
        }
    } else {
        if (m_totalBefore.pixels.empty() || m_totalBefore.pixels != m_totalAfter.pixels)
            return Fail("the lobby's total score changed without a total from the result "
                        "(main.png, lobby.png)");
        std::printf("  the lobby's total score stayed as the login gave it\n");
    }

    // The servers' side: the lobby logged the player in, the game server
    // took the client's ticket and dealt a game to its end.
    const std::string form = m_packets ? "packet" : "text";
    if (!HasLine(m_lobbyLines, "VALIDATE " + form + " id=" + kUser + " ok"))
        return Fail("the lobby server saw no good login");
    if (!HasLine(m_lobbyLines, "SENT " + form + " GameList"))
        return Fail("the lobby server sent no game list in the " + form + " form");
    if (m_seat) {
        if (!HasLine(m_lobbyLines, "ENTER " + form + " id=" + kUser + " room="))
            return Fail("the lobby server saw no room entry");
        return CheckSeatRoad();
    }
    if (!HasLine(m_lobbyLines, "ENTER " + form + " id=" + kUser + " room=101"))
        return Fail("the lobby server saw no entry into room 101");
    if (!HasLine(m_lobbyLines, "SENT " + form + " ReadyToEnterRoom"))
        return Fail("the lobby server did not let the player in");
    if (!HasLine(m_gameLines, std::string("RECV text PlayerInfoValidate ") + kUser + "," + kTicket))
        return Fail("the game server saw no validation with the ticket");
    if (!HasLine(m_gameLines, "SENT text ValidateSuccess") || !HasLine(m_gameLines, "RESULT "))
        return Fail("the game server did not accept the client or finish the game");
    return true;
}

bool CMainRoad::CheckSeatRoad() {
    // The room connection named the player with the login's ticket, asked
    // for the pressed seat, and the client came with the same ticket. The
    // client shows its table only when its command line has exactly eleven
    // fields, and the ticket is the fifth.
    std::string ticket;
    const std::string named = std::string("ROOM 1 PlayerValidate id=") + kUser + " ticket=";
    for (const std::string& line : m_gameLines)
        if (line.compare(0, named.size(), named) == 0) ticket = line.substr(named.size());
    if (ticket.size() != 32) return Fail("the room connection did not name the player");
    std::printf("  room connection: %s, ticket %s\n", named.c_str(), ticket.c_str());
    if (!HasLine(m_gameLines, "ROOM 1 RequestEnterDesk room=101 desk=1 seat=0 ok"))
        return Fail("the game server saw no request for desk 1, seat 0 of room 101");
    if (!HasLine(m_gameLines,
                 std::string("RECV text PlayerInfoValidate ") + kUser + "," + ticket) ||
        !HasLine(m_gameLines, std::string("TICKET ") + kUser + " ok"))
        return Fail("the client did not validate with the room connection's ticket");
    if (!HasLine(m_gameLines, "SENT text ValidateSuccess") || !HasLine(m_gameLines, "RESULT "))
        return Fail("the game server did not accept the client or finish the game");
    return true;
}
