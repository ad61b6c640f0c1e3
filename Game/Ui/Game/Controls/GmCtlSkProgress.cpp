// The skill progress control and its glow frames (see GmCtlSkProgress.h).
#include "Game/Ui/Game/Controls/GmCtlSkProgress.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmTipSkill.h"

#include <cmath>
#include <limits>

namespace {

// Shows a skill's progress as a named bar with an optional icon, and plays short glows over the
// icon when the skill starts or ends. GmCtlSkProgressProc keeps a Progress object in the frame's
// param slot, creates the icon and bar once, and turns messages into calls on them. Layout stores
// the icon's rectangle, which glows created between layouts reuse. Each glow is a frame with its
// own procedure: it fades in, waits for a timer, fades out and destroys itself. A check before
// each layout decides on which side of the icon the bar goes.
constexpr uint32_t CHILD_STYLES = 0x100;
constexpr uint32_t NOTIFY_CHILD_IN = 5;
constexpr uint32_t ART_LAYER = 5;
constexpr uint32_t GLOW_TIMER = 0;
constexpr uint32_t BAR_SKIN_STARTED = 0, BAR_SKIN_ENDED = 2;
// At 1000 units a second a maximum of 1500 is reached in 1.5 seconds.
constexpr float BAR_RATE = 1000;  // the maximum is in milliseconds

// ---- Glow frames -------------------------------------------------------------

struct Glow {
    // A copy, not a pointer: the creator's record is a local that is gone once ShowGlow returns,
    // while the timer and repaints read this later.
    GmCtlSkProgressArtParam param;
};

// Null before GlowCreate has stored the object and after destroy has cleared the slot.
Glow* GlowOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Glow*>(*hdr.param) : nullptr;
}

// The message data points to the create parameter, and that value is itself the address of the
// record, hence the two steps to reach it.
void GlowCreate(const FrameMsgHdr& hdr, void* data) {
    const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
    ASSERTMSG(param, "createParam.artworkStaticFilename");
    Glow* glow = new Glow{*reinterpret_cast<const GmCtlSkProgressArtParam*>(param)};
    ASSERTMSG(glow->param.artFileId, "createParam.artworkStaticFilename");
    *hdr.param = reinterpret_cast<uintptr_t>(glow);
    FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    FrameFadeOpacity(hdr.frameId, 0, glow->param.opacity, glow->param.fadeInSeconds, FRAME_FADE_FROM_SOURCE);
    // The timer runs for the length of the fade-in, so the fade-out starts when full opacity is
    // reached. An infinite fade-out sets no timer, and the glow stays until someone destroys it.
    if (glow->param.fadeOutSeconds != std::numeric_limits<float>::infinity())
        FrameSetTimer(hdr.frameId, GLOW_TIMER, glow->param.fadeInSeconds);
    FrameInvalidateLayers(hdr.frameId, 1u << ART_LAYER);
}

// Draws the art at the frame's full size, with fixed borders. Opacity plays no part here, as the
// fades act on the whole frame.
void GlowPaint(FrameId frameId, const Glow& glow, const FrameRepaintRec& rec) {
    if (!(rec.layers & (1u << ART_LAYER)))
        return;
    static constexpr float BORDERS[4] = {8, 4, 8, 4};
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(glow.param.artFileId, path);
    HGrModel model = nullptr;
    FrameAddArtModelTiled(frameId, {0, 0, rec.width, rec.height}, BORDERS, path, {16, 16}, GR_TEXOP_BLEND, 0,
                          ART_LAYER, &model);
    if (model)
        GrModelClose(model);  // the layer keeps its own reference
}

// ---- The control ---------------------------------------------------------------

struct Progress {
    FrameId frameId = 0;
    // Zero means no skill, which is also the starting state.
    uint32_t skillId = 0;
    // Starts as false and is updated by CheckHalf; Layout reads it to place the bar and the
    // tooltip.
    bool upperHalf = false;
    // Fixed at creation from the style bit. When false there is no icon child, and ShowGlow and
    // Layout skip the glows.
    bool withIcon = true;
    MathRect iconRect{};  // in the control's client area, y upwards
};

Progress* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Progress*>(*hdr.param) : nullptr;
}

// Packs a small integer into the pointer-sized message payload; the receiver must read it as a
// number and not follow it.
void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

// Looked up by child code at each use, so no frame id has to be kept in step with the child's
// life.
FrameId Bar(const Progress& p) {
    return FrameGetChild(p.frameId, GM_CTL_SK_PROGRESS_CHILD_BAR);
}

void SetBarSkin(const Progress& p, uint32_t skin) {
    FrameSend(Bar(p), UI_CTL_PROGRESS_ACTION_MSG_SET_SKIN, Value(skin), nullptr);
}

// Before the first layout iconRect is empty, so a glow shown that early has no size until Layout
// places it again.
void PlaceGlow(const Progress& p, FrameId glow) {
    FrameSetRect(glow, {p.iconRect.x0, p.iconRect.y0},
                 {p.iconRect.x1 - p.iconRect.x0, p.iconRect.y1 - p.iconRect.y0});
}

// A glow shown again starts over.
void ShowGlow(const Progress& p, uint32_t code) {
    // Glows cover the icon, so without one there is nothing to place them on.
    if (!p.withIcon)
        return;
    struct Look {
        uint32_t art;
        float fadeIn, opacity, fadeOut;
        int32_t layer;
    };
    // Indexed by child code, so the entries must stay in the order of the glow codes. Entry 0 is
    // blank, and its art id of 0 would trip the assertion in GlowCreate. The times add up to a
    // glow's life: the start glow takes 0.2 s in and 0.7 s out, 0.9 s in total, and the halo 3.8
    // s.
    static constexpr Look LOOKS[4] = {
        {},
        {GM_CTL_SK_PROGRESS_ART_GLOW_END, 0.2f, 0.8f, 1.1f, 4},
        {GM_CTL_SK_PROGRESS_ART_GLOW_START, 0.2f, 1.0f, 0.7f, 3},
        {GM_CTL_SK_PROGRESS_ART_GLOW_HALO, 1.3f, 0.7f, 2.5f, 2},
    };
    // The earlier glow may still be fading. Left in place, two children would share one code and
    // FrameGetChild could not tell them apart.
    if (const FrameId old = FrameGetChild(p.frameId, code))
        FrameDestroy(old);
    const Look& look = LOOKS[code];
    const GmCtlSkProgressArtParam param = {look.art, look.fadeIn, look.opacity, look.fadeOut};
    const FrameId glow = FrameCreate(p.frameId, CHILD_STYLES, code, GmCtlSkProgressArtProc,
                                     reinterpret_cast<uintptr_t>(&param), nullptr);
    // The bar is on layer 0 and the icon on 1; the glows use 2 to 4, each with a layer of its own.
    FrameSetLayer(glow, look.layer);
    // Placed at once from the stored rectangle, since showing a glow does not queue a layout.
    PlaceGlow(p, glow);
}

void Create(const FrameMsgHdr& hdr) {
    ASSERTMSG(hdr.param && !*hdr.param, "!obj");
    Progress* p = new Progress();
    // Must be set before SetBarSkin below, which finds the bar through this id.
    p->frameId = hdr.frameId;
    p->withIcon = !(hdr.styles & GM_CTL_SK_PROGRESS_STYLE_NO_ICON);
    *hdr.param = reinterpret_cast<uintptr_t>(p);
    if (p->withIcon) {
        const FrameId icon = FrameCreate(hdr.frameId, CHILD_STYLES, GM_CTL_SK_PROGRESS_CHILD_ICON, GmCtlSkImageProc,
                                         0, nullptr);
        FrameSetLayer(icon, 1);
    }
    const FrameId bar = FrameCreate(hdr.frameId, CHILD_STYLES, GM_CTL_SK_PROGRESS_CHILD_BAR, UiCtlProgressActionProc,
                                    0, nullptr);
    FrameSetLayer(bar, 0);
    FrameSetMouseFlags(bar, 0, 0xFFFFFFFF);
    SetBarSkin(*p, GM_CTL_SK_PROGRESS_BAR_SKIN_IDLE);
}

void SetSkill(Progress& p, uint32_t skill) {
    // Setting the same skill again leaves the icon, tooltip and text alone. As skillId starts at
    // 0, clearing a new control also ends here.
    if (skill == p.skillId)
        return;
    p.skillId = skill;
    // Skill ids come from the server: one the table does not know has no
    // name and no tooltip, and the icon shows the empty look.
    const ConstSkillData* data = skill ? GmSkWorldGet().skillData(skill) : nullptr;
    if (p.withIcon) {
        const FrameId icon = FrameGetChild(p.frameId, GM_CTL_SK_PROGRESS_CHILD_ICON);
        ASSERTMSG(icon, "iconFrameId");
        // The icon gets the id even when the table has no data for it; the tooltip and the name
        // depend on the data.
        GmCtlSkImageSetSkill(icon, skill);
        if (data) {
            const TipSkillMsgCreate record = {skill, 0, GM_TIP_SKILL_POWER_RANGE, 0, 0};
            FrameSetTooltip(icon, 0, GmTipSkillProc, reinterpret_cast<uintptr_t>(&record), sizeof(record));
        } else {
            FrameClearTooltip(icon);
        }
    }
    CtlProgressSetText(Bar(p), data ? TextEncodeId(data->nameTextId) : nullptr);
}

// Starts a new run: the maximum comes from the duration, the position goes back to 0 and the skin
// left by an earlier start or end is reset. A null pointer counts as 0 seconds.
void SetTime(const Progress& p, const float* seconds) {
    const FrameId bar = Bar(p);
    CtlProgressSetMax(bar, GmCtlSkProgressMaxForSeconds(seconds ? *seconds : 0.0f));
    CtlProgressSetPos(bar, 0);
    CtlProgressSetIncrementsPerSecond(bar, BAR_RATE);
    SetBarSkin(p, GM_CTL_SK_PROGRESS_BAR_SKIN_IDLE);
}

void Ended(const Progress& p, bool completed) {
    ShowGlow(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_END);
    const FrameId bar = Bar(p);
    SetBarSkin(p, BAR_SKIN_ENDED);
    FrameSend(bar, UI_CTL_PROGRESS_ACTION_MSG_FLASH_1, nullptr, nullptr);
    // A completed skill shows a full bar wherever the position had got to: 1 of 1. An interrupted
    // one skips this and keeps its maximum.
    if (completed) {
        CtlProgressSetMax(bar, 1);
        CtlProgressSetPos(bar, 1);
    }
}

void Started(const Progress& p) {
    const FrameId bar = Bar(p);
    // A rate of 0 holds the bar where it is before the start effects play.
    CtlProgressSetIncrementsPerSecond(bar, 0);
    ShowGlow(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_START);
    ShowGlow(p, GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO);
    SetBarSkin(p, BAR_SKIN_STARTED);
    FrameSend(bar, UI_CTL_PROGRESS_ACTION_MSG_FLASH_0, nullptr, nullptr);
}

// The rules lay out from the top edge down; frames measure y upwards.
MathRect FromTop(const MathRect& r, float h) {
    // The two y values swap roles so that y0 stays the smaller one: with h = 100, a rectangle from
    // 10 to 40 below the top becomes 60 to 90 above the bottom.
    return {r.x0, h - r.y1, r.x1, h - r.y0};
}

void SetRect(FrameId frame, const MathRect& r) {
    FrameSetRect(frame, {r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0});
}

void Layout(Progress& p, const FrameLayoutRec& rec) {
    const float w = rec.clientWidth, h = rec.clientHeight;
    const FrameId bar = Bar(p);
    // The bar's own height is an input to the layout rules, so it is measured before the
    // rectangles are worked out.
    const float barHeight = FrameMeasureUnconstrained(bar).y;
    const GmCtlSkProgressRects rects = GmCtlSkProgressLayout(w, h, barHeight, p.withIcon, p.upperHalf);
    // Stored, not just used, because ShowGlow needs it between layouts.
    p.iconRect = FromTop(rects.icon, h);
    // Also gives the tooltip offset below, measured from the icon's lower left corner to the bar's
    // bottom edge in the upper half and to its top edge otherwise.
    const MathRect barRect = FromTop(rects.bar, h);
    SetRect(bar, barRect);
    if (!p.withIcon)
        return;
    const FrameId icon = FrameGetChild(p.frameId, GM_CTL_SK_PROGRESS_CHILD_ICON);
    SetRect(icon, p.iconRect);
    // Relies on the glow codes being consecutive from the end glow to the halo. Glows already gone
    // are skipped.
    for (uint32_t code = GM_CTL_SK_PROGRESS_CHILD_GLOW_END; code <= GM_CTL_SK_PROGRESS_CHILD_GLOW_HALO; ++code) {
        if (const FrameId glow = FrameGetChild(p.frameId, code))
            PlaceGlow(p, glow);
    }
    // The skill's tooltip opens where the bar is: below it when the
    // control is in the upper half of the screen.
    if (p.upperHalf)
        FrameSetTooltipPlacement(icon, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT,
                                 {barRect.x0 - p.iconRect.x0, barRect.y0 - p.iconRect.y0});
    else
        FrameSetTooltipPlacement(icon, FRAME_TIP_BOTTOM | FRAME_TIP_LEFT, FRAME_TIP_LEFT | FRAME_TIP_TOP,
                                 {barRect.x0 - p.iconRect.x0, barRect.y1 - p.iconRect.y0});
}

// Before each layout: the bar goes on the side facing the screen's middle.
void CheckHalf(Progress& p) {
    const MathRect r = FrameGetOuterRect(p.frameId);
    // The centre is taken in the control's own coordinates, from its size alone, and then mapped
    // so that it can be compared with the screen size.
    const MathVec2 centre = FrameMapPoint(p.frameId, {(r.x1 - r.x0) * 0.5f, (r.y1 - r.y0) * 0.5f}, 0);
    // With y upwards a larger value is higher: on a screen 1080 high, a centre at 700 is in the
    // upper half, and one at exactly 540 counts as lower.
    const bool upper = centre.y > FrameGetScreenSize().y * 0.5f;
    // A layout is queued only when the half changes; queueing on each call would ask for another
    // layout from within every one.
    if (upper != p.upperHalf) {
        p.upperHalf = upper;
        FrameQueueLayout(p.frameId);
    }
}

// Passes two child notifications on to the control's owner under the control's own ids, with the
// child's param and out unchanged. The rest go to the base procedure.
int32_t OnNotify(const Progress& p, const FrameMsgHdr& hdr, const FrameNotifyRec* rec, void* out) {
    if (rec && rec->notifyId == NOTIFY_CHILD_IN) {
        FrameNotify(p.frameId, GM_CTL_SK_PROGRESS_NOTIFY_CHILD, rec->param, rec->out);
        return 1;
    }
    // The child code is checked as well, so a progress control elsewhere below this one is not
    // reported as the bar being done.
    if (rec && rec->notifyId == CTL_PROGRESS_NOTIFY_DONE && rec->childCode == GM_CTL_SK_PROGRESS_CHILD_BAR) {
        FrameNotify(p.frameId, GM_CTL_SK_PROGRESS_NOTIFY_DONE, rec->param, rec->out);
        return 1;
    }
    return FrameCallBase(hdr, const_cast<FrameNotifyRec*>(rec), out);
}

}  // namespace

int32_t GmCtlSkProgressArtProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        GlowCreate(hdr, data);
        return 0;
    case FRAME_MSG_DESTROY:
        // This also runs when a fade-out ends, as FRAME_FADE_DESTROY destroys the frame; that is
        // how a glow's memory is freed.
        delete GlowOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_REPAINT:
        if (const Glow* glow = GlowOf(hdr); glow && data)
            GlowPaint(hdr.frameId, *glow, *static_cast<const FrameRepaintRec*>(data));
        return 0;
    case FRAME_MSG_TIMER:
        // The fade-out begins at the frame's present opacity and not at the value in the record,
        // so there is no jump if the fade-in has not quite finished.
        if (const Glow* glow = GlowOf(hdr); glow && data && static_cast<const FrameTimerRec*>(data)->id == GLOW_TIMER)
            FrameFadeOpacity(hdr.frameId, FrameGetOpacity(hdr.frameId), 0, glow->param.fadeOutSeconds,
                             FRAME_FADE_DESTROY);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmCtlSkProgressProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Read before the switch, so it is null during create; the other cases test it or can take
    // null.
    Progress* p = Object(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        Create(hdr);
        return 0;
    case FRAME_MSG_DESTROY:
        delete p;
        if (hdr.param)
            *hdr.param = 0;
        break;
    // Comes before the layout message, so Layout sees the half that fits the present position.
    case FRAME_MSG_LAYOUT_PRE:
        if (p)
            CheckHalf(*p);
        break;
    case FRAME_MSG_LAYOUT:
        if (p && data)
            Layout(*p, *static_cast<const FrameLayoutRec*>(data));
        break;
    case FRAME_MSG_NOTIFY:
        if (p)
            return OnNotify(*p, hdr, static_cast<const FrameNotifyRec*>(data), out);
        break;
    case GM_CTL_SK_PROGRESS_MSG_INTERRUPTED:
    case GM_CTL_SK_PROGRESS_MSG_COMPLETED:
        if (p)
            Ended(*p, hdr.msgId == GM_CTL_SK_PROGRESS_MSG_COMPLETED);
        return 1;
    case GM_CTL_SK_PROGRESS_MSG_STARTED:
        if (p)
            Started(*p);
        return 1;
    // The caller must supply a place for the answer; a control without its object reports 0.
    case GM_CTL_SK_PROGRESS_MSG_GET_SKILL:
        ASSERTMSG(out, "skillId");
        *static_cast<uint32_t*>(out) = p ? p->skillId : 0;
        return 1;
    // The id travels in the data pointer itself, while the time message below passes the address
    // of a float.
    case GM_CTL_SK_PROGRESS_MSG_SET_SKILL:
        if (p)
            SetSkill(*p, uint32_t(reinterpret_cast<uintptr_t>(data)));
        return 1;
    case GM_CTL_SK_PROGRESS_MSG_SET_TIME:
        if (p)
            SetTime(*p, static_cast<const float*>(data));
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
