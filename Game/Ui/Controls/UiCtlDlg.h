// The game dialog class: what makes a frame look and behave like a game
// dialog or window. A window pushes it with FrameSubclass (frame,
// UiCtlDlgProc, dialog flags) on top of its own procedure: frame art, a
// title bar with the title and hotkey text, close and pin buttons, a resize
// grip, a tint colour, closing by Escape or by the close command, and the
// broadcast that lets the game keep a window's placement. Coordinates are
// frame coordinates: y grows upward, {x0, y0, x1, y1} has y0 at the bottom.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// Dialog flags (the class flags given to FrameSubclass).
enum : uint32_t {
    UI_CTL_DLG_CLOSE = 0x1,           // close button; Escape and the close command close it
    UI_CTL_DLG_NO_CLOSE_KEYS = 0x2,   // the close button without the close keys
    UI_CTL_DLG_NO_PLACE_NOTIFY = 0x4, // no UI_MSG_DIALOG_PLACED after a move or resize
    UI_CTL_DLG_SIZE_X = 0x8,
    UI_CTL_DLG_SIZE_Y = 0x10,
    UI_CTL_DLG_THIN = 0x20,
    UI_CTL_DLG_TITLE = 0x40,          // also given by 0x8 and 0x10
    UI_CTL_DLG_TRANSLUCENT = 0x80,
    UI_CTL_DLG_PIN = 0x100,
};

// data: {u32 ARGB}; the tint of the dialog's body (alpha 0: none).
constexpr uint32_t UI_CTL_DLG_MSG_SET_TINT = 0x7FFFFFFF;

// Non-client elements the dialog reports from its hit test.
enum : uint32_t {
    UI_CTL_DLG_HIT_CLOSE = 2,
    UI_CTL_DLG_HIT_GRIP = 6,
    UI_CTL_DLG_HIT_GRIP_X = 9,
    UI_CTL_DLG_HIT_GRIP_Y = 10,
    UI_CTL_DLG_HIT_CAPTION = 12,
    UI_CTL_DLG_HIT_PIN = 13,
};

// The close-window command of the key bindings and the Escape key.
constexpr uint32_t UI_CTL_DLG_KEY_ESCAPE = 9;
constexpr uint32_t UI_CTL_DLG_KEY_CLOSE_COMMAND = 302;

int32_t UiCtlDlgProc(const FrameMsgHdr& hdr, void* data, void* out);

// The close keys of a frame for explicit values (windows that manage them).
void UiCtlDlgSetCloseKeys(FrameId frameId, bool closable, bool keysAllowed);

// The rules behind the messages, for the dialog and its tests.
void UiCtlDlgGetInsets(uint32_t flags, float insets[4]);
uint32_t UiCtlDlgHitTest(uint32_t flags, float x, float y, float width, float height, uint32_t element);
// The body art's file for the flags and tint.
uint32_t UiCtlDlgBodyArt(uint32_t flags, uint32_t tint);
