// The effect floater (see GmEffectFloater.h).
#include "Game/Ui/Game/GmEffectFloater.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"

#include <cmath>
#include <vector>

namespace {

// Plays one animated image as a frame procedure. The create message allocates a state object and
// stores its pointer in the frame's parameter slot, where later messages find it again. Ticks
// advance the animation and request a redraw, and a repaint turns the current opacity, offset and
// scale into a fresh model. Destroy closes the model and frees the state, so a pointer obtained
// through the anim getter is valid only while the frame lives.
struct Floater {
    HGrModel model = {};
    MathRect image = {};
    MathVec2 baseSize = {};
    GmFloaterAnim anim;
    bool ended = false;
};

// Null before create has stored the object and after destroy has cleared the slot, so callers test
// the result.
Floater* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Floater*>(*hdr.param) : nullptr;
}

void Create(const FrameMsgHdr& hdr, const GmEffectFloaterCreate& rec) {
    // A rectangle of zero width or height passes this check; Paint draws nothing for it.
    ASSERTMSG(rec.image.x1 >= rec.image.x0 && rec.image.y1 >= rec.image.y0, "valid image rect");
    auto* floater = new Floater;
    *hdr.param = reinterpret_cast<uintptr_t>(floater);
    // The floater owns this duplicate until destroy. With no source model the handle stays empty,
    // yet the animation still runs and reports its end.
    floater->model = rec.model ? GrModelDuplicate(rec.model) : HGrModel{};
    floater->image = rec.image;
    floater->baseSize = rec.baseSize;
    floater->anim.opacity = GmFloaterTrackFromDurations(rec.opacityKeys, rec.opacityCount);
    floater->anim.offset = GmFloaterTrackFromDurations(rec.offsetKeys, rec.offsetCount);
    floater->anim.scale = GmFloaterTrackFromDurations(rec.scaleKeys, rec.scaleCount);
    // The tracks must be filled first: the start reads their lengths for the duration and computes
    // the values at time 0, so a repaint before the first tick has valid numbers.
    GmFloaterAnimStart(&floater->anim);
    FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
}

void Tick(const FrameMsgHdr& hdr, Floater* floater, float seconds) {
    // Keeps a tick that arrives after the end from notifying the parent a second time.
    if (floater->ended)
        return;
    const bool ended = GmFloaterAnimTick(&floater->anim, seconds);
    FrameInvalidate(hdr.frameId);
    if (!ended)
        return;
    // The flag and the unregistering come before the notice, because the parent's handler may free
    // this object.
    floater->ended = true;
    FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    // The parent usually destroys the floater here: nothing follows.
    FrameNotify(hdr.frameId, GM_EFFECT_FLOATER_NOTIFY_END, 0, nullptr);
}

// The image's quads scaled to the animated size and centred on the
// animated offset, as one new model in the image's material.
void Paint(const FrameMsgHdr& hdr, const Floater& floater, const FrameRepaintRec& rec) {
    if (!floater.model)
        return;
    const float iw = floater.image.x1 - floater.image.x0, ih = floater.image.y1 - floater.image.y0;
    const uint32_t count = GrModelGetQuadCount(floater.model);
    // The width and height are divisors below, so zero must leave here.
    if (iw <= 0 || ih <= 0 || count == 0)
        return;
    MathVec2 size = {floater.anim.scaleValue * floater.baseSize.x, floater.anim.scaleValue * floater.baseSize.y};
    MathVec2 offset = {floater.anim.offsetValue.x, floater.anim.offsetValue.y};
    if (FrameTestStyles(hdr.frameId, GM_EFFECT_FLOATER_STYLE_RELATIVE)) {
        // With the relative style a base width of 0.2 at scale 1 in a client 100 wide becomes 20,
        // and an offset of 0.5 becomes 50.
        const float w = rec.clientRect[2] - rec.clientRect[0], h = rec.clientRect[3] - rec.clientRect[1];
        size = {size.x * w, size.y * h};
        offset = {offset.x * w, offset.y * h};
    }
    // Image (10, 20)-(30, 60) with base size 20 x 40 and scale 2 gives factors of 2 around the
    // centre (20, 40). At offset (50, 40) the left edge 10 lands on 50 + (10 - 20) * 2 = 30.
    const float sx = size.x / iw, sy = size.y / ih;
    const float cx = floater.image.x0 + iw / 2, cy = floater.image.y0 + ih / 2;
    std::vector<GrQuad> quads(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Working on a copy keeps the quad's other fields; only the rectangle is replaced.
        GrQuad q = GrModelGetQuad(floater.model, i);
        q.rect = {offset.x + (q.rect.x0 - cx) * sx, offset.y + (q.rect.y0 - cy) * sy, offset.x + (q.rect.x1 - cx) * sx,
                  offset.y + (q.rect.y1 - cy) * sy};
        quads[i] = q;
    }
    HGrModel model = GrModelCreateQuads(count, quads.data(), GrModelGetMaterial(floater.model), 0);
    GrModelSetColor(model, 0xFFFFFF);
    // Without this test an infinite opacity would clamp to fully opaque; here it is drawn as fully
    // transparent.
    const float opacity = std::isfinite(floater.anim.opacityValue) ? floater.anim.opacityValue : 0.0f;
    // Clamped to 0..1 and rounded to the nearest step: 0.5 * 255 = 127.5 gives 128.
    GrModelSetAlpha(model, uint32_t(std::lround(std::fmin(std::fmax(opacity, 0.0f), 1.0f) * 255)));
    FrameContentAddModels(hdr.frameId, 1, &model, GM_EFFECT_FLOATER_LAYER, true);
}

}  // namespace

const GmFloaterAnim* GmEffectFloaterGetAnim(FrameId floater) {
    // Stays null if the frame has no floater object to hand back.
    const Floater* object = nullptr;
    FrameSend(floater, FRAME_MSG_EX, nullptr, &object);
    return object ? &object->anim : nullptr;
}

int32_t GmEffectFloaterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(!*hdr.param, "!obj");
        // The data points at the create parameter, whose value is in turn the address of the
        // create record.
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "msg.createParam");
        Create(hdr, *reinterpret_cast<const GmEffectFloaterCreate*>(param));
        return 1;
    }
    case FRAME_MSG_DESTROY:
        if (Floater* floater = Object(hdr)) {
            if (floater->model)
                GrModelClose(floater->model);
            delete floater;
            *hdr.param = 0;
        }
        break;
    case FRAME_MSG_TICK:
        // A tick without a record is skipped, since the time step comes from it.
        if (Floater* floater = Object(hdr); floater && data)
            Tick(hdr, floater, static_cast<const FrameTickRec*>(data)->smoothed);
        break;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // The layers are a bit mask, so layer 5 is tested as the value 32.
        if (const Floater* floater = Object(hdr); floater && rec && (rec->layers & (1u << GM_EFFECT_FLOATER_LAYER)))
            Paint(hdr, *floater, *rec);
        break;
    }
    case FRAME_MSG_EX:
        if (out)
            *static_cast<const Floater**>(out) = Object(hdr);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
