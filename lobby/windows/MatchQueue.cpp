/*
 * Walks a sorted list of room ids: Parse fills it, Start gives the lowest id, and Refused moves on
 * one id per refusal until none is left or money is the reason. Ending the walk empties the list,
 * so Parse must run before the next Start.
 */
#include "MatchQueue.h"

#include "ReceivedValue.h"

#include <algorithm>

int CMatchQueue::Parse(const std::string& text) {
    m_rooms.clear();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        // After the last comma, npos minus start still covers what is left, so substr takes the
        // rest.
        m_rooms.push_back(ClampedAtoi(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(m_rooms.begin(), m_rooms.end());
    return static_cast<int>(m_rooms.size());
}

int CMatchQueue::Start() {
    m_matching = 1;
    m_position = 0;
    return m_rooms.empty() ? 0 : m_rooms.front();
}

CMatchQueue::Refusal CMatchQueue::Refused(const std::string& reason, int& nextId) {
    if (reason.find("金额") != std::string::npos) {
        End();
        return kStopMoney;
    }
    ++m_position;
    if (m_position >= 0 && m_position < static_cast<int>(m_rooms.size())) {
        nextId = m_rooms[static_cast<size_t>(m_position)];
        return kAskNext;
    }
    End();
    return kStopNoneLeft;
}

void CMatchQueue::End() {
    m_matching = 0;
    m_position = -1;
    m_rooms.clear();
}
