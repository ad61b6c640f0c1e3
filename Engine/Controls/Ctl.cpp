// Shared helpers of the controls' plain look.
#include "Engine/Controls/Ctl.h"

#include "Engine/Frame/FrameText.h"

float CtlFontHeight(FrameId frameId) {
    return FrameTextStyleGetHeight(FrameGetTextStyle(frameId));
}

void CtlAddSolid(FrameId frameId, const MathRect& rect, uint32_t argb, uint32_t layer, HGrModel* outModel) {
    // Cleared first, so a caller whose rectangle is skipped gets null and not a stale handle.
    if (outModel)
        *outModel = nullptr;
    // Written as a negated test so that NaN corners are skipped along with empty rectangles.
    if (!(rect.x0 < rect.x1 && rect.y0 < rect.y1))
        return;
    FrameAddSolidModel(frameId, rect, argb, layer, outModel);
}

FrameId CtlGetRelative(FrameId frameId, uint32_t relation) {
    if (relation == FRAME_REL_NEXT_CHILD || relation == FRAME_REL_PREV_CHILD) {
        // Siblings are looked up through the parent, so a frame without one has none.
        const FrameId parent = FrameGetParent(frameId);
        return parent ? FrameGetRelative(parent, relation, frameId) : 0;
    }
    return FrameGetRelative(frameId, relation, 0);
}
