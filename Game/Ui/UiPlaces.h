// Where a control stands in window pixels, for the scripts that click the
// screens under a virtual display: the screens log "<name> <x> <y>" lines
// with the centre of each control that is shown.
#pragma once

#include "Engine/Frame/Frame.h"

#include <string>
#include <vector>

// The centre of a shown frame in window pixels (y from the top); false for a
// frame not shown or not placed yet.
bool UiPlaceCentre(FrameId frame, int* x, int* y);
// Appends "<name> <x> <y>" for a shown, placed frame; nothing otherwise.
void UiPlaceAdd(std::vector<std::string>* out, FrameId frame, const char* name);
// Appends "<prefix><row> <x> <y>" for each row of a shown list control
// (CtlList) that shows in its client area, at the row's centre.
void UiPlaceAddListRows(std::vector<std::string>* out, FrameId list, const char* prefix);
// Logs "<screen>: place <line>" for each line and then "<screen>: places
// logged" when the lines differ from *last, which then keeps them.
void UiPlacesLogChanges(const char* screen, std::vector<std::string> places, std::vector<std::string>* last);
