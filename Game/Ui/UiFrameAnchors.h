// Which edges of its parent a frame keeps its distance to, chosen from where
// it stands: on each axis the nearer edge, or the centre when the frame's
// centre lies nearer the parent's centre than to either edge.
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"

// FRAME_ANCHOR_* flags for FrameSetRectAnchored; noCentre keeps every axis on
// an edge.
uint32_t UiFrameChooseAnchors(MathVec2 offset, MathVec2 size, MathVec2 parentSize, bool noCentre);
