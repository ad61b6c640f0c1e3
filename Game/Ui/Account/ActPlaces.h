// Where the account screens' controls stand, for the scripts that drive
// them under a virtual display (UiPlaces.h): each screen logs
// "Account: place <name> <x> <y>" for its shown controls and then
// "Account: places logged" whenever a control appeared, moved or went.
// Game thread only.
#pragma once

#include "Engine/Frame/Frame.h"

#include <string>
#include <vector>

// "<name> <x> <y>" of the shown controls of a login frame (its dialogs and
// message boxes), an account creation screen or an account edit screen.
std::vector<std::string> ActPlaces(FrameId screen);
// Logs the screen's places when they differ from the last ones logged
// (kept in *last).
void ActPlacesLogChanges(FrameId screen, std::vector<std::string>* last);
