// Name tags: the texts over agents that their views label (the hovered, the
// targeted, the near-shown). The game view creates a tag, as its own child
// with procedure AtNameProc, for each label add broadcast (its data an
// AvLabelRecord, Game/AgentView/AvAgent.h) and sends it each update; once a
// frame AtNameUpdate places every tag: centred on the projection of its
// agent's feet, inside the view, then swept up off the tags below it
// (AtAvoid.h), fading with its agent's distance. A tag whose agent has no
// view or is off screen is hidden.
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    AT_NAME_CHILD_NAME = 0,
    AT_NAME_CHILD_DESCRIPTION = 1,
    AT_NAME_MSG_SET = 0x1000001c,  // a new AvLabelRecord
};

int32_t AtNameProc(const FrameMsgHdr& hdr, void* data, void* out);

// Where an agent's tag hangs: its feet's point as a normalised device point
// of the view (x and y in [-1, 1]), and the agent's distance from the
// camera; false when the agent has no view or the point is off screen. The
// default projects through the renderer's current view and projection
// transforms; tests put their own in (null restores it).
using AtNameAnchorFn = bool (*)(uint32_t agent, MathVec2* device, float* distance);
void AtNameSetAnchor(AtNameAnchorFn anchor);
bool AtNameDefaultAnchor(uint32_t agent, MathVec2* device, float* distance);

// A tag's opacity at a distance from the camera: whole up to 1000, fading
// to 0.55 at 3000 and beyond.
float AtNameOpacity(float distance);

// Places every tag of the view (the game view's per-frame hook).
void AtNameUpdate(FrameId view);

// The number of live tags, and the placed rectangle of an agent's tag in
// its parent's client coordinates (false when it has none or it is hidden).
uint32_t AtNameCount();
bool AtNameGetRect(uint32_t agent, MathRect* out);
