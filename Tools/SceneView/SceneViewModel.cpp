// The model scene of the scene program (see SceneViewRenderModel in
// SceneView.h): an animated instance with a linked child at a fixed clock.
#include "Tools/SceneView/SceneView.h"

#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Model/MdlInst.h"

bool SceneViewRenderModel(HGrDevice device, uint32_t width, uint32_t height, const SceneViewModelScene& scene,
                          std::vector<uint32_t>* pixels) {
    GrModelInstall();
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_WIDTH, width);
    GrDevSetModeMetric(device, GR_MODE_WINDOWED, GR_METRIC_HEIGHT, height);
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 400, float(width) / float(height),
                           GR_PERSPECTIVE_VERTICAL);
    // Below the arm's strip, whose triangles face +z.
    const MathVec3 eye{5, -7, 15}, target{5, 5, 0};
    GrTransformLookAt(GR_TRANSFORM_VIEW, eye, target, {0, 0, -1});
    ModelSetView(eye.x, eye.y, eye.z, target.x - eye.x, target.y - eye.y, target.z - eye.z);
    ModelSetClock(0);
    // Textures the archive lacks must not hold the first pictures back.
    ModelAddMtlReadyRef(true);
    const uint32_t flags = MODEL_CREATE_NO_SOUNDS | MODEL_CREATE_NO_IMPOSTOR | MODEL_CREATE_SHOW_AT_ONCE;
    HModel model = ModelCreate(scene.model.c_str(), {0, 0, 0}, flags, nullptr);
    HModel child = scene.child.empty() ? nullptr : ModelCreate(scene.child.c_str(), {0, 0, 0}, flags, nullptr);
    const bool ready = ModelIsReady(model) && (!child || ModelIsReady(child));
    if (child) {
        ModelLink(model, scene.childKey, child, MODEL_LINK_OWN_SEQUENCES);
        ModelClose(child);
    }
    ModelPlaySequence(model, 0, 0x2);
    std::vector<HGrModel> list;
    for (uint32_t frame = 0; frame < scene.frames; ++frame) {
        list.clear();
        ModelTick(scene.step);
        ModelUpdateRender(model, scene.step, &list, 0);
    }
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    const uint8_t white[3] = {255, 255, 255};
    HGrLight sun = GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, white, 1.0f);
    GrLightSetDirection(sun, {0.3f, 0.4f, 0.87f}, false);
    if (!list.empty())
        GrModelSetLightZone(uint32_t(list.size()), list.data(), zone);
    for (HGrModel m : list)
        GrModelCaptureTransform(m);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF203040);
    if (ready && !list.empty())
        GrDevDrawModels(device, uint32_t(list.size()), list.data(), 0);
    GrDevFlush(device);
    pixels->assign(size_t(width) * height, 0);
    GrDevCapture(device, GR_FORMAT_A8R8G8B8, width, height, pixels->data());
    GrDevEndFrame(device);
    ModelClose(model);
    GrLightClose(sun);
    GrLightZoneClose(zone);
    ModelAddMtlReadyRef(false);
    ModelShutdown();
    for (uint32_t stack = 0; stack < GR_TRANSFORMS; ++stack)
        GrTransformIdentity(stack);
    return ready;
}
