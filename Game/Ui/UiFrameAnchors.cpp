// Anchors from a frame's place in its parent.
#include "Game/Ui/UiFrameAnchors.h"

#include <algorithm>
#include <cmath>

#include "Engine/Frame/FrameRect.h"

namespace {

uint32_t Axis(float at, float length, float parentLength, bool noCentre, uint32_t nearFlag, uint32_t farFlag) {
    const float nearGap = std::fabs(at);
    const float farGap = std::fabs(at + length - parentLength);
    // The comparison is strict, so a frame that fills its parent (all three distances 0) keeps an
    // edge. In a parent of 100, a frame of 20 at 35 has gaps 35 and 45 but its centre is only 5
    // off: the result is 0, no edge flag.
    if (!noCentre && std::fabs(at + length * 0.5f - parentLength * 0.5f) < std::min(nearGap, farGap))
        return 0;
    // Equal gaps go to the near edge.
    return nearGap > farGap ? farFlag : nearFlag;
}

}  // namespace

uint32_t UiFrameChooseAnchors(MathVec2 offset, MathVec2 size, MathVec2 parentSize, bool noCentre) {
    return Axis(offset.x, size.x, parentSize.x, noCentre, FRAME_ANCHOR_X_NEAR, FRAME_ANCHOR_X_FAR) |
           Axis(offset.y, size.y, parentSize.y, noCentre, FRAME_ANCHOR_Y_NEAR, FRAME_ANCHOR_Y_FAR);
}
