/*
 * Counts ticks until the strip has reached full height, so Begin must run before the first Tick.
 */
#include "PopSlide.h"

void PopSlide::Begin(int height) {
    m_steps = height / 10 - 1;
    m_remainder = height % 10;
    m_counter = 0;
}

bool PopSlide::Tick(int& top) {
    top -= 10;
    ++m_counter;
    // Height 125 gives 11 steps and remainder 5: the 10-pixel strip grows by 110, then by 5 on
    // tick 11.
    if (m_remainder && m_counter == m_steps) {
        top -= m_remainder;
        ++m_counter;
    }
    if (m_counter >= m_steps) {
        m_counter = 0;
        return true;
    }
    return false;
}
