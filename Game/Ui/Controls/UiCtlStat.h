// The stat control: a name and a value on one line, the value in a small
// bordered box at the right (the character's attributes, for instance).
// Procedure UiCtlStatProc. Beside it: UiCtlStatTextProc (a static text in
// text style 3) and UiCtlPlusBtnProc (a small game button labelled "+").
// Game thread only.
#pragma once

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

// The value's text id and number: text 4 with n for n >= 0, text 5 with
// |n| below (|INT_MIN| included).
uint32_t UiCtlStatValueTextId(int32_t value, uint32_t* number);
