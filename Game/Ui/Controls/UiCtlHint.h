// The hint frame: the popup skin of hints and warnings, in three looks,
// with an optional close button in its top right corner that the frame
// system tracks as non-client element 2. Class flags choose the look and
// the button (FrameSubclass (frame, UiCtlHintProc, flags)). Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CTL_HINT_CLOSE = 0x1,
    UI_CTL_HINT_WARNING = 0x2,
    UI_CTL_HINT_ALTERNATIVE = 0x4,
};
constexpr uint32_t UI_CTL_HINT_HIT_CLOSE = 2;
constexpr uint32_t UI_CTL_HINT_ART = 151817;
constexpr uint32_t UI_CTL_HINT_ART_WARNING = 151819;
constexpr uint32_t UI_CTL_HINT_ART_ALTERNATIVE = 344369;
constexpr uint32_t UI_CTL_HINT_CLOSE_ART = 151818;
constexpr uint32_t UI_CTL_HINT_CLOSE_ART_OTHER = 151820;  // the warning and alternative looks

int32_t UiCtlHintProc(const FrameMsgHdr& hdr, void* data, void* out);
// The frame art of a look, its insets {left, bottom, right, top}, and the
// non-client element at (x, y) of a frame of size w x h (0 for none).
uint32_t UiCtlHintArt(uint32_t flags);
void UiCtlHintInsets(uint32_t flags, float insets[4]);
uint32_t UiCtlHintHitTest(uint32_t flags, float x, float y, float w, float h);
