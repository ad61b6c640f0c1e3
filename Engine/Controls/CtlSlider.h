// The slider: an integer picked in a range by dragging a thumb, clicking
// the track (the thumb then walks towards the pointer) or the arrow keys;
// the value is reported while it changes and when the interaction ends.
// Drawing goes through paint requests to its own frame, so a skin can
// replace the plain grey look. Procedure CtlSliderProc, base CtlDefProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t CTL_SLIDER_STYLE_VERTICAL = 0x2000;

enum : uint32_t {
    CTL_SLIDER_MSG_SET_RANGE = 84,    // data: const CtlSliderRange*
    CTL_SLIDER_MSG_SET_VALUE = 85,    // data: the value
    CTL_SLIDER_MSG_GET_VALUE = 86,    // out: int32_t
    CTL_SLIDER_MSG_GET_METRICS = 87,  // out: CtlSliderMetrics; sent by the slider to itself
};

enum : uint32_t {
    CTL_SLIDER_NOTIFY_PRESSED = 7,
    CTL_SLIDER_NOTIFY_CHANGED = 8,  // param: the new value
    CTL_SLIDER_NOTIFY_ENDED = 9,    // param: the final value
};

// Paint modes.
enum : uint32_t {
    CTL_SLIDER_PAINT_TRACK = 1,
    CTL_SLIDER_PAINT_THUMB = 2,
};

struct CtlSliderRange {
    int32_t min, max;  // max > min
};
struct CtlSliderMetrics {
    float trackThickness, thumbHeight, thumbWidth;
};

int32_t CtlSliderProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlSliderSetRange(FrameId frameId, int32_t min, int32_t max);
void CtlSliderSetValue(FrameId frameId, int32_t value);
int32_t CtlSliderGetValue(FrameId frameId);
