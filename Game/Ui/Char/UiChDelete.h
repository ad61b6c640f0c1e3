// The delete character dialog: the player confirms by typing the character's
// name (in any letter case, with any white space: the typed text is
// normalised as names are stored). Create parameter: a pointer to a pointer
// to the name. Notifies the parent 7 with the name to delete it, 8 when the
// player cancelled; either way the dialog then destroys itself. The screen
// pushes the game dialog class on it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    UI_CH_DELETE_TEXT = 0,
    UI_CH_DELETE_EDIT = 1,
    UI_CH_DELETE_ACCEPT = 2,
    UI_CH_DELETE_CANCEL = 3,
};

int32_t UiChDeleteProc(const FrameMsgHdr& hdr, void* data, void* out);

// The confirm-by-typing rules, shared with other dialogs that confirm the
// same way: the accept button (child 2) follows the edit box (child 1); the
// buttons notify the parent and close the dialog; the measure.
void UiConfirmByTypingChanged(FrameId dialog, const char16_t expected[]);
void UiConfirmByTypingClicked(FrameId dialog, uint32_t child, const char16_t expected[]);
void UiConfirmByTypingLayout(FrameId dialog, float width, float height);
void UiConfirmByTypingMeasure(FrameId dialog, float desired[2]);
