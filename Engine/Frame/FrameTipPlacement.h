// Reading back where a frame's tool tip is placed (FrameSetTooltipPlacement
// in FrameInput.h sets it): the owner's corner, the tip's corner and the
// offset between them. Controls that place their tips by their own state
// are checked through it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Base/Rtl/Math.h"

#include <cstdint>

struct FrameTipPlacement {
    uint32_t anchorFlags, alignFlags;  // FRAME_TIP_* of FrameInput.h
    MathVec2 offset;
};
// False when the frame carries no tip record (nothing set yet); the
// placement then is the default one.
bool FrameGetTooltipPlacement(FrameId frameId, FrameTipPlacement* placement);
