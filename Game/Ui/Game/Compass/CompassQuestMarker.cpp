// The active quest's marker on the compass (see CompassQuestMarker.h).
#include "Game/Ui/Game/Compass/CompassQuestMarker.h"

#include "Game/Ui/Game/Compass/CompassGeom.h"

#include <cmath>
#include <numbers>

namespace {

// Turns a world point into the marker's place, opacity, pulse and rotation on the disc. The caller
// keeps the phase between calls, advancing it with the first function and passing it to the
// second.
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kScale = COMPASS_RIM / COMPASS_RANGE;
constexpr float kFadeIn = 0.1015625f;

}  // namespace

float CompassQuestPhase(float phase, float dt) {
    if (!std::isfinite(phase))
        phase = 0;
    // A full turn takes 16 s. The fmod keeps a long step below one turn, so a single addition
    // below brings the phase back into range.
    if (std::isfinite(dt) && dt > 0)
        phase -= std::fmod(dt * 0.0625f * kTwoPi, kTwoPi);
    if (phase < 0)
        phase += kTwoPi;
    // Adding a full turn to a tiny negative phase can round to exactly 2 pi, which wraps to 0.
    return phase >= kTwoPi ? 0 : phase;
}

bool CompassQuestMarkerLookAt(const MathRect& disc, MathVec2 p, MathVec2 centre, MathVec2 rot, float phase,
                              CompassQuestMarkerLook* out) {
    MathVec2 v{(p.x - centre.x) * kScale, (p.y - centre.y) * kScale};
    const float l2 = v.x * v.x + v.y * v.y;
    if (!std::isfinite(l2) || !std::isfinite(phase))
        return false;
    const float angle = std::atan2(v.x * rot.x + v.y * rot.y, v.x * rot.y - v.y * rot.x);
    const float size = CompassDiscSize(disc);
    out->onRim = l2 > COMPASS_HIT_RADIUS_SQ;
    if (out->onRim) {
        const float l = std::sqrt(l2);
        // Keeps the direction but sets the length to the rim's radius.
        v = {v.x * COMPASS_RIM / l, v.y * COMPASS_RIM / l};
        out->alpha = 255;
        out->pulse = std::sin(12 * phase) * 0.1f + 1.5f;
        out->rotation = angle;
    } else {
        const float l = std::sqrt(l2);
        // Halfway to kFadeIn gives 127, and the exact middle gives 0.
        out->alpha = l >= kFadeIn ? 255 : uint32_t(std::floor(l * 255 / kFadeIn));
        out->pulse = std::sin(8 * phase) * 0.2f + 1.0f;
        out->rotation = angle + phase;
    }
    out->at = {(v.x * rot.y - v.y * rot.x + 0.5f) * size, (v.x * rot.x + v.y * rot.y + 0.5f) * size + disc.y0};
    return true;
}
