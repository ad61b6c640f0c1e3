// Character shadows (see AvShadow.h).
#include "Game/AgentView/AvShadow.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

struct AvShadow {
    AvOverlay overlay = 0;
    float size = 0;
    float alpha = 1;      // the view's own fade, 0..1
    float alphaRate = 0;  // its fall a second (negative: rising)
    uint32_t color = 0;
};

namespace {

uint32_t s_quality = AV_SHADOW_DEFAULT_QUALITY;
bool s_enabled = false;

// The blob's size: three quarters of the model's width, at most 150.
float BlobSize(HModel model) {
    float radius = 0, top = 0, bottom = 0;
    if (model)
        ModelGetBoundsAxis(model, 1, &radius, &top, &bottom);
    const float size = (model ? ModelGetScale(model) : 1.0f) * radius * 0.75f;
    return std::isfinite(size) ? std::clamp(size, 0.0f, AV_SHADOW_BLOB_MAX_SIZE) : AV_SHADOW_BLOB_MAX_SIZE;
}

}  // namespace

void AvShadowSetQuality(uint32_t quality) {
    if (quality >= AV_SHADOW_QUALITIES) {
        LogWrite(LOG_ERROR, "AgentView: shadow quality %u taken as %u", quality, AV_SHADOW_QUALITIES - 1);
        quality = AV_SHADOW_QUALITIES - 1;
    }
    s_quality = quality;
}

uint32_t AvShadowGetQuality() {
    return s_quality;
}

float AvShadowDistanceMax() {
    return s_quality == AV_SHADOW_QUALITIES - 1 ? AV_SHADOW_DISTANCE_HIGH : AV_SHADOW_DISTANCE;
}

float AvShadowFade(float cameraDistance) {
    if (!(cameraDistance > AV_SHADOW_FADE_START))
        return 1.0f;
    const float far = AvShadowDistanceMax();
    return std::clamp((far - cameraDistance) / (far - AV_SHADOW_FADE_START), 0.0f, 1.0f);
}

uint32_t AvShadowColor(const AvShadowLight& light, float fade) {
    const float l = (0.71516f * light.g + 0.212671f * light.r + 0.072169f * light.b) * light.intensity;
    const float t = std::min(1.0f - l / 255.0f + light.shadowOffset, AV_SHADOW_MAX_DARKNESS);
    const float f = std::clamp(fade, 0.0f, 1.0f);
    auto channel = [&](uint8_t c) {
        const float v = (255.0f - float(c) * t) * f;
        return uint32_t(std::lround(std::clamp(std::isfinite(v) ? v : 255.0f, 0.0f, 255.0f)));
    };
    return 0xff000000u | channel(light.shadowR) << 16 | channel(light.shadowG) << 8 | channel(light.shadowB);
}

void AvShadowSetEnabled(bool on) {
    s_enabled = on;
}

bool AvShadowEnabled() {
    return s_enabled;
}

AvShadow* AvShadowCreate(HModel model, const MathVec3&, bool) {
    const AvWorld& w = AvGetWorld();
    if (!s_enabled || !w.overlayCreate)
        return nullptr;
    auto* shadow = new AvShadow;
    shadow->size = BlobSize(model);
    shadow->overlay = w.overlayCreate(shadow->size, AV_OVERLAY_ART_SHADOW);
    return shadow;
}

void AvShadowUpdate(AvShadow* shadow, HModel, const MathVec3& pos, uint32_t plane, float dt, float cameraDistance,
                    bool* drawn) {
    *drawn = false;
    if (!shadow)
        return;
    float f = AvShadowFade(cameraDistance);
    if (shadow->alphaRate != 0) {
        const float step = dt > 0 ? dt : 0.0f;
        shadow->alpha = std::clamp(shadow->alpha - shadow->alphaRate * step, 0.0f, 1.0f);
        if (shadow->alpha == 0 || shadow->alpha == 1)
            shadow->alphaRate = 0;
    }
    f = std::min(f, shadow->alpha);
    const AvWorld& w = AvGetWorld();
    AvShadowLight light;
    if (w.mapLight)
        w.mapLight(&light);
    shadow->color = AvShadowColor(light, f);
    if (shadow->overlay && w.overlaySetColor)
        w.overlaySetColor(shadow->overlay, shadow->color);
    if (shadow->overlay && w.overlayShow)
        w.overlayShow(shadow->overlay, f > 0);
    if (f == 0)
        return;
    // A blob: under the character, facing the map's north.
    if (shadow->overlay && w.overlaySetPosition)
        w.overlaySetPosition(shadow->overlay, AvAgentPoint{pos.x, pos.y, plane, 0}, {0, 1});
}

void AvShadowSetFadeRate(AvShadow* shadow, float seconds) {
    if (!shadow)
        return;
    shadow->alpha = 1;
    shadow->alphaRate = seconds > 0 && std::isfinite(seconds) ? 1.0f / seconds : 0.0f;
}

void AvShadowClose(AvShadow* shadow) {
    if (!shadow)
        return;
    if (shadow->overlay && AvGetWorld().overlayClose)
        AvGetWorld().overlayClose(shadow->overlay);
    delete shadow;
}

AvOverlay AvShadowGetOverlay(const AvShadow* shadow) {
    return shadow->overlay;
}

uint32_t AvShadowGetColor(const AvShadow* shadow) {
    return shadow->color;
}

float AvShadowGetSize(const AvShadow* shadow) {
    return shadow->size;
}
