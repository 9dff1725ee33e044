/*
 * Makes the hand set with the seat and deletes it, and any last play, with the seat.
 */
#include "PlayerSeat.h"

#include "CardSet.h"

CPlayerSeat::CPlayerSeat(const std::string& id) : m_id(id), m_hand(new CCardSet) {}

CPlayerSeat::~CPlayerSeat() {
    delete m_lastPlay;
    delete m_hand;
}

void CPlayerSeat::StartWaiting(uint32_t now, int ms) {
    m_waitStart = now;
    // One second short: 20000 is stored as 19000.
    m_waitLength = ms - 1000;
}

void CPlayerSeat::DeleteLastPlay() {
    delete m_lastPlay;
    m_lastPlay = nullptr;
}
