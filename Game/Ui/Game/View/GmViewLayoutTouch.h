// The touch layout of the game view (client feature "MobileHUD"): the
// joystick region on the left third, the camera swipe zone over the rest,
// a centre column of bars above the bottom edge, the action cluster in the
// lower right, the chat, compass, mission progress and task tracker down
// the left, the two touch buttons in the upper corners and the effects
// along the top. Children that do not exist are skipped.
#pragma once

#include "Engine/Frame/FrameMsg.h"

// Lays out the view's touch elements in a client area of width x height;
// iconSize is the effect bar's icon size, which sizes the upkeep icons.
void GmViewLayoutTouch(FrameId view, float width, float height, float iconSize);
