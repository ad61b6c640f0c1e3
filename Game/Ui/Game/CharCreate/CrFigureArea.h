// The part of the screen the appearance step leaves the figure's close-up:
// between the pickers at the screen's sides and below the step bar and the
// step's title, a little clear of each. The screen hands it to the
// pre-game scene, which frames the close-up in it. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

// Clearance between the figure and the panels around it, in UI units.
constexpr float CR_FIGURE_AREA_MARGIN = 8.0f;

// The area in UI units for the creation screen as it is placed now, or an
// empty rectangle when the step shows no pickers.
MathRect CrFigureArea(FrameId screen);
