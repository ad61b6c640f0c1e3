// The hide-UI button: a game toggle button. Checked, it watches the
// player's input; after one second without input it counts ten seconds
// down on its label and then hides the interface and the cursor. Any input
// (mouse, keys, gamepad) shows them again and starts the watch anew.
// Unchecking stops the watch and shows the interface and cursor if they are
// hidden; destroying the button does too. At most one lives: creating a
// second destroys the first. Procedure UiCtlHideUiProc, base UiCtlBtnProc.
// Game thread only.
#pragma once

#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t UI_CTL_HIDE_UI_TEXT = 50513;
constexpr uint32_t UI_CTL_HIDE_UI_TEXT_TIME = 1130;  // minutes and seconds, "%02i" each
constexpr float UI_CTL_HIDE_UI_DELAY = 1.0f;
constexpr float UI_CTL_HIDE_UI_COUNTDOWN = 10.0f;

int32_t UiCtlHideUiProc(const FrameMsgHdr& hdr, void* data, void* out);

// The input events' handler (mouse buttons and moves, keys, gamepad).
void UiCtlHideUiOnInput(const EventInfo& info, const void* data);

// The live button, or 0; whether it has the interface hidden.
FrameId UiCtlHideUiGet();
bool UiCtlHideUiIsInterfaceHidden();

// What shows and hides the interface (by default the root frame); tests
// and the game view may put their own.
using UiCtlHideUiShowFunc = void (*)(bool show);
void UiCtlHideUiSetShowFunc(UiCtlHideUiShowFunc func);
