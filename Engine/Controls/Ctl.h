// What every control of the control library shares: the tab-stop style,
// the plain look's colours, the key ids the controls react to and the small
// drawing helpers of the plain look. Game thread only.
#pragma once

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Math.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <cstdint>

// Style bits from 0x1000 up belong to the controls; this one is common to
// all of them: the control takes the keyboard focus from Tab and a left
// click. Each control numbers its own bits from 0x2000 up.
constexpr uint32_t CTL_STYLE_TAB_STOP = 0x1000;

// Frame messages the controls handle under the frame system's numbering
// (the key-down message carries a FrameKeyCodeRec).
constexpr uint32_t CTL_MSG_KEY_DOWN = FRAME_MSG_CHAR;
constexpr uint32_t CTL_MSG_KEY_UP = FRAME_MSG_KEY_UP;

// Content layers the controls draw into.
enum : uint32_t {
    CTL_LAYER_BACKGROUND = 0,
    CTL_LAYER_TRACK = 4,   // tracks, bars, boxes and arrows
    CTL_LAYER_PICTURE = 5, // thumbs, pictures and highlights
    CTL_LAYER_TEXT = 6,
    CTL_LAYER_CARET = 7,
    CTL_LAYER_TOP = 9,
};
constexpr uint32_t CtlLayerBit(uint32_t layer) {
    return 1u << layer;
}

// The colour drawn where a control has no picture to show, so the gap is
// visible.
constexpr uint32_t CTL_COLOR_MISSING = 0xFFFF00FF;
// Text colours of the game.
constexpr uint32_t CTL_COLOR_TEXT = 0xFFF0F0F0;
constexpr uint32_t CTL_COLOR_TEXT_DISABLED = 0xFFA0A0A0;
constexpr uint32_t CTL_COLOR_TEXT_HOT = 0xFFFFEAB8;

// A rectangle from two corners as the frame system takes it.
inline MathRect CtlRect(float x0, float y0, float x1, float y1) {
    return MathRect{x0, y0, x1, y1};
}

// The text options of FrameAddTextModels and FrameMeasureText: layout flags,
// text style, renderer text flags, ARGB colour (alpha 0: the style's).
struct CtlTextOptions {
    uint32_t words[4];
};
inline CtlTextOptions CtlTextOpts(uint32_t layout, uint32_t textFlags = 0, uint32_t color = 0,
                                  uint32_t style = 0xFFFFFFFF) {
    return CtlTextOptions{{layout, style, textFlags, color}};
}

// The line height of a frame's text style.
float CtlFontHeight(FrameId frameId);

// The plain look's solid box: a quad of one colour over the rectangle in a
// content layer being repainted; the model handle goes to *outModel when
// asked (the caller closes it).
void CtlAddSolid(FrameId frameId, const MathRect& rect, uint32_t argb, uint32_t layer, HGrModel* outModel = nullptr);

// Relations in a frame's own terms: for FRAME_REL_FIRST_CHILD and
// FRAME_REL_LAST_CHILD a child of the frame, for FRAME_REL_NEXT_CHILD and
// FRAME_REL_PREV_CHILD the frame's sibling in its parent's child order;
// 0 when there is none.
FrameId CtlGetRelative(FrameId frameId, uint32_t relation);
