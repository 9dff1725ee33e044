/*
 * Turns request and reply identifiers into bits of a mask, and keeps that mask with one time stamp
 * under a mutex. Arm sets bits, Heard clears them, and Overdue measures the silence from the
 * stamp. Callers pass in the time; no clock is read here.
 */
#include "AnswerWatch.h"

#include "LobbyMessages.h"

namespace {

// The replies that answer a request, by type and by name.
struct AnswerRow {
    int type;
    const char* name;
    unsigned answers;
};

// The first matching row wins, so a type or name should appear once.
const AnswerRow kAnswerRows[] = {
    {LOBBY_MSG_GAME_INFO, "GameList", CAnswerWatch::kRoomList},
    {LOBBY_MSG_DESK_INFO, "DeskList", CAnswerWatch::kRoomEntry},
    {LOBBY_MSG_REJECT_START, "EnterRoomFailed", CAnswerWatch::kRoomEntry},
    {LOBBY_MSG_START_GAME, "ReadyToEnterRoom", CAnswerWatch::kRoomEntry},
    {LOBBY_MSG_MONEY_NOT_ENOUGH, "MoneyIsNotEnough", CAnswerWatch::kRoomEntry},
    {LOBBY_MSG_PLAYER_KICK, "KickPlayer", CAnswerWatch::kEvery},
    {LOBBY_MSG_LOGIN_FAILED, "LoginFailed", CAnswerWatch::kEvery},
};

} // namespace

unsigned CAnswerWatch::OwedByRequest(const std::string& requestName) {
    if (requestName == "RequestRoomList") return kRoomList;
    if (requestName == "RequestEnterRoom") return kRoomEntry;
    return kNone;
}

unsigned CAnswerWatch::AnswersOfType(int type) {
    for (const AnswerRow& row : kAnswerRows)
        if (row.type == type) return row.answers;
    return kNone;
}

unsigned CAnswerWatch::AnswersOfName(const std::string& name) {
    for (const AnswerRow& row : kAnswerRows)
        if (name == row.name) return row.answers;
    return kNone;
}

void CAnswerWatch::Arm(uint32_t now, unsigned owed) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Arming at 1000 and again at 5000 leaves the stamp at 1000, so repeated requests cannot
    // postpone Overdue.
    if (m_owed == kNone) m_since = now;
    m_owed |= owed;
}

void CAnswerWatch::Heard(uint32_t now, unsigned answers) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed == kNone) return;
    m_since = now;
    m_owed &= ~answers;
}

bool CAnswerWatch::Armed() const {
    // Owed takes the non-recursive lock, so it must not be held here.
    return Owed() != kNone;
}

unsigned CAnswerWatch::Owed() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_owed;
}

bool CAnswerWatch::Overdue(uint32_t now, uint32_t limit) const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed == kNone) return false;
    // Unsigned subtraction survives a wrap: 5 - 0xFFFFFFFB gives 10. Silence of exactly limit is
    // not overdue.
    return static_cast<uint32_t>(now - m_since) > limit;
}
