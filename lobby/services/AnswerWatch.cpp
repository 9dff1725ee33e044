#include "AnswerWatch.h"

void CAnswerWatch::Arm(uint32_t now) {
    if (m_armed.load()) return;
    // The time first: a reader that sees the watch armed sees its time.
    m_since.store(now);
    m_armed.store(true);
}

void CAnswerWatch::Heard() {
    m_armed.store(false);
}

bool CAnswerWatch::Overdue(uint32_t now, uint32_t limit) const {
    if (!m_armed.load()) return false;
    return static_cast<uint32_t>(now - m_since.load()) > limit;
}
