// Character shadows (see AvShadow.h).
#include "Game/AgentView/AvShadow.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvShadowSlots.h"
#include "Game/AgentView/AvShadowTarget.h"
#include "Game/AgentView/AvShadowView.h"

#include <algorithm>
#include <cmath>
#include <vector>

struct AvShadow {
    AvOverlay overlay = 0;
    float size = 0;
    float alpha = 1;      // the view's own fade, 0..1
    float alphaRate = 0;  // its fall a second (negative: rising)
    uint32_t color = 0;
    uint32_t slot = 0;      // its entry in the slots; 0 for one too big
    int32_t texIndex = -1;  // the silhouette texture its overlay shows
    AvShadowExtents extents;
};

namespace {

uint32_t s_quality = AV_SHADOW_DEFAULT_QUALITY;
bool s_enabled = false;
bool s_started = false;
AvShadowSlots s_slots;
std::vector<AvShadow*> s_live;

// The slots and textures of the quality: none before the start or without
// render targets.
void BuildTargets() {
    const bool targets = s_started && AvShadowTargetsAvailable();
    s_slots.SetQuality(s_quality, targets);
    if (targets)
        AvShadowTargetsBuild(AvShadowGroups(s_quality));
    else
        AvShadowTargetsClose();
}

// A model as wide or tall as this gets no silhouette; nor one without a model.
bool TooBig(HModel model) {
    if (!model)
        return true;
    float radius = 0, top = 0, bottom = 0;
    const float scale = ModelGetScale(model);
    ModelGetBoundsAxis(model, 0, &radius, &top, &bottom);
    const float width = radius * scale;
    ModelGetBoundsAxis(model, 1, &radius, &top, &bottom);
    return AvShadowTooBig(width, (top - bottom) * scale);
}

// The overlay follows the slot: the silhouette texture it was given, else
// the blob again, and a new silhouette is measured afresh.
void FollowSlot(AvShadow* shadow) {
    int32_t index = shadow->slot ? s_slots.TexIndex(shadow->slot) : -1;
    if (!AvShadowTargetTexture(index))
        index = -1;
    if (index == shadow->texIndex)
        return;
    shadow->texIndex = index;
    shadow->extents.Reset();
    const AvWorld& w = AvGetWorld();
    if (!shadow->overlay)
        return;
    if (w.overlaySetTexture)
        w.overlaySetTexture(shadow->overlay, AvShadowTargetTexture(index));
    // A silhouette sets its rectangle as it is measured; a blob covers its
    // size around the point again.
    if (index < 0 && w.overlaySetRect)
        w.overlaySetRect(shadow->overlay, {-shadow->size, -shadow->size, shadow->size, shadow->size});
}

float SunElevation() {
    const AvWorld& w = AvGetWorld();
    return w.sunElevation ? w.sunElevation() : AV_SHADOW_SUN_MIN;
}

// Animates the model into a draw list, measures it, and draws the list into
// the shadow's texture from the sun; the overlay covers what the sun sees.
void DrawSilhouette(AvShadow* shadow, HModel model, const MathVec3& pos, uint32_t plane, float dt) {
    std::vector<HGrModel> list;
    ModelUpdateRender(model, dt > 0 && std::isfinite(dt) ? dt : 0.0f, &list,
                      MODEL_UPDATE_KEEP_LOD | MODEL_UPDATE_HIDE_CLOUDS);
    float radius = 0, top = 0, bottom = 0;
    ModelGetBoundsAxis(model, 1, &radius, &top, &bottom);
    const float scale = ModelGetScale(model);
    const bool changed = shadow->extents.Measure(radius * scale, (top - bottom) * scale);
    const AvShadowCamera camera = AvShadowCameraOf(pos, shadow->extents.Radius(), shadow->extents.Height(),
                                                   AvShadowSunOf(SunElevation()));
    const AvWorld& w = AvGetWorld();
    if (changed && shadow->overlay && w.overlaySetRect)
        w.overlaySetRect(shadow->overlay, camera.ground);
    if (shadow->overlay && w.overlaySetPosition)
        w.overlaySetPosition(shadow->overlay, AvAgentPoint{pos.x, pos.y, plane, 0}, {0, 1});
    AvShadowTargetDraw(shadow->texIndex, list, camera);
}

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
    if (quality == s_quality)
        return;
    s_quality = quality;
    // Every silhouette gives its texture back before the textures go.
    BuildTargets();
    for (AvShadow* shadow : s_live)
        FollowSlot(shadow);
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

void AvShadowInit() {
    s_started = true;
    BuildTargets();
    for (AvShadow* shadow : s_live)
        FollowSlot(shadow);
}

void AvShadowShutdown() {
    s_started = false;
    BuildTargets();
    for (AvShadow* shadow : s_live)
        FollowSlot(shadow);
}

void AvShadowSortAndAssign(const MathVec3& focus) {
    s_slots.SortAndAssign(focus);
}

void AvShadowFrameStep(float dt) {
    AvShadowTargetFlush();
    s_slots.Step(dt);
}

AvShadow* AvShadowCreate(HModel model, const MathVec3& pos, bool priority) {
    const AvWorld& w = AvGetWorld();
    if (!s_enabled || !w.overlayCreate)
        return nullptr;
    auto* shadow = new AvShadow;
    shadow->size = BlobSize(model);
    shadow->overlay = w.overlayCreate(shadow->size, AV_OVERLAY_ART_SHADOW);
    if (!TooBig(model))
        shadow->slot = s_slots.Add(pos, priority, false);
    s_live.push_back(shadow);
    // A priority shadow may have moved others' slots at once.
    for (AvShadow* s : s_live)
        FollowSlot(s);
    return shadow;
}

void AvShadowUpdate(AvShadow* shadow, HModel model, const MathVec3& pos, uint32_t plane, float dt,
                    float cameraDistance, bool* drawn) {
    *drawn = false;
    if (!shadow)
        return;
    if (shadow->slot)
        s_slots.SetPos(shadow->slot, pos);
    FollowSlot(shadow);
    float f = AvShadowFade(cameraDistance);
    if (shadow->alphaRate != 0) {
        const float step = dt > 0 ? dt : 0.0f;
        shadow->alpha = std::clamp(shadow->alpha - shadow->alphaRate * step, 0.0f, 1.0f);
        if (shadow->alpha == 0 || shadow->alpha == 1)
            shadow->alphaRate = 0;
    }
    f = std::min(f, shadow->alpha);
    if (shadow->slot)
        f = std::min(f, s_slots.Alpha(shadow->slot));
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
    if (shadow->texIndex >= 0 && model) {
        DrawSilhouette(shadow, model, pos, plane, dt);
        *drawn = true;
        return;
    }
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
    if (shadow->slot)
        s_slots.Remove(shadow->slot);
    std::erase(s_live, shadow);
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

int32_t AvShadowGetTexIndex(const AvShadow* shadow) {
    return shadow->texIndex;
}

uint32_t AvShadowSilhouettes() {
    return uint32_t(
        std::count_if(s_live.begin(), s_live.end(), [](const AvShadow* s) { return s->texIndex >= 0; }));
}
