// The game button: the game's art over the control library's button. The
// body (only for push buttons, frame style CTL_BTN_STYLE_NO_BOX) is nine-part
// art chosen by the variant and state with a hover overlay under the
// pointer; check boxes and radio buttons show a 21 x 21 check mark image;
// the label is white, grey when disabled; pushed buttons move their label
// down by one. Procedure UiCtlBtnProc, base CtlBtnProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Class flags.
enum : uint32_t {
    UI_CTL_BTN_SMALL = 0x1,
    UI_CTL_BTN_MIN_WIDTH_100 = 0x2,
    UI_CTL_BTN_MIN_WIDTH_120 = 0x4,  // when UI_CTL_BTN_MIN_WIDTH_100 is not set
};

// A frame style of push buttons that picks the third body art.
constexpr uint32_t UI_CTL_BTN_STYLE_ART_8000 = 0x8000;

constexpr uint32_t UI_CTL_BTN_ART_HOVER = 134700;
constexpr uint32_t UI_CTL_BTN_ART_CHECK = 134699;

int32_t UiCtlBtnProc(const FrameMsgHdr& hdr, void* data, void* out);

// The rules behind the skin, for the skin and its tests.
uint32_t UiCtlBtnBodyArt(uint32_t classFlags, uint32_t styles, bool enabled, bool down);
// The check mark image: enabled 0 unchecked, 1 unchecked pushed, 2 checked,
// 3 checked pushed; disabled 4 checked, 5 unchecked.
uint32_t UiCtlBtnCheckImage(bool enabled, bool checked, bool pushed);
// {left, bottom, right, top}; down: checked or pushed.
void UiCtlBtnInsets(uint32_t classFlags, bool down, float insets[4]);
float UiCtlBtnMinWidth(uint32_t classFlags);
uint32_t UiCtlLabelColor(bool grey);

// The corner button: a game button whose hit shape is the part of its
// rectangle on one side of a diagonal. It asks its own frame with
// UI_CTL_CORNER_BTN_MSG_GET_CORNER for the corner (0 to 3) and the cut
// position (0.5 when nobody answers). Procedure UiCtlCornerBtnProc, base
// CtlBtnProc (with no create parameter).
constexpr uint32_t UI_CTL_CORNER_BTN_MSG_GET_CORNER = 95;  // out: UiCtlCorner
struct UiCtlCorner {
    uint32_t index;
    float cut;
};
int32_t UiCtlCornerBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
// Whether (x, y) of a w x h button lies on the button's side of the cut.
bool UiCtlCornerHit(uint32_t corner, float cut, float x, float y, float w, float h);
