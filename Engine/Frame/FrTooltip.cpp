// Tool tips: a frame may carry the description of a tip frame that the frame
// system creates next to it while it is the tip owner (the frame under the
// pointer). One tip frame at most: a popup child of the root with the child
// code FRAME_CODE_TOOLTIP, kept above the other popups, that never takes the
// mouse. It is shown as soon as the owner changes.
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Frame/FrameTipPlacement.h"

#include "Base/Rtl/Assert.h"

#include <cstring>

namespace {

// Kept in the frame's tooltip slot. A null proc means the frame has no tip, though the record may
// still hold a placement; it lives until OnDestruct.
struct TipRec {
    uint32_t styles = 0;
    FrameProc proc = nullptr;
    // Points into param when createBytes is nonzero, otherwise holds the caller's value as given.
    uintptr_t createParam = 0;
    uint32_t createBytes = 0;
    // With these defaults the tip's bottom left corner sits on the owner's top right corner.
    uint32_t anchorFlags = FRAME_TIP_RIGHT | FRAME_TIP_TOP;
    uint32_t alignFlags = FRAME_TIP_BOTTOM | FRAME_TIP_LEFT;
    MathVec2 offset = {0, 0};
    std::vector<uint8_t> param;  // the copied create parameter
};

// The tip owner, set even when that frame has no tip, so that a tip given to it later shows at
// once.
Frame* s_active = nullptr;

TipRec* RecOf(Frame* frame) {
    return static_cast<TipRec*>(FramePartData(frame, FRAME_PART_TOOLTIP));
}

// Searches by child code on each call, so no stored pointer has to be reset when the tip goes
// away.
Frame* TipFrame() {
    if (!FrameMsgLiveFrames())
        return nullptr;
    return FrameRelFindChild(FrameRelRoot(), FRAME_CODE_TOOLTIP);
}

void DestroyTipFrame() {
    if (Frame* tip = TipFrame())
        FrameDestroy(tip->id);
}

// The point of a rect that the flags name.
MathVec2 PointOf(const MathRect& r, uint32_t flags) {
    // LEFT wins over RIGHT and BOTTOM over TOP when both are set; with neither, the middle of that
    // axis is taken. y0 is the bottom edge.
    const float x = (flags & FRAME_TIP_LEFT) ? r.x0 : (flags & FRAME_TIP_RIGHT) ? r.x1 : (r.x0 + r.x1) / 2;
    const float y = (flags & FRAME_TIP_BOTTOM) ? r.y0 : (flags & FRAME_TIP_TOP) ? r.y1 : (r.y0 + r.y1) / 2;
    return {x, y};
}

void ShowTip(Frame* owner) {
    ASSERTMSG(owner == s_active, "this == s_active");
    TipRec* rec = RecOf(owner);
    if (!rec || !rec->proc)
        return;
    const FrameId tipId =
        FrameCreate(0, rec->styles | FRAME_STYLE_POPUP, FRAME_CODE_TOOLTIP, rec->proc, rec->createParam, nullptr);
    ASSERTMSG(tipId, "frame");
    // Creating the tip may run code that destroys it or changes the owner, so both are checked
    // before going on; measuring is followed by a check too.
    if (!FrameIsValid(tipId) || s_active != owner)
        return;
    FrameSetMouseFlags(tipId, 0, ~0u);
    rec = RecOf(owner);
    ASSERTMSG(rec, "m_tip");
    const MathVec2 size = FrameMeasureUnconstrained(tipId);
    if (!FrameIsValid(tipId))
        return;
    const MathVec2 anchor = PointOf(owner->rect.outer, rec->anchorFlags);
    // Distance from the tip's lower left corner to its aligned point. For an owner ending at x1 =
    // 200, y1 = 80 and a 60 by 20 tip, the defaults give 0, 0 and place it at 200, 80; aligning
    // RIGHT and TOP instead gives 60, 20 and places it at 140, 60, before the offset.
    const float dx = (rec->alignFlags & FRAME_TIP_LEFT) ? 0 : (rec->alignFlags & FRAME_TIP_RIGHT) ? size.x : size.x / 2;
    const float dy = (rec->alignFlags & FRAME_TIP_BOTTOM) ? 0 : (rec->alignFlags & FRAME_TIP_TOP) ? size.y : size.y / 2;
    FrameSetRect(tipId, {anchor.x - dx + rec->offset.x, anchor.y - dy + rec->offset.y}, size);
}

void Reshow(Frame* frame) {
    if (s_active != frame)
        return;
    DestroyTipFrame();
    // Asked again because destroying the old tip may have changed the owner.
    if (s_active == frame)
        ShowTip(frame);
}

void OnRelease(Frame* frame) {
    if (s_active == frame) {
        // Cleared before the tip is destroyed, so code run by that destruction no longer finds the
        // released frame as owner.
        s_active = nullptr;
        DestroyTipFrame();
    }
}

void OnDestruct(Frame* frame) {
    delete RecOf(frame);
    FramePartData(frame, FRAME_PART_TOOLTIP) = nullptr;
}

TipRec* MakeRec(Frame* frame) {
    // A reference to the slot, so the new record is stored in the frame itself.
    void*& slot = FramePartData(frame, FRAME_PART_TOOLTIP);
    if (!slot)
        slot = new TipRec;
    return static_cast<TipRec*>(slot);
}

}  // namespace

const FramePartHooks g_frameTooltipHooks = {nullptr, nullptr, nullptr, nullptr, OnRelease, OnDestruct, false};

// Naming the present owner again does nothing, so the tip is not rebuilt. An owner inside the tip
// is ignored as well; otherwise moving the pointer onto the tip would destroy it.
void FrameTipSetOwner(Frame* owner) {
    if (owner == s_active)
        return;
    Frame* tip = TipFrame();
    if (tip && owner) {
        for (const Frame* at = owner; at; at = FrameRelParent(at)) {
            if (at == tip)
                return;  // the pointer is over the tip itself
        }
    }
    DestroyTipFrame();
    // Must come before ShowTip, which asserts that its frame is the active one.
    s_active = owner;
    if (!owner)
        return;
    ASSERTMSG(FrameIsValid(owner->id), "CMsg::Validate(id)");
    ShowTip(owner);
}

void FrameSetTooltipOwner(FrameId frameId) {
    FrameTipSetOwner(frameId ? FrameLookup(frameId) : nullptr);
}

FrameId FrameGetTooltipOwner() {
    return s_active ? s_active->id : 0;
}

FrameId FrameGetTooltipFrame() {
    Frame* tip = TipFrame();
    return tip ? tip->id : 0;
}

void FrameSetTooltip(FrameId frameId, uint32_t styles, FrameProc proc, uintptr_t createParam, uint32_t createBytes) {
    ASSERTMSG(proc, "frameProc");
    ASSERTMSG(!createBytes || createParam, "!createBytes || createParam");
    Frame* frame = FrameLookup(frameId);
    TipRec* rec = MakeRec(frame);
    rec->styles = styles;
    rec->proc = proc;
    rec->createBytes = createBytes;
    if (createBytes) {
        const auto* from = reinterpret_cast<const uint8_t*>(createParam);
        rec->param.assign(from, from + createBytes);
        // Taken after the copy, since assign may move the vector's storage. The tip's proc thus
        // gets the copy, and the caller's buffer need not outlive this call.
        rec->createParam = reinterpret_cast<uintptr_t>(rec->param.data());
    } else {
        rec->param.clear();
        rec->createParam = createParam;
    }
    Reshow(frame);
}

void FrameSetTooltipPlacement(FrameId frameId, uint32_t anchorFlags, uint32_t alignFlags, MathVec2 offset) {
    Frame* frame = FrameLookup(frameId);
    void*& slot = FramePartData(frame, FRAME_PART_TOOLTIP);
    // A placement may be set before the tip: FrameSetTooltip then finds this record and leaves its
    // flags and offset alone.
    if (!slot) {
        // A record made here starts zeroed: no tip and no default placement.
        TipRec* made = new TipRec;
        made->anchorFlags = 0;
        made->alignFlags = 0;
        slot = made;
    }
    TipRec* rec = static_cast<TipRec*>(slot);
    rec->anchorFlags = anchorFlags;
    rec->alignFlags = alignFlags;
    rec->offset = offset;
    Reshow(frame);
}

// Succeeds for a frame that has a record but no tip; on failure the output is left untouched.
bool FrameGetTooltipPlacement(FrameId frameId, FrameTipPlacement* placement) {
    const TipRec* rec = RecOf(FrameLookup(frameId));
    if (!rec || !placement)
        return false;
    *placement = {rec->anchorFlags, rec->alignFlags, rec->offset};
    return true;
}

// Drops the tip but keeps the placement and the ownership, so a new FrameSetTooltip on the current
// owner shows its tip straight away with the old placement.
void FrameClearTooltip(FrameId frameId) {
    Frame* frame = FrameLookup(frameId);
    if (TipRec* rec = RecOf(frame)) {
        rec->styles = 0;
        rec->proc = nullptr;
        rec->createParam = 0;
        rec->createBytes = 0;
        rec->param.clear();
    }
    if (s_active == frame)
        DestroyTipFrame();
}

bool FrameHasTooltip(FrameId frameId) {
    const TipRec* rec = RecOf(FrameLookup(frameId));
    return rec && rec->proc;
}
