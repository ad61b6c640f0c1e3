// Where the creation screen's controls are on the window, as log lines for
// the scripts that drive the client under a virtual display: "Character
// create: place StateNext 933 988" (the control's centre in window pixels,
// x to the right and y down): the step buttons, the step bar's markers
// ("Step0".."Step5"), the name entry and the open grid's cells ("Cell1"..).
// The screen logs them once each step has been laid out, after a line
// "Character create: step N". Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <string>
#include <vector>

// The lines for the screen as it is placed now (tests read them).
std::vector<std::string> CrPlaces(FrameId screen);
void CrLogPlaces(FrameId screen, uint32_t step);
