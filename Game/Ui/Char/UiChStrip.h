// The select screen's card strip until the pre-game card carousel draws the
// cards: a row of cards, each its picture above a game button with its
// caption. It speaks the carousel's messages, so the selector can take
// either. A click on a card's button selects it (notification 8 with
// {0, index}); a click on the selected card, or Enter on it, activates it
// ({1, index}). Tab moves between the cards' buttons. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The card strip's protocol (the carousel's message ids).
enum : uint32_t {
    UI_CH_STRIP_MSG_ADD = 84,  // data: UiChStripAdd
    UI_CH_STRIP_MSG_CLEAR = 85,
    UI_CH_STRIP_MSG_GET_SELECTED = 88,  // out: i32, -1 none
    UI_CH_STRIP_MSG_IS_IN_VIEW = 89,    // data: const u32* index; out: u32
    UI_CH_STRIP_MSG_RESTART_FADE = 90,
    UI_CH_STRIP_MSG_SET_SELECTED = 91,  // data: const i32* index (-1 none); no notification
    UI_CH_STRIP_MSG_SET_MATERIAL = 92,  // data: UiChStripMaterial
    UI_CH_STRIP_MSG_SET_TEXT = 93,      // data: UiChStripText
};
constexpr uint32_t UI_CH_STRIP_NOTIFY_SELECT = 8;  // param: const UiChStripChoice*

// Materials are the strip's own kind (this strip's: frame material ids; the
// carousel's: renderer materials), carried in a pointer-sized word.
struct UiChStripAdd {
    uint32_t selectable;
    uintptr_t material;
    float texRect[4];
};
struct UiChStripMaterial {
    uint32_t index;
    uintptr_t material;
};
struct UiChStripText {
    uint32_t index;
    uint32_t flags;
    uint32_t unused;
    const char16_t* codedText;
};
struct UiChStripChoice {
    uint32_t activated;
    int32_t index;
};

// Card sizes of the strip.
constexpr float UI_CH_STRIP_CARD_WIDTH = 128;
constexpr float UI_CH_STRIP_PICTURE_HEIGHT = 128;
constexpr float UI_CH_STRIP_CAPTION_HEIGHT = 28;
constexpr float UI_CH_STRIP_GAP = 12;

int32_t UiChStripProc(const FrameMsgHdr& hdr, void* data, void* out);
// The caption button of card index in a strip (0 when none), for tests and
// the walk scripts.
FrameId UiChStripGetCardButton(FrameId strip, uint32_t index);
