#include "StandInPlayer.h"

#include <cstdio>

CStandInPlayer::CStandInPlayer(CLobbyStandIn& lobby, const std::string& outDir)
    : m_lobby(lobby), m_outDir(outDir) {}

void CStandInPlayer::CheckPanel(const char* name) {
    // The right-hand panel is a window of its own, owned by the table: it
    // must show over the table whatever took the foreground meanwhile. What
    // the panel paints, and where the table and the panel stand, reach the
    // screen a moment after the program has done them, and on a busy
    // machine that moment may fall in a look: the panel counts as hidden
    // only if the screen does not show it within 3 s.
    if (m_panelHidden.find(name) != std::string::npos ||
        m_lobby.WaitFor([&] { return m_lobby.PanelOnScreen(); }, 3000))
        return;
    m_panelHidden += std::string(m_panelHidden.empty() ? "" : " ") + name;
    if (!m_panelZOrder.empty()) return;
    const HWND table = m_lobby.Table(), panel = m_lobby.Panel();
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h)) continue;
        char cls[64] = "", title[64] = "";
        ::GetClassNameA(h, cls, sizeof cls);
        ::GetWindowTextA(h, title, sizeof title);
        RECT r;
        ::GetWindowRect(h, &r);
        DWORD process = 0;
        ::GetWindowThreadProcessId(h, &process);
        char line[256];
        std::snprintf(line, sizeof line, "%s%s \"%s\" process %lu (%ld,%ld)-(%ld,%ld)%s\n",
                      h == table   ? "[table] "
                      : h == panel ? "[panel] "
                                   : "",
                      cls, title, static_cast<unsigned long>(process), r.left, r.top, r.right,
                      r.bottom,
                      (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) ? " topmost" : "");
        m_panelZOrder += line;
        if (h == table) break;
    }
}

void CStandInPlayer::Keep(const char* name) {
    CheckPanel(name);
    if (m_outDir.empty()) return;
    m_lobby.SaveShot(m_outDir + name);
    m_pictures += std::string(m_pictures.empty() ? "" : " ") + name;
}

void CStandInPlayer::CheckButtons(const char* when) {
    if (!m_overlap.empty()) return;
    const std::string overlap = m_lobby.OverlappingButtons();
    if (!overlap.empty()) m_overlap = overlap + " (" + when + ")";
}

void CStandInPlayer::Settle(int ms) {
    m_lobby.WaitFor([] { return false; }, ms);
}

bool CStandInPlayer::CloseBox() {
    for (int id : {1, 6}) {
        if (HWND box = m_lobby.Box(id)) {
            m_lobby.Click(id, box);
            ++m_boxesClosed;
            m_lobby.WaitFor([&] { return !::IsWindowVisible(box); }, 3000);
            return true;
        }
    }
    return false;
}

bool CStandInPlayer::PlayOneGame(int ms, const std::function<bool()>& nextGame) {
    CLobbyStandIn& l = m_lobby;
    const DWORD start = ::GetTickCount();
    DWORD gameStart = 0;
    bool dealKept = false, biddingKept = false, playKept = false;
    // A game of its own: the table's Start after an earlier game's result
    // starts this one.
    m_sawResult = false;
    while (static_cast<int>(::GetTickCount() - start) < ms) {
        if (!l.ClientRunning()) {
            m_failure = "the client ended";
            return false;
        }
        if (CloseBox()) continue;

        if (HWND result = l.ResultDialog()) {
            m_sawResult = true;
            // The dialog's face shows over the dimmed table within 3 s.
            if (!l.WaitFor([&] { return l.ResultOnScreen(); }, 3000)) m_resultHidden = true;
            Settle(400);
            CheckButtons("result");
            Keep("result.png");
            l.Click(kResultContinue, result);
            if (!l.WaitFor([&] { return l.ResultDialog() == nullptr; }, 5000)) {
                m_failure = "the result dialog stayed";
                return false;
            }
            // The table waits for the next game: Start comes back.
            if (m_pictures.find("play.png") == std::string::npos && !m_outDir.empty())
                m_pictures += " play.png";
            const std::function<bool()> ready =
                nextGame ? nextGame : [&] { return l.Ready(kStart); };
            if (!l.WaitFor(ready, 15000)) {
                m_failure = "the table did not get ready for the next game";
                return false;
            }
            return true;
        }
        if (l.Ready(kStart) && !m_sawResult) {
            CheckButtons("start");
            l.Click(kStart);
            ++m_readies;
            l.WaitFor([&] { return !l.Ready(kStart); }, 5000);
            continue;
        }
        if (!gameStart && l.Shown(kSort)) gameStart = ::GetTickCount();
        // Halfway into the deal (after the start effect of 1.5 s).
        if (gameStart && !dealKept && ::GetTickCount() - gameStart >= 3000) {
            dealKept = true;
            Keep("deal.png");
        }
        if (l.Ready(kNoScore)) {
            CheckButtons("bidding");
            if (!biddingKept) {
                biddingKept = true;
                Settle(200);
                Keep("bidding.png");
            }
            l.Click(l.Enabled(kScore1) ? kScore1 : kNoScore);
            ++m_bids;
            l.WaitFor([&] { return !l.Shown(kNoScore); }, 5000);
            continue;
        }
        if (l.Ready(kGrab)) {
            CheckButtons("grab");
            l.Click(kGrab);
            ++m_grabs;
            l.WaitFor([&] { return !l.Shown(kGrab); }, 5000);
            continue;
        }
        for (int id : {kDouble, kFollow}) {
            if (l.Ready(id)) {
                CheckButtons("double");
                l.Click(id);
                ++m_doubles;
                l.WaitFor([&] { return !l.Shown(id); }, 5000);
            }
        }
        if (l.Ready(kHint)) {
            ++m_turns;
            if (m_turns == 2 && m_autoPresses == 0 && l.Ready(kAuto)) {
                // This turn is played by auto-play.
                l.Click(kAuto);
                ++m_autoPresses;
                l.WaitFor([&] { return l.Ready(kCancelAuto); }, 10000);
                CheckButtons("auto-play");
                l.Click(kCancelAuto);
                ++m_autoCancels;
                l.WaitFor([&] { return l.Ready(kAuto) || l.ResultDialog(); }, 10000);
                continue;
            }
            CheckButtons("turn");
            l.Click(kHint);
            ++m_hints;
            // The hint's cards raised, the others' plays on the table: the
            // first turn's picture stands until the third turn's replaces it.
            if (!playKept && (m_turns == 1 || m_turns >= 3)) {
                Settle(300);
                playKept = m_turns >= 3;
                if (!m_outDir.empty()) m_lobby.SaveShot(m_outDir + "play.png");
                CheckPanel("play.png");
            }
            l.Click(kPlay);
            l.WaitFor([&] { return !l.Shown(kHint); }, 5000);
            continue;
        }
        Settle(25);
    }
    m_failure = "out of time";
    return false;
}
