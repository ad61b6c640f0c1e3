// Silhouette cameras and extents (see AvShadowView.h).
#include "Game/AgentView/AvShadowView.h"

#include <algorithm>
#include <cmath>

namespace {

float Capped(float v, float cap) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, cap) : cap;
}

}  // namespace

AvShadowSun AvShadowSunOf(float elevation) {
    const float e = std::isnan(elevation) ? AV_SHADOW_SUN_MIN
                                          : std::clamp(elevation, AV_SHADOW_SUN_MIN, AV_SHADOW_SUN_MAX);
    return {std::cos(e), std::sin(e)};
}

AvShadowCamera AvShadowCameraOf(const MathVec3& pos, float radius, float height, AvShadowSun sun) {
    const float c = sun.cosine, s = sun.sine;
    // The view's half-width across the sun's rays covers the figure's
    // width seen slanted and its half-height seen from the side.
    const float m = radius * s + height * 0.5f * c;
    AvShadowCamera cam;
    cam.ortho = {-m, -radius, m, radius};
    cam.target = {pos.x, pos.y, pos.z - height * 0.5f};
    cam.eye = {pos.x - c * AV_SHADOW_SUN_DISTANCE, pos.y, pos.z - height * 0.5f - s * AV_SHADOW_SUN_DISTANCE};
    // The middle of the figure falls (h / 2) / tan(elevation) past the foot,
    // away from the sun; the view's width lies 1 / sin(elevation) longer on
    // the ground.
    const float centre = height * 0.5f * c / s;
    const float half = m / s;
    cam.ground = {centre - half, -radius, centre + half, radius};
    return cam;
}

bool AvShadowExtents::Measure(float radius, float height) {
    const float r = Capped(radius, AV_SHADOW_EXTENT_MAX_RADIUS);
    const float h = Capped(height, AV_SHADOW_EXTENT_MAX_HEIGHT);
    if (m_reset) {
        m_reset = false;
        m_frames = 0;
        m_maxRadius = m_maxHeight = 0;
        m_radius = r;
        m_height = h;
        return true;
    }
    bool grew = false;
    if (r > m_radius) {
        m_radius = r + AV_SHADOW_EXTENT_MARGIN;
        grew = true;
    }
    if (h > m_height) {
        m_height = h + AV_SHADOW_EXTENT_MARGIN;
        grew = true;
    }
    if (grew)
        return true;
    m_maxRadius = std::max(m_maxRadius, r);
    m_maxHeight = std::max(m_maxHeight, h);
    if (++m_frames < AV_SHADOW_EXTENT_WINDOW)
        return false;
    // A window without growth: shrink to the largest seen in it.
    const bool changed = m_radius != m_maxRadius || m_height != m_maxHeight;
    m_radius = m_maxRadius;
    m_height = m_maxHeight;
    m_frames = 0;
    m_maxRadius = m_maxHeight = 0;
    return changed;
}
