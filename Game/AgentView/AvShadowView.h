// How a silhouette shadow is seen and laid: the sun's elevation (kept
// between 40 and 85 degrees so shadows neither stretch away nor vanish
// under the feet), the orthographic camera that looks at a character from
// the sun, the ground rectangle its texture covers, and the extents a
// silhouette is drawn at, which grow at once and shrink only after a
// window of frames so an animation's swing does not rescale the shadow
// every frame.
//
// Pure arithmetic; game thread only where it holds state.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

constexpr float AV_SHADOW_SUN_MIN = 0.69813174f;  // 40 degrees
constexpr float AV_SHADOW_SUN_MAX = 1.4835298f;   // 85 degrees
constexpr float AV_SHADOW_SUN_DISTANCE = 12500.0f;
constexpr float AV_SHADOW_VIEW_DEPTH = 25000.0f;
constexpr float AV_SHADOW_EXTENT_MAX_RADIUS = 150.0f;
constexpr float AV_SHADOW_EXTENT_MAX_HEIGHT = 200.0f;
constexpr float AV_SHADOW_EXTENT_MARGIN = 10.0f;
constexpr uint32_t AV_SHADOW_EXTENT_WINDOW = 500;  // frames

struct AvShadowSun {
    float cosine, sine;
};
// A sun elevation in radians, clamped; one that is not a number is the lowest.
AvShadowSun AvShadowSunOf(float elevation);

struct AvShadowCamera {
    MathRect ortho;        // the orthographic rectangle: {-m, -r, m, r}
    MathVec3 eye, target;  // up is (0, 1, 0)
    MathRect ground;       // what the texture covers, around the foot point
};
// The camera over a silhouette of radius r and height h standing at pos
// (the world's up is -z): it looks at the middle of the figure from the
// sun, which stands in -x, and the ground rectangle is that view's box
// laid along the sun's rays onto the ground under the foot.
AvShadowCamera AvShadowCameraOf(const MathVec3& pos, float radius, float height, AvShadowSun sun);

// The extents a silhouette is drawn at.
class AvShadowExtents {
public:
    // Forgets what was seen: the next measure is taken as it is.
    void Reset() { m_reset = true; }
    // One frame's measure of the animated figure (radius and top - bottom,
    // each capped, a value that is not finite read as the cap); true when
    // the drawn extents changed or were taken afresh.
    bool Measure(float radius, float height);
    float Radius() const { return m_radius; }
    float Height() const { return m_height; }

private:
    float m_radius = 0, m_height = 0;
    float m_maxRadius = 0, m_maxHeight = 0;
    uint32_t m_frames = 0;
    bool m_reset = true;
};
