// The progress bar: a current value against a maximum drawn as a filled
// bar, horizontal or, in a frame taller than wide, vertical (filling from
// the bottom), optionally with a text (its own coded text, a percentage or
// current / maximum), and counting by itself at a rate. Drawing goes
// through messages to its own frame, so a skin can replace the plain look.
// Procedure CtlProgressProc, base CtlDefProc.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    CTL_PROGRESS_STYLE_PERCENT = 0x2000,   // "%u%%" of current x 100 / max (0 % for max 0)
    CTL_PROGRESS_STYLE_FRACTION = 0x4000,  // "%u / %u" of current and max
    CTL_PROGRESS_AUTO_TEXT_STYLE_MASK = 0x6000,
};

enum : uint32_t {
    CTL_PROGRESS_MSG_GET_POS = 84,                // out: uint32_t
    CTL_PROGRESS_MSG_GET_MAX = 85,                // out: uint32_t
    CTL_PROGRESS_MSG_SET_POS = 86,                // data: the value
    CTL_PROGRESS_MSG_SET_INCREMENTS_PER_SECOND = 87,  // data: const float*
    CTL_PROGRESS_MSG_SET_MAX = 88,                // data: the value
    CTL_PROGRESS_MSG_SET_PERCENT = 89,            // data: the percentage
    CTL_PROGRESS_MSG_SET_TEXT = 90,               // data: coded text or null
    CTL_PROGRESS_MSG_DRAW_TEXT = 91,              // data: CtlProgressTextRec
    CTL_PROGRESS_MSG_DRAW = 92,                   // data: CtlProgressDrawRec
    CTL_PROGRESS_MSG_INVALIDATE = 93,             // data: parts (bits 0, 1 bar; bit 2 text)
};
// Counting reached 0 or the maximum (or the current value was above it) and stopped.
constexpr uint32_t CTL_PROGRESS_NOTIFY_DONE = 7;

struct CtlProgressDrawRec {
    uint32_t layers;
    float clientRect[4];
    float frameRect[4];
    uint32_t current;
    uint32_t max;
    const char16_t* text;  // null when none
};
struct CtlProgressTextRec {
    const char16_t* text;
    uint32_t length;
    float rect[4];
    uint32_t layoutFlags;
    uint32_t textFlags;
    uint32_t color;
};

int32_t CtlProgressProc(const FrameMsgHdr& hdr, void* data, void* out);

uint32_t CtlProgressGetPos(FrameId frameId);
uint32_t CtlProgressGetMax(FrameId frameId);
void CtlProgressSetPos(FrameId frameId, uint32_t pos);
void CtlProgressSetMax(FrameId frameId, uint32_t max);
void CtlProgressSetPercent(FrameId frameId, uint32_t percent);
void CtlProgressSetIncrementsPerSecond(FrameId frameId, float rate);
void CtlProgressSetText(FrameId frameId, const char16_t* codedText);

// The text an auto-text style shows (empty without one), worked out in
// 64 bits so that no current value wraps and a maximum of 0 shows 0 %.
std::u16string CtlProgressFormat(uint32_t styles, uint32_t current, uint32_t max);
// The filled fraction 0..1 (0 for a maximum of 0).
float CtlProgressFraction(uint32_t current, uint32_t max);
bool CtlProgressRectIsVertical(const MathRect& rect);
// A vertical rect turned a quarter: (x0, y0, x1, y1) -> (y0, -x1, y1, -x0).
MathRect CtlProgressRotateRect(const MathRect& rect);
// Turns models built in a rotated rect's horizontal form back onto the
// vertical rect: each gets the quarter turn (x, y) -> (-y, x) as its world
// transform, so a bar that fills to the right fills upwards.
void CtlProgressRotateModels(uint32_t count, const HGrModel models[]);
