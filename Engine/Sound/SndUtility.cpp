// Millibel arithmetic, name packing and type fades.
#include "Engine/Sound/SndUtility.h"

#include "Base/Rtl/Assert.h"

#include <cmath>

int32_t SndVolumeToMb(float volume) {
    ASSERTMSG(volume >= 0.0f, "volume >= 0.0f");
    ASSERTMSG(volume <= 1.0f, "volume <= 1.0f");
    // This also keeps zero away from log10. The scale jumps here: 0.01 gives -4000, anything lower
    // -10000.
    if (volume < 0.01f)
        return SND_MB_SILENT;
    const int32_t result = int32_t(2000.0 * std::log10(double(volume)));
    ASSERTMSG(result <= 0, "result <= 0");
    return result;
}

float SndMbToVolume(int32_t millibels) {
    return float(std::pow(10.0, double(millibels) / 2000.0));
}

uint32_t SndPackName(const char name[]) {
    uint32_t digits[7] = {};
    uint32_t bases[7] = {};
    bool ended = false;
    for (unsigned i = 0; i < 7; ++i) {
        // Once the terminator is met, no further byte of name is read.
        const unsigned char c = ended ? 0 : (unsigned char)name[i];
        if (!c)
            ended = true;
        if (c >= 'a' && c <= 'z') {
            // The corrections close the gaps left by shared digits: k is 10 - 1 = 9 like j, v is
            // 21 - 1 - 1 - 4 = 15 like q, z is 25 - 4 = 21 like x, and y is 22, the largest.
            digits[i] = uint32_t(c - 'a') - (c >= 'k') - (c >= 'v') - 4 * (c == 'v') - (c == 'z') - (c >= 'z');
            bases[i] = 23;
        } else {
            digits[i] = 0;
            bases[i] = 1;
        }
    }
    // Works from the last byte to the first, so the first letter weighs least: "ab" is 0 + 23 x 1
    // = 23.
    uint32_t value = digits[6];
    for (int i = 5; i >= 0; --i)
        value = digits[i] + bases[i] * value;
    return 0x30000000u + value;
}

void SndFadeStart(SndTypeFade* fade, float target, uint32_t ms, uint32_t now) {
    fade->startMs = now;
    fade->endMs = now + ms;
    fade->start = SndMbToVolume(fade->millibels);
    fade->target = target;
    fade->fading = 1;
}

// If no ramp is running, the next step settles at target x scale at once.
void SndFadeSetScale(SndTypeFade* fade, float scale) {
    fade->scale = scale;
    fade->fading = 1;
}

static float SndClampUnit(float value) {
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

void SndFadeStep(SndTypeFade* fade, uint32_t now) {
    // Times wrap, so they are compared by signed difference.
    const int32_t untilEnd = int32_t(fade->endMs - now);
    const int32_t span = int32_t(fade->endMs - fade->startMs);
    // At the exact end time t is 1 and fading stays set; a later step clears it. A span of 0 skips
    // the division and goes straight to the target.
    if (untilEnd >= 0 && span > 0) {
        const float t = float(int32_t(now - fade->startMs)) / float(span);
        const float value = SndClampUnit(fade->start + t * (fade->target - fade->start));
        fade->millibels = SndVolumeToMb(SndClampUnit(fade->scale * value));
        fade->fading = 1;
    } else {
        fade->millibels = SndVolumeToMb(SndClampUnit(fade->target * fade->scale));
        fade->fading = 0;
    }
}
