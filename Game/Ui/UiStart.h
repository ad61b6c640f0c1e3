// The pieces of the UI's start that every program showing the UI shares:
// the graphics device with its window, the frame system with input, texts
// and fonts, and the render step that clears and draws each frame. The
// game's start sequence (UiApi.h) runs them in its order; tools and tests
// that show frames without the game use UiStart. Game thread only.
#pragma once

#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiDevice.h"

// The colour the window is cleared to before anything is drawn (ARGB).
constexpr unsigned UI_CLEAR_COLOR = 0xff1c2a3c;

// A windowed device of the default size and the frame system with the
// game's fonts and forms, without preferences or a root frame. False, with
// one line on the log saying why, when no device can be made. UiShutdown
// ends it.
bool UiStart();

// The device and its window from the settings; false (reason logged) when
// none can be made.
bool UiStartDevice(const UiDeviceSettings& settings, bool safeMode);
// Input, texts and the render step, then the frame system on the device.
void UiStartFrames();
// Everything UiStartDevice and UiStartFrames made, in reverse.
void UiStopFrames();
