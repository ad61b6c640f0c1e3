// The sound level filter: while a sound's PCM is produced (whole decode or
// stream fill) it records a smoothed loudness per short block in a ring;
// while the sound plays, the level is read back at the playing time, so a
// character's mouth can follow its speech. The decode thread writes and the
// game thread reads; a lock inside keeps them apart.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Engine/Sound/SndFormat.h"

constexpr uint32_t SND_FILTER_READ_START = 200;
constexpr float SND_FILTER_MAX_LEVEL = 0.4f;

class SndFilter {
public:
    // Copies the format and allocates a zeroed ring of ringSize entries.
    void SetFormat(const WAVEFORMATEX& format, uint32_t ringSize);
    // Runs `bytes` bytes of 16-bit values through the block algorithm.
    void Analyse(uint32_t bytes, const int16_t* data);
    // The read step (ms since the last read) for the next GetLevel.
    void SetReadStep(uint32_t elapsedMs);
    float GetLevel();
    void Reset();

    void AddRef() { ++m_refs; }
    void Release() {
        if (--m_refs == 0)
            delete this;
    }

private:
    friend SndFilter* SndCreateFilter(uint32_t kind);
    SndFilter() = default;
    ~SndFilter() = default;

    std::atomic<uint32_t> m_refs{1};
    // The decode thread analyses while the game thread reads.
    std::mutex m_lock;
    WAVEFORMATEX m_format{};
    std::vector<float> m_ring;
    uint32_t m_step = 0;
    uint32_t m_read = SND_FILTER_READ_START;
    uint32_t m_write = 0;
    uint32_t m_valuesPerBlock = 1;
    uint32_t m_blockCount = 0;
    int32_t m_peak = 0;
    float m_level = 0.0f;
    float m_velocity = 0.0f;
    bool m_hasData = false;
};

// A filter with one reference; kind 0 is the only kind.
SndFilter* SndCreateFilter(uint32_t kind);
