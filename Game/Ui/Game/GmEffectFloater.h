// The effect floater: a short animation of one image model (a skill icon
// quad) inside its frame, its opacity, offset and scale driven by three
// keyframe tracks (GmEffectFloaterTrack.h). When the longest track ends the
// floater stops ticking and tells its parent GM_EFFECT_FLOATER_NOTIFY_END.
// The effect display creates floaters as children with the create record
// below. Procedure GmEffectFloaterProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/Game/GmEffectFloaterTrack.h"
#include "Base/Rtl/Math.h"

#include <cstdint>

// Offset and size are fractions of the frame's size.
constexpr uint32_t GM_EFFECT_FLOATER_STYLE_RELATIVE = 0x1000;
constexpr uint32_t GM_EFFECT_FLOATER_NOTIFY_END = 7;
constexpr uint32_t GM_EFFECT_FLOATER_LAYER = 5;

// Everything is copied; the model is duplicated, so the creator closes its
// own handle. Key times are durations after the previous key.
struct GmEffectFloaterCreate {
    HGrModel model;
    MathRect image;     // the model's own geometry: x1 >= x0, y1 >= y0
    MathVec2 baseSize;
    const GmFloaterScalarKey* opacityKeys;
    uint32_t opacityCount;
    const GmFloaterPointKey* offsetKeys;
    uint32_t offsetCount;
    const GmFloaterScalarKey* scaleKeys;
    uint32_t scaleCount;
};

int32_t GmEffectFloaterProc(const FrameMsgHdr& hdr, void* data, void* out);

// The animation's state (tests and the effect display).
const GmFloaterAnim* GmEffectFloaterGetAnim(FrameId floater);
