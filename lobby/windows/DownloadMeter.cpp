/*
 * Turns byte counts and passed-in times into a percentage, a rate and a remaining time, all in
 * whole numbers.
 */
#include "DownloadMeter.h"

void DownloadMeter::SetTotal(int total, uint32_t now) {
    m_total = total;
    m_sampleTime = now;
}

void DownloadMeter::SetReceived(int received) {
    m_received = received;
    if (m_total <= 0) {
        m_percent = 0;
        return;
    }
    // More than announced (a server that sends a surplus) stays at 100.
    const int64_t percent = static_cast<int64_t>(received) * 100 / m_total;
    m_percent = percent < 0 ? 0 : percent > 100 ? 100 : static_cast<int>(percent);
}

void DownloadMeter::StartClock(uint32_t now) {
    m_sampleTime = now;
    m_bytesLastSecond = 0;
}

void DownloadMeter::Sample(uint32_t now) {
    // Unsigned subtraction survives the clock's wrap: from 4294967000 to 1000 gives 1296.
    if (now - m_sampleTime < 1000) return;
    // A second without bytes keeps the previous estimate and avoids a division by zero.
    if (m_bytesLastSecond != 0) {
        const int left = m_total > m_received ? m_total - m_received : 0;
        m_remainingSeconds = left / m_bytesLastSecond;
    }
    m_sampleTime = now;
    m_bytesLastSecond = m_received - m_bytesAtSample;
    m_bytesAtSample = m_received;
}
