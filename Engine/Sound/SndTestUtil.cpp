// Test helpers of the sound system.
#include "Engine/Sound/SndTestUtil.h"

// Backs the tests with a hand-set clock, a lookup from handle to sound object and generated PCM.
uint32_t g_sndTestNow = 0;

uint32_t SndTestClock() {
    return g_sndTestNow;
}

CSoundImp* SndTestSound(HSound sound) {
    auto* handle = static_cast<CSoundHandle*>(HandleLookup(HandleRecOf(sound), HandleKey("asnd")));
    return handle ? handle->m_sound : nullptr;
}

std::vector<uint8_t> SndTestPcm(uint32_t ms, uint16_t channels) {
    const uint32_t frames = 44100u * ms / 1000u;
    std::vector<uint8_t> data(size_t(frames) * 2 * channels);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        // The value follows the sample index, channels counted together: 0, 10, up to 1990, then 0
        // again.
        const int16_t value = int16_t((i / 2) % 200 * 10);
        data[i] = uint8_t(value);
        data[i + 1] = uint8_t(value >> 8);
    }
    return data;
}
