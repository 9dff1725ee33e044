// CPlayerSeat: one seated player of the card table. The table owns up to
// three, in its seat slots in order of arrival; each owns its last play and
// its hand set (my hand for my seat, the cards shown at the end for others).
//
// Threads: the table's user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

class CCardSet;

class CPlayerSeat {
public:
    explicit CPlayerSeat(const std::string& id);
    ~CPlayerSeat();
    CPlayerSeat(const CPlayerSeat&) = delete;
    CPlayerSeat& operator=(const CPlayerSeat&) = delete;

    void SetLocation(const std::string& text) { m_ipLocation = text; }
    std::string GetLocation() const { return m_ipLocation; }
    void SetDetail(const std::string& text) { m_ipDetail = text; }
    std::string GetDetail() const { return m_ipDetail; }
    void SetText(const std::string& text) { m_text = text; }
    std::string GetText() const { return m_text; }
    // The wait for a player who lost the link begins now, for ms.
    void StartWaiting(uint32_t now, int ms);
    // Deletes the last play (none afterwards).
    void DeleteLastPlay();

    std::string m_id;
    int m_seat = -1;
    double m_money = 0.0;
    int m_callScore = -1;
    int m_ready = 0;
    std::string m_spare;
    std::string m_ipDetail;
    int m_role = -1;
    int m_autoPlay = 0;
    int m_shownCard = -1;
    int m_mark1 = -1;
    int m_mark2 = -1;
    int m_lowCardsWarning = 0;
    int m_straightFilm = 0;
    int m_warningFrame = 0;
    int m_doubleMark = 0;
    int m_waiting = 0;
    uint32_t m_waitStart = static_cast<uint32_t>(-1);
    int m_waitLength = -1;
    int m_grabAnswer = -1;
    // The total score the last result named ("Score", the text form only;
    // this game's score is m_resultScore); m_totalKnown is 0 until one came.
    double m_totalScore = 0.0;
    int m_totalKnown = 0;
    int m_cardsLeft = 0;
    int m_dealProgress = 0;
    double m_resultScore = 0.0;
    double m_tax = 0.0;
    int m_plays = 0;
    int m_sex = 0;
    std::string m_ipLocation;
    int m_hadCardsAtEnd = 0;
    int m_spareInt = 0;
    int m_filmPending = 0;
    std::string m_text;
    CCardSet* m_lastPlay = nullptr;
    CCardSet* m_hand;
};
