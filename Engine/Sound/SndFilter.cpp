// The sound level filter (see SndFilter.h).
#include "Engine/Sound/SndFilter.h"

#include <algorithm>
#include <cstdlib>

#include "Base/Rtl/Assert.h"

SndFilter* SndCreateFilter(uint32_t kind) {
    ASSERTMSG(kind == 0, "0");
    return new SndFilter;
}

void SndFilter::SetFormat(const WAVEFORMATEX& format, uint32_t ringSize) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_format = format;
    m_read = SND_FILTER_READ_START;
    m_ring.assign(ringSize ? ringSize : 1, 0.0f);
    m_write = 0;
    m_valuesPerBlock = std::max<uint32_t>(format.nSamplesPerSec / 1000, 1);
    m_blockCount = 0;
    m_peak = 0;
}

void SndFilter::SetReadStep(uint32_t elapsedMs) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_step = elapsedMs;
}

void SndFilter::Reset() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_read = SND_FILTER_READ_START;
}

void SndFilter::Analyse(uint32_t bytes, const int16_t* data) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_ring.empty())
        return;
    const uint32_t size = uint32_t(m_ring.size());
    for (uint32_t i = 0; i < bytes / 2; ++i) {
        if (m_blockCount >= m_valuesPerBlock) {
            // The level follows the block's peak with a limited acceleration:
            // it rises slowly and falls a little faster.
            const float target = float(m_peak) / 32768.0f * 0.9f;
            const float change = std::clamp((target - m_level) - m_velocity, -0.00004f, 0.00009f);
            m_velocity += change;
            m_level += m_velocity;
            if (m_level < 0.0f)
                m_level = m_velocity = 0.0f;
            if (m_level > SND_FILTER_MAX_LEVEL) {
                m_level = SND_FILTER_MAX_LEVEL;
                m_velocity = 0.0f;
            }
            m_ring[m_write] = m_level;
            m_write = (m_write + 1) % size;
            m_blockCount = 0;
            m_peak = 0;
        }
        ++m_blockCount;
        m_peak = std::max(m_peak, std::abs(int32_t(data[i])));
    }
    m_hasData = true;
}

float SndFilter::GetLevel() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_step || !m_hasData || m_ring.empty())
        return m_level;
    const uint32_t size = uint32_t(m_ring.size());
    m_read %= size;
    if (m_read == m_write)
        return 0.0f;
    const float level = m_ring[m_read];
    for (uint32_t n = 0; n < m_step && m_read != m_write; ++n)
        m_read = (m_read + 1) % size;
    return level;
}
