// The pieces of a cape texture (see CpsCape.h).
#include "Game/Composite/CpsCape.h"

#include "Base/Rtl/Log.h"

namespace {

// Brightness, contrast, hue, saturation and lightness of patterns 1..13.
constexpr ConstColorAdjust kPatterns[COMPOSITE_CAPE_PATTERNS] = {
    {{0.15f, 0.6f, 0.0f, 0.0f, 1.0f}},  {{0.15f, 1.0f, 0.8f, 0.65f, 1.0f}}, {{0.15f, 1.0f, 0.6f, 0.9f, 0.4f}},
    {{0.15f, 0.9f, 0.0f, 0.9f, 0.35f}}, {{0.15f, 1.0f, 3.8f, 0.8f, 0.5f}},  {{0.15f, 0.8f, 2.2f, 0.6f, 0.7f}},
    {{0.15f, 0.5f, 5.0f, 1.0f, 0.2f}},  {{0.15f, 1.0f, 0.5f, 0.8f, 0.7f}},  {{0.15f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {{0.3f, 0.8f, 0.0f, 0.0f, 1.0f}},   {{0.15f, 1.0f, 5.8f, 0.7f, 0.6f}},  {{0.3f, 1.0f, 0.0f, 0.0f, 1.0f}},
    {{0.9f, 1.0f, 2.8f, 0.9f, 1.0f}},
};
constexpr unsigned kCapeBlitId = 2;
constexpr uint32_t kEmblemWidth = 64;

}  // namespace

bool CompositeCapePatternAdjust(uint32_t pattern, ConstColorAdjust* out) {
    if (!pattern)
        return false;
    if (pattern > COMPOSITE_CAPE_PATTERNS) {
        LogWrite(LOG_ERROR, "Composite: tabard pattern %u is not one of 1..%u; the cape is drawn without it",
                 pattern, COMPOSITE_CAPE_PATTERNS);
        return false;
    }
    *out = kPatterns[pattern - 1];
    return true;
}

uint32_t CompositeCapeEmblemX(unsigned resolution) {
    const uint32_t width = ConstCompositeGetDims(kCapeBlitId).width;
    const uint32_t x = (2 * width / 3) & ~3u;
    return (x > kEmblemWidth ? x - kEmblemWidth : 0) / (resolution ? 2 : 1);
}
