// The button control: push button, check box and radio button. A label (a
// coded text decoded in the current language, or a plain text) whose letter
// after '_' becomes a keyboard shortcut, an optional image of a frame image
// list, checked and pushed states, hotkeys by style, a flashing label and
// notifications to the parent. Its plain look (a filled box and a light
// label) is meant to be replaced: skins subclass it and answer messages 93
// and 94. Procedure CtlBtnProc, base CtlDefProc.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_BTN_STYLE_CANCEL = 0x2000,          // Escape clicks it, with priority
    CTL_BTN_STYLE_DEFAULT = 0x4000,         // Enter with priority, Space without
    CTL_BTN_STYLE_CHECK = 0x10000,
    CTL_BTN_STYLE_CLICK_ON_PRESS = 0x20000,
    CTL_BTN_STYLE_NO_BOX = 0x40000,
    CTL_BTN_STYLE_RADIO = 0x80000,
    CTL_BTN_STYLE_GROUP = 0x100000,         // starts a new radio group
    CTL_BTN_STYLE_WIDTH_3 = 0x200000,
    CTL_BTN_STYLE_WIDTH_4_5 = 0x400000,
    CTL_BTN_STYLE_WIDTH_6 = 0x600000,
    CTL_BTN_STYLE_WIDTH_MASK = 0x600000,
    CTL_BTN_STYLE_ACCEPT = 0x800000,        // Enter and Space without priority
};

enum : uint32_t {
    CTL_BTN_MSG_CLICK = 84,
    CTL_BTN_MSG_SET_CHECKED = 85,   // data: 0 or 1 as a value; no notification
    CTL_BTN_MSG_IS_CHECKED = 86,    // out: uint32_t
    CTL_BTN_MSG_IS_PUSHED = 87,     // out: uint32_t
    CTL_BTN_MSG_SET_IMAGE_INDEX = 88,
    CTL_BTN_MSG_SET_IMAGE_LIST = 89,
    CTL_BTN_MSG_SET_CODED_TEXT = 90,
    CTL_BTN_MSG_FLASH = 91,         // data: const float* period, or null to stop
    CTL_BTN_MSG_SET_TEXT = 92,
    CTL_BTN_MSG_DRAW_LABEL = 93,    // data: CtlBtnLabelRec
    CTL_BTN_MSG_GET_METRICS = 94,   // out: CtlBtnMetrics, zeroed first
};

enum : uint32_t {
    CTL_BTN_NOTIFY_CLICK = 7,
    CTL_BTN_NOTIFY_CHECKED = 8,
    CTL_BTN_NOTIFY_UNCHECKED = 9,
};

// Image placements of the metrics.
enum : uint32_t {
    CTL_BTN_IMAGE_NATURAL = 0,
    CTL_BTN_IMAGE_STRETCH = 1,  // within the margins
    CTL_BTN_IMAGE_COVER = 2,    // scaled up to cover
    CTL_BTN_IMAGE_FIT = 3,      // scaled down to fit
};

struct CtlBtnMetrics {
    float boxHeight, boxWidth, boxGap;
    uint32_t imagePlacement;
    float marginLeft, marginTop, marginRight, marginBottom;
};
static_assert(sizeof(CtlBtnMetrics) == 32);

// The label drawing request: bit 0 of color is set while the label is
// hidden (the flash phase).
struct CtlBtnLabelRec {
    const char16_t* text;
    uint32_t length;
    float rect[4];
    uint32_t layoutFlags;
    uint32_t effectFlags;
    uint32_t color;
};

int32_t CtlBtnProc(const FrameMsgHdr& hdr, void* data, void* out);

bool CtlBtnIsChecked(FrameId frameId);
bool CtlBtnIsPushed(FrameId frameId);
void CtlBtnSetChecked(FrameId frameId, bool checked);
void CtlBtnClick(FrameId frameId);
void CtlBtnSetImage(FrameId frameId, HFrameImageList imageList, uint32_t imageIndex);
void CtlBtnSetCodedText(FrameId frameId, const char16_t* codedText);
void CtlBtnSetText(FrameId frameId, const char16_t* text);
// A period in seconds starts flashing, 0 stops it.
void CtlBtnFlash(FrameId frameId, float period);
// The rectangle of the image (or the box) for a client size, as the button
// lays it out; empty for an image of no size.
MathRect CtlBtnImageRect(const CtlBtnMetrics& metrics, bool hasImage, MathVec2 imageSize, bool hasBox,
                         float width, float height);
// The key a label's marked letter stands for ('_' before it), or 0.
uint32_t CtlBtnGetHotkeyKey(const char16_t* text);
