// Where the select screen's controls are on the window, as log lines for
// the scripts that drive the client under a virtual display: "Character
// select: place Play 1148 958" (the control's centre in window pixels, x to
// the right and y down). Logged when the screen or one of its dialogs has
// changed and been laid out. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <string>
#include <vector>

// The lines for the screen as it is placed now (tests read them).
std::vector<std::string> UiChPlaces(FrameId screen);
void UiChLogPlaces(FrameId screen);
