// Effect ramps (see GrEffectRamp.h).
#include "Engine/Gr/Effect/GrEffectRamp.h"

#include <algorithm>

uint32_t GrEffectLerpColor(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        float c = (1.0f - f) * ca + f * cb;
        // NaN, which is unequal to itself, becomes 0; the clamp keeps every other result within
        // the byte that the cast and shift fill.
        c = c == c ? std::min(std::max(c, 0.0f), 255.0f) : 0.0f;
        out |= uint32_t(c) << shift;
    }
    return out;
}
