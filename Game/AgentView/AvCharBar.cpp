// The health bar's geometry (see AvCharBar.h).
#include "Game/AgentView/AvCharBar.h"

#include <cmath>

namespace {

// The rounded ends take this much of the bar (two of the 63 texels) unless
// the fraction is too short for both.
constexpr float kEnd = 0.015873017f;
constexpr float kBothEnds = 0.031746034f;
constexpr float kHalfLength = 13.5f;
constexpr float kHalfHeight = 1.5f;
constexpr float kLowerRowV = 0.21875f;

struct Quad {
    float from, length, tex;
    uint32_t row;
};

void Quads(float f, Quad q[4]) {
    const float e = f >= kBothEnds ? kEnd : f * 0.5f;
    q[0] = {0, e, 0, 2};
    q[1] = {e, f - 2 * e, e, 2};
    q[2] = {f - e, e, 1 - e, 2};
    q[3] = {f, 1 - f, f, 3};
}

float Clamp(float f) {
    return f >= 0 ? (f <= 1 ? f : 1) : 0;  // NaN -> 0
}

float U(float position) {
    return (position * 252 + 2) / 256;
}

float V(uint32_t row, bool lower) {
    return float(row * 32 + 2) / 128 + (lower ? kLowerRowV : 0);
}

}  // namespace

float AvCharBarQuadStart(float fraction, uint32_t quad) {
    Quad q[4];
    Quads(Clamp(fraction), q);
    return quad < 4 ? q[quad].from : 0;
}

void AvCharBarBuild(float fraction, bool emphasised, AvCharBarVertex out[AV_CHAR_BAR_VERTICES]) {
    Quad q[4];
    Quads(Clamp(fraction), q);
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t k = 0; k < 4; ++k) {
            const bool far = k >= 2;     // the quad's far end along the bar
            const bool lower = k & 1;    // the z = -1.5 side
            const float position = q[i].from + (far ? q[i].length : 0);
            const float tex = q[i].tex + (far ? q[i].length : 0);
            AvCharBarVertex& v = out[4 * i + k];
            v.x = 0;
            v.y = 27 * position - kHalfLength;
            v.z = lower ? -kHalfHeight : kHalfHeight;
            v.u0 = U(tex);
            v.v0 = V(q[i].row, lower);
            v.u1 = U(position);
            v.v1 = V(emphasised ? 1 : 0, lower);
        }
    }
}

const uint16_t* AvCharBarIndices() {
    static const uint16_t kIndices[AV_CHAR_BAR_INDICES] = {
        0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 8, 10, 9, 9, 10, 11, 12, 14, 13, 13, 14, 15};
    return kIndices;
}

bool AvCharBarNeedsRewrite(float shown, float fraction) {
    return std::fabs(fraction - shown) >= 0.005f || (fraction == 0 && shown != 0);
}
