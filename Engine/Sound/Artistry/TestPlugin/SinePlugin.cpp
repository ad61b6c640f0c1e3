// A music plug-in for the tests: a 440 Hz sine at 22050 Hz, mono, 16 bits.
// With word 3 of the music block set to 7 it claims more bytes than it was
// asked for; built without SINE_NO_VOLUME it lacks no entry point.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Engine/Sound/Artistry/ArtistryApi.h"

namespace {
uint64_t s_sample = 0;
bool s_greedy = false;
bool s_started = false;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int ArtistryInitialize() {
    return 1;
}
__attribute__((visibility("default"))) void ArtistryDestroy() {}
__attribute__((visibility("default"))) void ArtistrySetLogging(int) {}

__attribute__((visibility("default"))) int ArtistryStart(const int32_t* block) {
    s_sample = 0;
    s_greedy = block && block[3] == 7;
    s_started = true;
    return 1;
}

__attribute__((visibility("default"))) void ArtistryStop() {
    s_started = false;
}

__attribute__((visibility("default"))) int ArtistryGetFormat(WAVEFORMATEX* format) {
    *format = SndMakePcmFormat(1, 22050, 16);
    return 1;
}

__attribute__((visibility("default"))) uint32_t ArtistryGetData(void* buffer, uint32_t bytes) {
    if (!s_started)
        return 0;
    // Hands out at most 1000 bytes a call, so the bridge must call again.
    const uint32_t give = bytes < 1000 ? bytes & ~1u : 1000;
    auto* out = static_cast<int16_t*>(buffer);
    for (uint32_t i = 0; i < give / 2; ++i, ++s_sample)
        out[i] = int16_t(std::lrint(8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * double(s_sample) / 22050.0)));
    return s_greedy ? give + 4096 : give;
}

#ifndef SINE_NO_VOLUME
__attribute__((visibility("default"))) int32_t ArtistryGetVolume() {
    return -300;
}
#endif
}
