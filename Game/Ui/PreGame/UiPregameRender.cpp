// The pre-game scene's 3-D side: scene models and lights, framing, the
// per-frame step, the render pass and the mouse camera (see UiPregame.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Model/MdlTexture.h"
#include "Engine/Services/PostProc/PostProcChain.h"
#include "Engine/Services/PostProc/PostProcSettings.h"
#include "Game/Ui/PreGame/UiPregameScene.h"

namespace {

constexpr MathVec3 kUp = {0.0f, 0.0f, -1.0f};
constexpr uint32_t kModelFlags = 0x22;
constexpr uint32_t kSkyFlags = 0xA2;
// Projection flag: the field of view is the diagonal one of a 4:3 view.
constexpr uint32_t kProjectionFlags = 2;
// Devices with this capability and shader quality above 1 draw the richer
// backdrop part.
constexpr uint32_t kCapsRichBackdrop = 0x10000;
constexpr uint32_t kPivotAttachment = 36543;
constexpr float kHeightRecheck = 1.0f;
// Steps of fitting the close-up to the area creation leaves the figure.
constexpr int kFitSteps = 4;

// Light colours and strengths of the backdrop and the characters.
constexpr uint8_t kMainColor[3] = {70, 73, 80};
constexpr float kMainValue = 0.8f;
constexpr uint8_t kMainSecondary[3] = {99, 77, 52};
constexpr float kMainSecondaryValue = 0.35f;
constexpr uint8_t kCharColorA[3] = {87, 146, 183};
constexpr float kCharValueA = 0.553554f;
constexpr uint8_t kCharSecondaryA[3] = {139, 85, 43};
constexpr float kCharSecondaryValueA = 0.503504f;
constexpr MathVec3 kCharDirectionA = {-0.263263f, -0.801802f, -0.177177f};
constexpr float kCharValueB = 0.6182184f;
constexpr float kBloom = 0.5f;
constexpr float kHazeStart = 4999.0f;
constexpr float kHazeEnd = 5000.0f;

MathVec3 MainDirection() {
    const float c = std::cos(0.278309f);
    return {std::cos(1.0f) * c, std::sin(1.0f) * c, std::sin(0.278309f)};
}

MathVec3 Sub(const MathVec3& a, const MathVec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

HModel CreateSceneModel(uint32_t index) {
    const uint32_t file = kUiPregameModelFiles[index];
    const UiPregameServices& services = UiPregameServicesGet();
    if (!services.fileExists || !services.fileExists(file))
        return nullptr;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdStreamToPath(file, 0, path);
    return ModelCreate(path, {0, 0, 0}, index == UI_PREGAME_MODEL_SKY ? kSkyFlags : kModelFlags, nullptr);
}

void ApplyMainLight(HGrLight light) {
    GrLightSetDirection(light, MainDirection(), false);
    GrLightSetSecondaryColor(light, kMainSecondary, kMainSecondaryValue);
    GrLightSetColor(light, kMainColor, kMainValue);
}

// The character the camera frames: the focused one, else the one being
// created.
UiPregameModel FramedModel(const UiPregameScene* scene) {
    if (UiPregameModel model = scene->slots.Model(scene->slots.Focused()))
        return model;
    return scene->slots.Model(scene->slots.CharCreation());
}

void ReadHeights(UiPregameModel model, float* height, float* ref1, float* ref2) {
    *height = *ref1 = *ref2 = 0.0f;
    if (UiPregameHooks().getHeights)
        UiPregameHooks().getHeights(model, height, ref1, ref2);
}

// The camera of the channel targets on the view stack, with the frame's
// projection for the target field of view.
void UseTargetCamera(UiPregameScene* scene, MathVec3* eye, MathVec3* lookAt) {
    UiPregameCameraGetEye(&scene->camera, true, eye, lookAt);
    FrameSetProjection(scene->frame, scene->camera.fov.target, UI_PREGAME_FAR, kProjectionFlags);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, *eye, *lookAt, kUp);
}

bool FrameHasSize(FrameId frame) {
    const MathRect rect = FrameGetVisibleRect(frame);
    return rect.x1 > rect.x0 && rect.y1 > rect.y0;
}

// The height visible at the pivot for the target camera, or 0 when it
// cannot be measured (no size yet).
float VisibleHeight(UiPregameScene* scene) {
    if (!FrameHasSize(scene->frame))
        return 0.0f;
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    MathVec3 eye, lookAt;
    UseTargetCamera(scene, &eye, &lookAt);
    const MathVec3 bottom = GrTransformUnproject(0.0f, -1.0f, false);
    const MathVec3 top = GrTransformUnproject(0.0f, 1.0f, false);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    MathVec3 db, dt;
    const MathVec3 toBottom = Sub(bottom, eye), toTop = Sub(top, eye);
    Vec3Normalize(&db, &toBottom);
    Vec3Normalize(&dt, &toTop);
    const MathVec3& pivot = scene->camera.pivot;
    const float h = std::sqrt((bottom.x - pivot.x) * (bottom.x - pivot.x) + (bottom.y - pivot.y) * (bottom.y - pivot.y));
    const float visible = (bottom.z + h * db.z) - (top.z + h * dt.z);
    return std::isfinite(visible) && visible > 0.0f ? visible : 0.0f;
}

bool FigureAreaIsSet(const UiPregameScene* scene) {
    const MathRect& area = scene->figureArea;
    return area.x1 > area.x0 && area.y1 > area.y0;
}

// The box the figure stands in: its width across about where it stands
// and its height (the one the camera frames it by); false while its width
// is not known (the figure has not loaded).
bool FigureBox(const UiPregameScene* scene, UiPregameModel model, MathVec3* low, MathVec3* high) {
    const float radius = UiPregameHooks().getRadius ? UiPregameHooks().getRadius(model) : 0.0f;
    const float height = scene->camera.height;
    if (!(radius > 0.0f) || !std::isfinite(radius) || !(height > 0.0f))
        return false;
    const MathVec3& p = scene->camera.pivot;
    *low = {p.x - radius, p.y - radius, p.z - height};
    *high = {p.x + radius, p.y + radius, p.z};
    return true;
}

// The figure on screen for the target camera, in device coordinates: its
// width from the box's corners (the near ones show widest), its height
// from its feet and the top of its head where it stands (the box's near
// top edge would show well above the head).
MathRect ScreenBox(UiPregameScene* scene, const MathVec3& low, const MathVec3& high) {
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    MathVec3 eye, lookAt;
    UseTargetCamera(scene, &eye, &lookAt);
    MathRect box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        const MathVec3 p = {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        const MathVec2 q = GrTransformProjectPoint(p);
        box.x0 = std::min(box.x0, q.x);
        box.x1 = std::max(box.x1, q.x);
    }
    const float x = (low.x + high.x) / 2.0f, y = (low.y + high.y) / 2.0f;
    for (float z : {low.z, high.z}) {
        const MathVec2 q = GrTransformProjectPoint({x, y, z});
        box.y0 = std::min(box.y0, q.y);
        box.y1 = std::max(box.y1, q.y);
    }
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    return box;
}

// The close-up keeps the figure within the area creation leaves it (see
// UiPregameCameraFitStep), starting from the close distance; false while
// the figure draws nothing yet (it is fitted once it does).
bool FitCloseUp(UiPregameScene* scene, UiPregameModel model) {
    const MathRect& area = scene->figureArea;
    const MathRect rect = FrameGetVisibleRect(scene->frame);
    if (!FigureAreaIsSet(scene) || !FrameHasSize(scene->frame))
        return true;
    MathVec3 low, high;
    if (!FigureBox(scene, model, &low, &high))
        return false;
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    const MathRect device = {2.0f * (area.x0 - rect.x0) / w - 1.0f, 2.0f * (area.y0 - rect.y0) / h - 1.0f,
                             2.0f * (area.x1 - rect.x0) / w - 1.0f, 2.0f * (area.y1 - rect.y0) / h - 1.0f};
    scene->camera.distance.target = UI_PREGAME_DISTANCE_MIN;
    for (int step = 0; step < kFitSteps; ++step) {
        if (!UiPregameCameraFitStep(&scene->camera, ScreenBox(scene, low, high), device, high.z - low.z))
            break;  // an area off the middle: the close-up stays as it is
    }
    return true;
}

}  // namespace

void UiPregameSceneCreateResources(UiPregameScene* scene) {
    ModelSetView(0, 0, 0, 0, 1, 0);
    for (uint32_t i = 0; i < UI_PREGAME_MODELS; ++i)
        scene->models[i] = CreateSceneModel(i);
    scene->mainLight = GrLightCreateGlobal(0, kMainColor, kMainValue);
    ApplyMainLight(scene->mainLight);
    scene->charZone = GrLightZoneCreate(1);
    scene->charLightA = GrLightCreate(scene->charZone, 0, kCharColorA, kCharValueA);
    GrLightSetSecondaryColor(scene->charLightA, kCharSecondaryA, kCharSecondaryValueA);
    GrLightSetDirection(scene->charLightA, kCharDirectionA, false);
    scene->charLightB = GrLightCreate(scene->charZone, 0, kMainColor, kCharValueB);
    GrLightSetDirection(scene->charLightB, MainDirection(), false);
    PostProcResetSettings();
    PostProcSetBloom(kBloom, 1);
    // The pivot where the characters stand is an attachment point of the
    // backdrop model.
    scene->camera.pivot = {0, 0, 0};
    scene->camera.pivotForward = {0, 0, 0};
    if (HModel backdrop = scene->models[UI_PREGAME_MODEL_BACKDROP]) {
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        ModelUpdateRender(backdrop, 0.0f, &scene->list1, 0);
        scene->list1.clear();
        std::vector<MathVec3> positions, directions;
        ModelFindAttachments(backdrop, kPivotAttachment, &positions, &directions);
        if (!positions.empty())
            scene->camera.pivot = positions[0];
        if (!directions.empty()) {
            MathVec3 flat = {directions[0].x, directions[0].y, 0.0f};
            Vec3Normalize(&scene->camera.pivotForward, &flat);
        }
    }
    if (HModel pedestal = scene->models[UI_PREGAME_MODEL_PEDESTAL])
        ModelSetPositionForward(pedestal, scene->camera.pivot, scene->camera.pivotForward);
    ModelSetTexturePref(1);
    if (const HGrDevice device = FrameGetDevice()) {
        GrDevSetFog(device, UI_PREGAME_FOG_COLOR, UI_PREGAME_FOG_START, UI_PREGAME_FOG_END);
        GrDevSetHaze(device, kHazeStart, kHazeEnd);
    }
}

void UiPregameSceneDestroyResources(UiPregameScene* scene) {
    scene->still.Drop();
    ModelSetTexturePref(0);
    for (HModel& model : scene->models) {
        if (model)
            ModelClose(model);
        model = nullptr;
    }
    for (HGrLight* light : {&scene->charLightA, &scene->charLightB, &scene->mainLight}) {
        if (*light)
            GrLightClose(*light);
        *light = nullptr;
    }
    if (scene->charZone)
        GrLightZoneClose(scene->charZone);
    scene->charZone = nullptr;
    scene->list1.clear();
    scene->list2.clear();
}

void UiPregameUpdateFraming(UiPregameScene* scene) {
    if (!UiPregameCameraBeginFraming(&scene->camera))
        return;
    const float visible = VisibleHeight(scene);
    if (UiPregameModel model = FramedModel(scene)) {
        float height, ref1, ref2;
        ReadHeights(model, &height, &ref1, &ref2);
        UiPregameCameraSetHeights(&scene->camera, height, ref1, ref2);
    }
    if (visible > 0.0f)
        UiPregameCameraFrame(&scene->camera, visible);
    scene->closeUpFitted = false;
    if (scene->camera.mode == UI_PREGAME_CAMERA_CLOSE) {
        if (UiPregameModel model = FramedModel(scene))
            scene->closeUpFitted = FitCloseUp(scene, model);
    }
}

void UiPregameSetFigureArea(UiPregameScene* scene, const MathRect& area) {
    const MathRect& old = scene->figureArea;
    if (area.x0 == old.x0 && area.y0 == old.y0 && area.x1 == old.x1 && area.y1 == old.y1)
        return;
    scene->figureArea = area;
    if (scene->camera.mode == UI_PREGAME_CAMERA_CLOSE)
        UiPregameUpdateFraming(scene);
}

void UiPregameSetCameraMode(UiPregameScene* scene, uint32_t mode) {
    UiPregameCameraSetMode(&scene->camera, mode);
    UiPregameUpdateFraming(scene);
}

void UiPregameCameraToLogin(UiPregameScene* scene) {
    UiPregameCameraApplyLoginTargets(&scene->camera);
    scene->camera.mode = UI_PREGAME_CAMERA_LOGIN;
}

void UiPregamePlaceSelectionEffect(UiPregameScene* scene, UiPregameModel model) {
    ASSERTMSG(model, "model");
    // The effect stands at the character's feet, where every character
    // stands.
    if (HModel effect = scene->models[UI_PREGAME_MODEL_EFFECT]) {
        ModelSetPositionForward(effect, scene->camera.pivot, UiPregameStandForward(&scene->camera));
    }
}

void UiPregamePrepare(UiPregameScene* scene, float seconds) {
    const UiPregameModelHooks& hooks = UiPregameHooks();
    if (UiPregameModel model = FramedModel(scene)) {
        float height, ref1, ref2;
        ReadHeights(model, &height, &ref1, &ref2);
        // A figure not loaded yet is framed by the default height: that is
        // no change to frame again for.
        if (ref1 == 0.0f && ref2 == 0.0f)
            height = UI_PREGAME_DEFAULT_HEIGHT;
        // The close-up is fitted to its area once the figure draws.
        const bool fitDue = scene->camera.mode == UI_PREGAME_CAMERA_CLOSE && !scene->closeUpFitted &&
                            FigureAreaIsSet(scene);
        if (std::fabs(height - scene->camera.height) > kHeightRecheck || fitDue) {
            UiPregamePlaceSelectionEffect(scene, model);
            UiPregameUpdateFraming(scene);
        }
    }
    ApplyMainLight(scene->mainLight);
    UiPregameCameraStep(&scene->camera, seconds);
    ModelTick(seconds);
    PostProcSetBloom(kBloom, 1);
    PostProcUpdate(seconds);
    scene->list1.clear();
    if (hooks.tick) {
        for (unsigned slot = 0; slot < scene->slots.Count(); ++slot) {
            if (UiPregameModel model = scene->slots.Model(slot))
                hooks.tick(model, seconds, &scene->list1);
        }
    }
    if (!scene->list1.empty())
        GrModelSetLightZone(uint32_t(scene->list1.size()), scene->list1.data(), scene->charZone);
    scene->list1.clear();
}

void UiPregameRender(UiPregameScene* scene, float seconds) {
    const HGrDevice device = FrameGetDevice();
    UiPregameCamera& camera = scene->camera;
    ModelSetWind(UiPregameCameraWind(&camera, seconds));
    UiPregameCameraGetEye(&camera, false, &camera.eye, &camera.lookAt);
    const MathVec3& eye = camera.eye;
    const MathVec3& lookAt = camera.lookAt;
    if (const UiPregameServices& services = UiPregameServicesGet(); services.setListener) {
        MathVec3 facing;
        const MathVec3 toLook = Sub(lookAt, eye);
        Vec3Normalize(&facing, &toLook);
        services.setListener(eye, facing);
    }
    FrameSetProjection(scene->frame, camera.fov.value, UI_PREGAME_FAR, kProjectionFlags);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, lookAt, kUp);
    const MathVec3 centre = GrTransformUnproject(0.0f, 0.0f, false);
    const MathVec3 direction = GrTransformScreenDirection(0.0f, 0.0f);
    ModelSetView(centre.x, centre.y, centre.z, direction.x, direction.y, direction.z);

    // The reflective model shows the chain's copy of the frame (surface 6)
    // whenever the chain keeps one.
    if (const HGrTexture frameCopy = PostProcGetSurface(POST_SURFACE_FRAME); frameCopy != scene->frameCopy) {
        scene->frameCopy = frameCopy;
        if (HModel reflective = scene->models[UI_PREGAME_MODEL_REFLECTIVE])
            ModelSetBlitTexture(reflective, 5, frameCopy);
    }

    std::vector<HGrModel>& list = scene->list1;
    list.clear();
    scene->list2.clear();
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    auto add = [&](uint32_t index) {
        if (HModel model = scene->models[index])
            ModelUpdateRender(model, seconds, &list, 0);
    };
    add(UI_PREGAME_MODEL_BACKDROP);
    if (scene->frameCopy && scene->models[UI_PREGAME_MODEL_REFLECTIVE])
        ModelUpdateRender(scene->models[UI_PREGAME_MODEL_REFLECTIVE], seconds, &scene->list2, 0);
    const bool rich = device && (GrDevGetMetric(device, GR_METRIC_CAPS) & kCapsRichBackdrop) &&
                      GrDevGetMetric(device, GR_METRIC_SHADER_QUALITY) > 1;
    add(UI_PREGAME_MODEL_PART_A);
    add(UI_PREGAME_MODEL_PART_B);
    add(rich ? UI_PREGAME_MODEL_PART_CAPABLE : UI_PREGAME_MODEL_PART_PLAIN);
    // Only the focused character is drawn; the others are stepped but not
    // drawn.
    if (UiPregameModel model = scene->slots.Model(scene->slots.Focused())) {
        add(UI_PREGAME_MODEL_PEDESTAL);
        add(UI_PREGAME_MODEL_EFFECT);
        if (UiPregameHooks().addToList)
            UiPregameHooks().addToList(model, &list);
    }
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    for (HGrModel m : scene->list2)
        GrModelCaptureTransform(m);
    // The sky keeps its place around the eye: the camera's horizontal
    // position is taken out.
    const size_t skyFrom = list.size();
    if (scene->models[UI_PREGAME_MODEL_SKY]) {
        add(UI_PREGAME_MODEL_SKY);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0.0f, 0.0f, eye.z}, {lookAt.x - eye.x, lookAt.y - eye.y, lookAt.z},
                          kUp);
        for (size_t i = skyFrom; i < list.size(); ++i)
            GrModelCaptureTransform(list[i]);
    }
    if (device && PostProcIsEnabled() && GrDevInSubFrame(device)) {
        // The chain changes render targets, which it cannot do once the UI
        // has drawn in this frame: the scene is drawn plainly then.
        scene->still.Drop();
        GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, UI_PREGAME_FOG_COLOR);
        if (!list.empty())
            GrDevDrawModels(device, uint32_t(list.size()), list.data(), 0);
        if (!scene->list2.empty())
            GrDevDrawModels(device, uint32_t(scene->list2.size()), scene->list2.data(), 0);
    } else if (device) {
        // Through the post-processing chain, which draws plainly while it is
        // off; the backdrop is the fog colour wherever the scene draws nothing.
        // A scene that stands still shows the picture kept of it.
        const UiPregameStillInputs inputs = {UiPregameCameraIsMoving(&camera),
                                             GrDevGetMetric(device, GR_METRIC_WIDTH),
                                             GrDevGetMetric(device, GR_METRIC_HEIGHT),
                                             list.data(),
                                             uint32_t(list.size()),
                                             scene->list2.data(),
                                             uint32_t(scene->list2.size())};
        if (!scene->still.DrawKept(inputs, seconds)) {
            TArray<HGrModel> world, overlay;
            world.Add(list.data(), unsigned(list.size()));
            overlay.Add(scene->list2.data(), unsigned(scene->list2.size()));
            const uint32_t fog = UI_PREGAME_FOG_COLOR;
            PostProcManagerRender(world, &overlay, true, &fog);
            scene->still.AfterDraw(device);
        }
    }
    list.clear();
    scene->list2.clear();
}

float UiPregameCreationHeight(UiPregameScene* scene) {
    UiPregameModel model = scene->slots.Model(scene->slots.CharCreation());
    if (!model)
        return 0.0f;
    float height, ref1, ref2;
    ReadHeights(model, &height, &ref1, &ref2);
    return ref1 == 0.0f && ref2 == 0.0f ? 0.0f : height;
}

void UiPregameCreationSpan(UiPregameScene* scene, float span[2]) {
    span[0] = span[1] = 0.0f;
    UiPregameModel model = scene->slots.Model(scene->slots.CharCreation());
    if (!model || !FrameHasSize(scene->frame))
        return;
    float height, ref1, ref2;
    ReadHeights(model, &height, &ref1, &ref2);
    if (ref1 == 0.0f && ref2 == 0.0f)
        return;
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    MathVec3 eye, lookAt;
    UseTargetCamera(scene, &eye, &lookAt);
    const MathVec3& pivot = scene->camera.pivot;
    const float a = GrTransformProjectPoint({pivot.x, pivot.y, pivot.z - ref1}).y;
    const float b = GrTransformProjectPoint({pivot.x, pivot.y, pivot.z - ref2}).y;
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    span[0] = std::min(a, b);
    span[1] = std::max(a, b);
}

int32_t UiPregameMouse(UiPregameScene* scene, uint32_t msgId, const void* data) {
    if (!data)
        return 0;
    const auto& rec = *static_cast<const FrameMouseRec*>(data);
    auto busy = [] {
        uint32_t state = 0;
        FrameBroadcast(UI_MSG_GET_UI_STATE, nullptr, &state);
        return state == 6;
    };
    switch (msgId) {
        case FRAME_MSG_MOUSE_DOWN:
            if (busy())
                return 0;
            if (rec.button == 1 && !(rec.buttonState & UI_PREGAME_BUTTON2_HELD))
                return int32_t(FrameIsMouseCaptured(1));
            if (rec.button == 2 && !(rec.buttonState & UI_PREGAME_BUTTON1_HELD))
                return int32_t(FrameIsMouseCaptured(2));
            return 0;
        case FRAME_MSG_MOUSE_DELTA:
            UiPregameCameraDrag(&scene->camera, rec.x, rec.y, rec.buttonState);
            return 1;
        case FRAME_MSG_WHEEL: {
            if (busy())
                return 0;
            float amount;
            static_assert(sizeof(amount) == sizeof(rec.button));
            std::memcpy(&amount, &rec.button, sizeof(amount));
            UiPregameCameraWheel(&scene->camera, amount);
            return 1;
        }
        default:
            return 0;
    }
}
