// Volume arithmetic shared by the whole sound subsystem: volumes travel as
// millibels (hundredths of a decibel) from -10000 (silence) to 0 (full), and
// the type fade records ramp a linear volume over time. Also the packing of
// short category and value names into 32-bit keys.
#pragma once

#include <cstdint>

constexpr int32_t SND_MB_SILENT = -10000;
constexpr int32_t SND_MB_FULL = 0;
constexpr float SND_MIN_VOLUME = 0.0f;
constexpr float SND_MAX_VOLUME = 1.0f;

// Linear volume 0..1 to millibels: trunc(2000 x log10(volume)), -10000 below
// 0.01. A volume outside 0..1 is a programming error.
int32_t SndVolumeToMb(float volume);
// Millibels back to a linear volume: 10^(mB / 2000).
float SndMbToVolume(int32_t millibels);
// Clamps millibels into -10000..0.
inline int32_t SndClampMb(int64_t millibels) {
    return millibels < SND_MB_SILENT ? SND_MB_SILENT : millibels > SND_MB_FULL ? SND_MB_FULL : int32_t(millibels);
}

// Packs a name of up to 7 bytes into a key: lower-case letters are base-23
// digits (k, v and z share the digits of j, q and x), anything else counts
// nothing; the key is 0x30000000 plus the mixed-radix number, wrapping.
uint32_t SndPackName(const char name[]);

// The fade of one sound type's volume (and of the global occlusion level).
struct SndTypeFade {
    float scale = 1.0f;      // master scale
    float start = 1.0f;      // linear value where the fade began
    float target = 1.0f;     // linear value the fade ends at
    uint32_t startMs = 0;    // fade start time
    uint32_t endMs = 0;      // fade end time
    int32_t millibels = 0;   // current value: scale x fade value in millibels
    uint32_t fading = 0;     // the next step recomputes the value
};

void SndFadeStart(SndTypeFade* fade, float target, uint32_t ms, uint32_t now);
void SndFadeSetScale(SndTypeFade* fade, float scale);
void SndFadeStep(SndTypeFade* fade, uint32_t now);
