// The table's buttons and window plumbing: the action buttons handed to the
// table logic, the sound switch, minimising, the system menu's move, and the
// right-hand panel kept beside the table.
#include "MarquinDlg.h"

#include "GameContext.h"
#include "SoundFile.h"

namespace {

// An action button and what it asks of the table logic.
struct ActionCommand {
    int id;
    void (*run)(CTableLogic& t);
};

const ActionCommand kActionCommands[] = {
    {1000, [](CTableLogic& t) { t.OnStart(); }},
    {1004, [](CTableLogic& t) { t.OnPlay(); }},
    {1005, [](CTableLogic& t) { t.OnPass(); }},
    {1006, [](CTableLogic& t) { t.OnHint(); }},
    {1007, [](CTableLogic& t) { t.SendScore(1); }},
    {1008, [](CTableLogic& t) { t.SendScore(2); }},
    {1009, [](CTableLogic& t) { t.SendScore(3); }},
    {1010, [](CTableLogic& t) { t.SendScore(0); }},
    {1078, [](CTableLogic& t) { t.SendGrabAnswer(1); }},
    {1079, [](CTableLogic& t) { t.SendGrabAnswer(0); }},
    {1059, [](CTableLogic& t) { t.SendDouble(2); }},
    {1065, [](CTableLogic& t) { t.SendDouble(2); }},
    {1060, [](CTableLogic& t) { t.SendDouble(1); }},
    {1066, [](CTableLogic& t) { t.SendDouble(1); }},
    {1039, [](CTableLogic& t) { t.OnAutoPlay(); }},
    {1016, [](CTableLogic& t) { t.OnCancelAutoPlay(); }},
    {1057, [](CTableLogic& t) { t.OnSortOrder(); }},
    {1061, [](CTableLogic& t) { t.OnNextPair(); }},
    {1062, [](CTableLogic& t) { t.OnNextTriple(); }},
};

} // namespace

void CMarquinDlg::OnActionCommand(UINT id) {
    for (const ActionCommand& c : kActionCommands)
        if (c.id == static_cast<int>(id)) c.run(*m_logic);
}

void CMarquinDlg::WriteSoundSetting(const char* value) {
    const std::string path = GetGameContext()->m_currentDirectory + "\\qtz\\config.ini";
    ::WritePrivateProfileStringA("system", "soundon", value, path.c_str());
}

void CMarquinDlg::ShowSoundPair() {
    const bool on = m_logic->m_soundOn == 1;
    EnableButton(1047, on);
    ShowButton(1047, on);
    EnableButton(1058, !on);
    ShowButton(1058, !on);
}

void CMarquinDlg::SetSoundSwitch(int on) {
    m_logic->SetSoundOn(on);
    ShowSoundPair();
}

void CMarquinDlg::OnSoundOff() {
    SetSoundSwitch(0);
    WriteSoundSetting("0");
}

void CMarquinDlg::OnSoundOn() {
    SetSoundSwitch(1);
    PlaySoundFile("qtz\\sound\\sel.wav");
    WriteSoundSetting("1");
}

void CMarquinDlg::OnMinimize() {
    ::CloseWindow(m_hWnd);
}

LRESULT CMarquinDlg::OnSysCommand(WPARAM wParam, LPARAM) {
    // The menu's move minimises; a caption drag (SC_MOVE with a hit-test code
    // in the low bits) moves as usual.
    if (wParam == SC_MOVE) {
        ::CloseWindow(m_hWnd);
        return 0;
    }
    return Default();
}
