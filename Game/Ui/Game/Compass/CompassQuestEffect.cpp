// The quest burst (see CompassQuestEffect.h).
#include "Game/Ui/Game/Compass/CompassQuestEffect.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Plays a short burst in a frame of its own. Creation allocates the state and keeps its pointer in
// the frame's parameter slot; each prepare message steps the animation and marks the layer for
// redrawing, and repaint draws two squares from the same state. When the step reports the end, the
// frame destroys itself, and the destroy message frees the state.
constexpr uint32_t kLayer = 4;
constexpr uint32_t kTexOp = 7, kTintedLayer = 0x1A;
constexpr uint32_t kOrange = 0xFF8019;

float Turn(float elapsed, float turns) {
    // The factor counts half circles: 1.5 at 0.5 s gives 0.75 pi. The angle stops changing after
    // the last second.
    return turns * std::numbers::pi_v<float> * std::min(elapsed, COMPASS_BURST_SECONDS);
}

struct Effect {
    FrameId frame = 0;
    CompassBurst burst;
};

void AddSquare(FrameId frame, float half, uint32_t alpha) {
    MathVec2 size{};
    FrameGetMetrics(frame, nullptr, &size, nullptr, nullptr);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(COMPASS_ART_BURST, path);
    const MathRect rect{size.x / 2 - half, size.y / 2 - half, size.x / 2 + half, size.y / 2 + half};
    HGrModel model = nullptr;
    FrameAddArtModel(frame, rect, path, {64, 64}, {0, 0}, {64, 64}, kTexOp, kTintedLayer, kLayer, &model);
    if (model) {
        GrModelSetColor(model, kOrange);
        GrModelSetAlpha(model, alpha);
        GrModelClose(model);
    }
}

}  // namespace

bool CompassBurst::Step(float dt) {
    // A NaN would stay in elapsed and in the spring for good, so a bad step counts as zero.
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    elapsed += dt;
    const float t = std::min(elapsed, COMPASS_BURST_SECONDS);
    // Chosen after elapsed has moved, so the step that reaches 0.5 s already aims at shrinking.
    // The kept velocity makes the scale turn round smoothly.
    goal = t < 0.5f ? 1.0f : 0.0001f;
    SmoothDamp spring{0.5f, value, goal, velocity};
    SmoothDampStep(&spring, dt);
    value = spring.value;
    velocity = spring.velocity;
    return elapsed <= COMPASS_BURST_SECONDS;
}

float CompassBurst::Alpha() const {
    const float t = std::min(elapsed, COMPASS_BURST_SECONDS);
    // At 0.95 s this is 1 - 0.05 / 0.1 = 0.5, giving 0.425 after the factor. The clamp catches
    // rounding at the ends.
    const float a = t <= 0.1f ? t / 0.1f : t <= 0.9f ? 1.0f : 1 - (t - 0.9f) / 0.1f;
    return std::clamp(a, 0.0f, 1.0f) * 0.85f;
}

float CompassBurst::InnerTurn() const {
    return Turn(elapsed, -0.9f);
}

float CompassBurst::OuterTurn() const {
    return Turn(elapsed, 1.5f);
}

int32_t CompassQuestEffectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);
    auto* e = reinterpret_cast<Effect*>(*hdr.param);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        if (e)
            return 1;  // made once
        e = new Effect;
        e->frame = hdr.frameId;
        // The data holds an address, which in turn leads to the float. The value is copied here;
        // without a finite positive one the size stays 0.
        if (const uintptr_t param = data ? *static_cast<const uintptr_t*>(data) : 0)
            if (const float size = *reinterpret_cast<const float*>(param); std::isfinite(size) && size > 0)
                e->burst.size = size;
        *hdr.param = reinterpret_cast<uintptr_t>(e);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        return 1;
    case FRAME_MSG_DESTROY:
        // Clearing the slot after the delete keeps later messages from reaching freed state.
        delete e;
        *hdr.param = 0;
        break;
    case FRAME_MSG_PREPARE:
        if (e) {
            if (!e->burst.Step(data ? static_cast<const FramePrepareRec*>(data)->elapsed : 0)) {
                // Destroying the frame can free e, so nothing may touch it after this call.
                FrameDestroy(hdr.frameId);
                return 1;
            }
            FrameInvalidateLayers(hdr.frameId, 1u << kLayer);
        }
        return 1;
    case FRAME_MSG_REPAINT:
        // The frame's content layers hold upright quads: the squares grow
        // and fade without turning.
        if (e && data && (static_cast<const FrameRepaintRec*>(data)->layers & (1u << kLayer))) {
            // The peak is 0.85 * 255 = 216.75, floored to 216.
            const uint32_t alpha = uint32_t(std::floor(e->burst.Alpha() * 255));
            AddSquare(hdr.frameId, e->burst.Outer(), alpha);
            AddSquare(hdr.frameId, e->burst.Inner(), alpha);
        }
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
