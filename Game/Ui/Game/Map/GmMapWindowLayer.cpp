// The layers' shared camera view and drawing helpers (see GmMapWindowLayer.h).
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/View/GmContext.h"

#include <cmath>

namespace {

// The panel zoom while no game UI context exists (a tool's or a test's view).
float s_zoom = GM_MAP_ZOOM_MIN;

}  // namespace

// The context's value is clamped on each read, so a stored zoom outside the range never reaches
// the camera; the module value needs no clamp here because it starts at the minimum and is clamped
// when set.
float GmMapPanelZoom() {
    return GmContextExists() ? GmMapClampZoom(GmContextGet()->mapZoom) : s_zoom;
}

void GmMapSetPanelZoom(float zoom) {
    const float z = GmMapClampZoom(zoom);
    if (GmContextExists())
        GmContextSetMapZoom(z);
    // Written even while a context exists, so the last zoom set here still holds once the context
    // is gone.
    s_zoom = z;
}

float GmMapWindowCamera::Zoom() const {
    return inset ? 1.0f : GmMapPanelZoom();
}

// The clamp depends on the current size, zoom and bounds, so a target set before one of these
// changes stays clamped to the old values until this is called again.
void GmMapWindowCamera::SetCenter(MathVec2 point, bool snap) {
    if (inset) {
        // Halving in float keeps half units: edges 10 and 15 give 12.5.
        point = {float(mission[0] + mission[2]) / 2, float(mission[1] + mission[3]) / 2};
        snap = true;
    }
    // A NaN or infinity would stay in the smoothed state, so the current target is used instead
    // and clamped afresh.
    if (!(std::isfinite(point.x) && std::isfinite(point.y)))
        point = Target();
    const MathVec2 c = GmMapClampCenter(point, size, Zoom(), bounds);
    smooth.target[0] = c.x, smooth.target[1] = c.y;
    if (snap) {
        smooth.value[0] = c.x, smooth.value[1] = c.y;
        // Without this, speed left from an earlier glide would carry the centre off the point it
        // has just snapped to.
        smooth.velocity[0] = smooth.velocity[1] = 0;
    }
}

// Id 0 means nothing is followed, and a callback that is not set counts as no answer. An agent
// that is invalid or has no position falls through to the marker, and failing that the stored
// focus is returned unchanged.
MathVec2 GmMapWindowCamera::GetFocus() {
    const GmMapWindowClient& client = GmMapWindowGetClient();
    const uint32_t agent = client.focusAgent ? client.focusAgent() : 0;
    MathVec3 pos;
    CharMarkerInfo marker{};
    const uint32_t followed = client.focusMarker ? client.focusMarker() : 0;
    MathVec2 f = focus;
    if (agent && client.agentValid && client.agentValid(agent) && client.agentPos && client.agentPos(agent, &pos))
        f = WorldToMap({pos.x, pos.y});
    else if (followed && client.markerGet && client.markerGet(followed, &marker))
        f = WorldToMap({marker.point.x, marker.point.y});
    // Points from the server that are not finite leave the focus where it was.
    if (std::isfinite(f.x) && std::isfinite(f.y))
        focus = f;
    return focus;
}

void GmMapWindowCamera::View(MathVec2* extent, MathVec2* viewCentre) const {
    const float z = Zoom();
    *extent = {size.x / z, size.y / z};
    *viewCentre = Centre();
    // An empty visible rectangle leaves the plain extent and centre, as there is no visible part
    // to correct for.
    if (inset && frame) {
        const MathRect v = FrameGetVisibleRect(frame);
        if (v.x1 > v.x0 && v.y1 > v.y0)
            GmMapAdjustForFrame(v, extent, viewCentre);
    }
}

MathVec2 GmMapWindowCamera::ScreenToMap(MathVec2 normalised) const {
    return GmMapScreenToMap(normalised, size, Zoom(), Centre());
}

MathVec2 GmMapWindowCamera::WorldToMap(MathVec2 point) const {
    return GmMapWorldToMap(mission, point);
}

// Moves the view's bottom-left corner to the origin, with y upwards. For centre (100, 50) and
// extent (40, 20) the translation is (-80, 60): map point (80, 60), placed at (80, -60), lands on
// (0, 0), and (80, 40) lands on (0, 20), the top edge. Each call needs one ViewPop.
void GmMapWindowCamera::ViewPush() const {
    MathVec2 e, c;
    View(&e, &c);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformTranslate(GR_TRANSFORM_VIEW, {-(c.x - e.x / 2), c.y + e.y / 2, 0});
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, e.x, e.y}, 1);
}

void GmMapWindowCamera::ViewPop() {
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// Rows grow downwards while y grows upwards, so v0 goes with c.y + h; v0 = 0.5 and dv = 0.5 show
// the lower half of the texture.
void GmMapWindowQuad(GmMapVertexCuv out[4], MathVec2 c, float h, uint32_t argb, float u0, float v0, float du,
                    float dv) {
    out[0] = {c.x - h, c.y + h, 0, argb, u0, v0};
    out[1] = {c.x + h, c.y + h, 0, argb, u0 + du, v0};
    out[2] = {c.x - h, c.y - h, 0, argb, u0, v0 + dv};
    out[3] = {c.x + h, c.y - h, 0, argb, u0 + du, v0 + dv};
}

// The identity is pushed only while the model takes its transform, so the caller's world transform
// is unchanged afterwards.
void GmMapWindowPlaceIdentity(HGrModel model) {
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

void GmMapWindowDrawModels(HGrDevice device, uint32_t count, const HGrModel models[]) {
    if (!count)
        return;
    for (uint32_t i = 0; i < count; ++i)
        GrModelCaptureTransform(models[i]);
    GrDevDrawModels(device, count, models, 0);
}

// The caller owns the returned model. The texture, geoset and material handles opened here are
// closed on success and failure alike.
HGrModel GmMapWindowQuadCreate(uint32_t fileId, uint32_t textureFlags, uint32_t texOp, uint32_t param,
                              uint32_t sort) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    HGrTexture texture = GrTextureCreateFromFile(path, textureFlags);
    if (!texture)
        return nullptr;
    HGrMaterial material = GrMaterialCreate(1, &texture, &texOp, &param, nullptr, nullptr, 0x20003E0, sort);
    GrTextureClose(texture);
    const GmMapVertexUv vertices[4] = {
        {-0.5f, 0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 1, 0}, {-0.5f, -0.5f, 0, 0, 1}, {0.5f, -0.5f, 0, 1, 1}};
    // Both triangles share the edge 1-2 and wind clockwise with y up.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    if (model)
        GrModelSetLayer(model, 6);
    return model;
}

void GmMapWindowShowTip(const GmMapWindowCamera& camera, MathVec2 pointer, const char16_t* coded) {
    if (!coded || !coded[0]) {
        FrameClearTooltip(camera.frame);
        return;
    }
    FrameSetTooltip(camera.frame, 0, UiTipProc, uintptr_t(coded),
                    uint32_t(TextCodedLength(coded) + 1) * sizeof(TextWord));
    const float w = camera.size.x, h = camera.size.y;
    // The pointer runs from -1 to 1, and the vertical offset is counted down from the frame's top
    // as a negative number. In a 200 by 100 frame, pointer (0, 0) gives (132, -82).
    FrameSetTooltipPlacement(camera.frame, 10, 10,
                             {w * (pointer.x + 1) / 2 + 32, h * (pointer.y + 1) / 2 - h - 32});
}
