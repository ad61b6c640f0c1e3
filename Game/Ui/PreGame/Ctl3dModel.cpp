// The model view (see Ctl3dModel.h).
#include "Game/Ui/PreGame/Ctl3dModel.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"

namespace {

// Passed to GrDevClear so that the model is not hidden by depth already drawn, while the picture
// behind it stays.
constexpr uint32_t CLEAR_DEPTH = 2;

// The frame's parameter word holds the pointer to its view state from FRAME_MSG_CREATE to
// FRAME_MSG_DESTROY, and is 0 outside that span.
Ctl3dModelView* ViewOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Ctl3dModelView*>(*hdr.param);
}

}  // namespace

// Replaces the light rather than changing it. The light is closed before the zone it was created
// in, and both pointers are cleared so that the early return leaves the view without a light. Only
// two zero values mean no light: 0.6 and 0 still make one, 0 and 0 do not.
void Ctl3dModelViewSetLight(Ctl3dModelView* view, const Ctl3dModelLightRec& rec) {
    if (view->light) {
        GrLightClose(view->light);
        view->light = nullptr;
    }
    if (view->zone) {
        GrLightZoneClose(view->zone);
        view->zone = nullptr;
    }
    if (rec.valueA == 0.0f && rec.valueB == 0.0f)
        return;
    view->zone = GrLightZoneCreate(1);
    view->light = GrLightCreate(view->zone, 0, rec.colorA, rec.valueA);
    GrLightSetDirection(view->light, rec.direction, false);
    GrLightSetSecondaryColor(view->light, rec.colorB, rec.valueB);
    // Lit only while the view draws.
    GrLightDisable(view->light);
}

// The old model goes first, so after a failure, or a null file, the view is empty and does not
// keep showing the previous model. The new one is stored in the view only after it has passed both
// checks.
bool Ctl3dModelViewSetModel(Ctl3dModelView* view, const char16_t file[]) {
    if (view->model) {
        ModelClose(view->model);
        view->model = nullptr;
    }
    if (!file)
        return false;
    HModel model = ModelCreate(file, {0, 0, 0}, CTL_3DMODEL_CREATE_FLAGS, nullptr);
    if (!model) {
        LogWrite(2, "Model view: the model file makes no model");
        return false;
    }
    // A trial update with no time passed shows whether the file yields renderer models. The world
    // transform is reset first, so that one left by other drawing does not get into it.
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    view->rendered.clear();
    ModelUpdateRender(model, 0.0f, &view->rendered, 0);
    if (view->rendered.empty()) {
        LogWrite(2, "Model view: the model file makes no renderer model");
        // The view does not own the model yet, so Ctl3dModelViewClose would not release it; it has
        // to be closed here.
        ModelClose(model);
        return false;
    }
    GrModelSetTransform(view->rendered[0], 0);
    view->rendered.clear();
    view->model = model;
    return true;
}

// Leaves every handle null, so closing twice does nothing the second time and the state can be
// filled again.
void Ctl3dModelViewClose(Ctl3dModelView* view) {
    if (view->light)
        GrLightClose(view->light);
    if (view->zone)
        GrLightZoneClose(view->zone);
    if (view->model)
        ModelClose(view->model);
    view->light = nullptr;
    view->zone = nullptr;
    view->model = nullptr;
    view->rendered.clear();
}

// Needs both a model and a light. True means that the pass ran, even if the model gave nothing to
// draw in this update; the depth is cleared in that case too.
bool Ctl3dModelViewRender(Ctl3dModelView* view, HGrDevice device, float seconds, FrameId frame) {
    if (!view->model || !view->light)
        return false;
    // The list is rebuilt on each pass from the model advanced by the given seconds, then stays
    // filled until the next pass.
    view->rendered.clear();
    ModelUpdateRender(view->model, seconds, &view->rendered, 0);
    // Both matrices are saved before they are overwritten and popped in reverse order at the end.
    // A return added between push and pop would leave the scene behind with this view's camera.
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, view->eye, view->target, {0.0f, 0.0f, -1.0f});
    // Frame 0 leaves the projection as identity, which lets the view be rendered without a frame.
    if (frame)
        FrameSetProjection(frame, CTL_3DMODEL_FOV, CTL_3DMODEL_FAR, 0);
    for (HGrModel m : view->rendered)
        GrModelCaptureTransform(m);
    if (!view->rendered.empty())
        GrModelSetLightZone(uint32_t(view->rendered.size()), view->rendered.data(), view->zone);
    GrDevClear(device, CLEAR_DEPTH, 0);
    GrLightEnable(view->light);
    // The push saves fog and haze before both are zeroed; the pop after the draw brings them back
    // for the scene.
    GrDevPushFog(device);
    GrDevSetFog(device, 0, 0.0f, 0.0f);
    GrDevSetHaze(device, 0.0f, 0.0f);
    if (!view->rendered.empty())
        GrDevDrawModels(device, uint32_t(view->rendered.size()), view->rendered.data(), 0);
    GrLightDisable(view->light);
    GrDevPopFog(device);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    return true;
}

// Owns the Ctl3dModelView: creation allocates it, destruction releases its handles before deleting
// it. The set messages only change that state, and the next 3-D pass shows the result.
int32_t Ctl3dModelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        ASSERT(!*hdr.param);
        *hdr.param = reinterpret_cast<uintptr_t>(new Ctl3dModelView);
        FrameEnableRender3D(hdr.frameId, true);
        return 1;
    case FRAME_MSG_DESTROY: {
        Ctl3dModelView* view = ViewOf(hdr);
        if (view) {
            Ctl3dModelViewClose(view);
            delete view;
            *hdr.param = 0;
        }
        return 1;
    }
    case FRAME_MSG_RENDER_3D: {
        Ctl3dModelView* view = ViewOf(hdr);
        // The message's data starts with the elapsed seconds. Without data the model is drawn with
        // no time advanced.
        float seconds = data ? static_cast<const float*>(data)[0] : 0.0f;
        if (view && !Ctl3dModelViewRender(view, FrameGetDevice(), seconds, hdr.frameId))
            LogWriteOnce(2, __FILE__, __LINE__, "Model view: nothing to draw without a model and a light");
        return 1;
    }
    case CTL_3DMODEL_MSG_SET_EYE:
        ViewOf(hdr)->eye = *static_cast<const MathVec3*>(data);
        return 1;
    case CTL_3DMODEL_MSG_SET_TARGET:
        ViewOf(hdr)->target = *static_cast<const MathVec3*>(data);
        return 1;
    case CTL_3DMODEL_MSG_SET_LIGHT:
        Ctl3dModelViewSetLight(ViewOf(hdr), *static_cast<const Ctl3dModelLightRec*>(data));
        return 1;
    case CTL_3DMODEL_MSG_SET_MODEL:
        Ctl3dModelViewSetModel(ViewOf(hdr), static_cast<const char16_t*>(data));
        return 1;
    case CTL_3DMODEL_MSG_PLAY_SEQUENCE: {
        // Word 0 is the value and word 1 the sequence id, as Ctl3dModelPlaySequence packs them.
        // Without a model the request is dropped, not kept for later, so set the model first.
        const auto* words = static_cast<const uint32_t*>(data);
        if (ViewOf(hdr)->model)
            ModelPlaySequenceById(ViewOf(hdr)->model, words[1], words[0]);
        return 1;
    }
    default:
        (void)out;
        return 0;
    }
}

// The message carries the address of this function's own parameter, so the receiver must copy it
// while handling the message, as Ctl3dModelProc does.
void Ctl3dModelSetEye(FrameId frame, MathVec3 position) {
    FrameSend(frame, CTL_3DMODEL_MSG_SET_EYE, &position, nullptr);
}

void Ctl3dModelSetTarget(FrameId frame, MathVec3 position) {
    FrameSend(frame, CTL_3DMODEL_MSG_SET_TARGET, &position, nullptr);
}

void Ctl3dModelSetLight(FrameId frame, MathVec3 direction, const uint8_t colorA[3], float valueA,
                        const uint8_t colorB[3], float valueB) {
    // The record holds the B pair before the direction and the A pair, the reverse of the argument
    // order. Swapping them here would exchange the two colours and values.
    Ctl3dModelLightRec rec = {{colorB[0], colorB[1], colorB[2]}, valueB, direction,
                              {colorA[0], colorA[1], colorA[2]}, valueA};
    FrameSend(frame, CTL_3DMODEL_MSG_SET_LIGHT, &rec, nullptr);
}

// A null file passes through and removes the current model. The cast only fits the message's
// untyped pointer; the receiver reads the name as const again.
void Ctl3dModelSetModel(FrameId frame, const char16_t file[]) {
    FrameSend(frame, CTL_3DMODEL_MSG_SET_MODEL, const_cast<char16_t*>(file), nullptr);
}

void Ctl3dModelPlaySequence(FrameId frame, uint32_t sequenceId, uint32_t value) {
    uint32_t words[2] = {value, sequenceId};
    FrameSend(frame, CTL_3DMODEL_MSG_PLAY_SEQUENCE, words, nullptr);
}
