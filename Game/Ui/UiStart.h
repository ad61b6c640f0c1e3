// The start of the user interface: the game window with its graphics device,
// and the render step that draws each frame into it. Game thread only.
#pragma once

// Chooses the graphics back-end, creates the device and its window (off
// screen when there is no desktop) and starts drawing on every render
// event. False, with one line on the log saying why, when no device can be
// made.
bool UiStart();
// Stops drawing and destroys the device with its window.
void UiShutdown();
// The colour the window is cleared to before anything is drawn (ARGB).
constexpr unsigned UI_CLEAR_COLOR = 0xff1c2a3c;
