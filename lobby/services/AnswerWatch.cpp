#include "AnswerWatch.h"

void CAnswerWatch::Arm(uint32_t now) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed++ == 0) m_since = now;
}

void CAnswerWatch::Heard(uint32_t now, bool answer) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed == 0) return;
    m_since = now;
    if (answer) --m_owed;
}

bool CAnswerWatch::Armed() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_owed > 0;
}

bool CAnswerWatch::Overdue(uint32_t now, uint32_t limit) const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed == 0) return false;
    return static_cast<uint32_t>(now - m_since) > limit;
}
