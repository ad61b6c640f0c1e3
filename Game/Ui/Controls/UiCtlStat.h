// The stat control: a name and a value on one line, the value in a small
// bordered box at the right (the character's attributes, for instance).
// Procedure UiCtlStatProc. Beside it: UiCtlStatTextProc (a static text in
// text style 3), UiCtlPlusBtnProc (a small game button labelled "+") and
// UiCtlHeaderStripProc (pushed on a bag's frame: a strip across its top edge
// that shows the frame's title).
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CTL_STAT_MSG_SET_NAME = 84,        // data: coded text
    UI_CTL_STAT_MSG_SET_VALUE_TEXT = 85,  // data: coded text
    UI_CTL_STAT_MSG_SET_VALUE = 86,       // data: the signed value itself
};
enum : uint32_t {
    UI_CTL_STAT_CODE_NAME = 0,
    UI_CTL_STAT_CODE_VALUE = 1,
};
constexpr float UI_CTL_STAT_VALUE_MIN_WIDTH = 23;

int32_t UiCtlStatProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlStatValueProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlStatTextProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlPlusBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiCtlHeaderStripProc(const FrameMsgHdr& hdr, void* data, void* out);

constexpr uint32_t UI_CTL_HEADER_STRIP_ART = 134732;
constexpr uint32_t UI_CTL_HEADER_STRIP_TITLE_COLOR = 0xFFDCDCDC;
// The strip's art and the title's box for a frame rectangle {x0, y0, x1, y1}:
// the art rises 12 above the frame's top.
MathRect UiCtlHeaderStripArtRect(const float rect[4]);
MathRect UiCtlHeaderStripTitleRect(const float rect[4]);

// The value's text id and number: text 4 with n for n >= 0, text 5 with
// |n| below (|INT_MIN| included).
uint32_t UiCtlStatValueTextId(int32_t value, uint32_t* number);
