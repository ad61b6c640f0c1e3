// The fitted image: an image-list image (CtlImageListProc) drawn scaled
// into its frame: stretched, filled (scaled up, never down, and centred) or
// fitted (scaled down, never up, and centred). Create parameter: the mode.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CTL_IMAGE_FIT_PLAIN = 0,  // the image list's own drawing
    UI_CTL_IMAGE_FIT_STRETCH = 1,
    UI_CTL_IMAGE_FIT_FILL = 2,
    UI_CTL_IMAGE_FIT_FIT = 3,
};

int32_t UiCtlImageFitProc(const FrameMsgHdr& hdr, void* data, void* out);
// Where an image of a size goes in a frame of a size.
MathRect UiCtlImageFitRect(uint32_t mode, MathVec2 image, MathVec2 frame);
