// Where the options window's tabs and close button stand in window pixels,
// for the scripts that walk the window under a virtual display:
// "Options: place OptionsSound 513 88", ..., the graphics page's
// reflections list "CboReflectQlty" and its open rows "ReflectRow0".., then
// "Options: place OptionsClose
// 924 58", then "Options: places logged", whenever the places change.
#pragma once

#include "Engine/Frame/Frame.h"

#include <string>
#include <vector>

// The lines for the window as it stands (none for a window not shown).
std::vector<std::string> DlgOptionsPlaces(FrameId window);
// Logs the places when they differ from the last logged ones; a new window
// logs them again.
void DlgOptionsLogPlaces(FrameId window);
void DlgOptionsForgetPlaces();
