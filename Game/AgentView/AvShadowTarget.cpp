// Silhouette render targets (see AvShadowTarget.h).
#include "Game/AgentView/AvShadowTarget.h"

#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"

namespace {

std::vector<HGrTexture> s_textures;

// Silhouettes asked for inside the device's frame, drawn after it.
struct Pending {
    int32_t index;
    std::vector<HGrModel> models;  // references of their own
    AvShadowCamera camera;
};
std::vector<Pending> s_pending;

// Fog this near and this short turns every drawn texel white.
constexpr float kFogStart = 0.0009765625f;
constexpr float kFogEnd = 1.0009766f;
// A texel's border stays black, so the overlay's clamped edge is no shadow.
constexpr float kInset = 0.01015625f;

void DropPending();

}  // namespace

bool AvShadowTargetsAvailable() {
    return GrDevIsCreated() && (GrDevGetMetric(nullptr, GR_METRIC_CAPS) & AV_SHADOW_RENDER_TARGET_CAPS) != 0;
}

void AvShadowTargetsBuild(std::span<const AvShadowGroup> groups) {
    AvShadowTargetsClose();
    if (!AvShadowTargetsAvailable())
        return;
    for (const AvShadowGroup& g : groups)
        for (uint32_t i = 0; i < g.count; ++i)
            s_textures.push_back(GrTextureCreateRenderTarget({g.size, g.size}, false));
    if (!s_textures.empty())
        GrDevPreloadTextures(nullptr, uint32_t(s_textures.size()), s_textures.data());
}

void AvShadowTargetsClose() {
    DropPending();
    for (HGrTexture t : s_textures)
        if (t)
            GrTextureClose(t);
    s_textures.clear();
}

HGrTexture AvShadowTargetTexture(int32_t index) {
    return index >= 0 && size_t(index) < s_textures.size() ? s_textures[size_t(index)] : nullptr;
}

uint32_t AvShadowTargetCount() {
    return uint32_t(s_textures.size());
}

namespace {

// Draws now: outside the device's sub-frame.
void DrawNow(int32_t index, const std::vector<HGrModel>& models, const AvShadowCamera& camera) {
    HGrTexture texture = AvShadowTargetTexture(index);
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, camera.ortho, AV_SHADOW_VIEW_DEPTH);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, camera.eye, camera.target, {0, 1, 0});
    for (HGrModel m : models)
        GrModelCaptureTransform(m);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);

    GrDevSetRenderTarget(nullptr, texture, nullptr, false);
    GrDevPushFog(nullptr);
    GrDevSetFog(nullptr, 0xffffffff, kFogStart, kFogEnd);
    GrDevSetViewport(nullptr, {0, 0, 1, 1});
    GrDevClear(nullptr, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0);
    GrDevSetViewport(nullptr, {kInset, kInset, 1.0f - kInset, 1.0f - kInset});
    GrDevDrawModels(nullptr, uint32_t(models.size()), models.data(), 0);
    GrDevFlush(nullptr);
    GrDevSetRenderTarget(nullptr, nullptr, nullptr, true);
    GrDevSetViewport(nullptr, {0, 0, 1, 1});
    GrDevPopFog(nullptr);
}

void DropPending() {
    for (Pending& p : s_pending)
        for (HGrModel m : p.models)
            GrModelClose(m);
    s_pending.clear();
}

}  // namespace

void AvShadowTargetDraw(int32_t index, const std::vector<HGrModel>& models, const AvShadowCamera& camera) {
    if (!AvShadowTargetTexture(index) || models.empty() || !GrDevIsCreated())
        return;
    if (!GrDevInSubFrame(nullptr)) {
        DrawNow(index, models, camera);
        return;
    }
    // Inside a frame the device takes no other target: the figure is kept
    // (a reference on each of its models) and drawn before the next frame,
    // its texture's last picture shown until then.
    Pending* p = nullptr;
    for (Pending& q : s_pending)
        if (q.index == index)
            p = &q;
    if (!p) {
        s_pending.push_back({index, {}, camera});
        p = &s_pending.back();
    }
    for (HGrModel m : p->models)
        GrModelClose(m);
    p->models.clear();
    for (HGrModel m : models)
        p->models.push_back(GrModelDuplicate(m));
    p->camera = camera;
}

void AvShadowTargetFlush() {
    if (s_pending.empty() || !GrDevIsCreated() || GrDevInSubFrame(nullptr))
        return;
    for (const Pending& p : s_pending)
        if (AvShadowTargetTexture(p.index))
            DrawNow(p.index, p.models, p.camera);
    DropPending();
}

uint32_t AvShadowTargetPending() {
    return uint32_t(s_pending.size());
}
