// The routing's handlers for the person tracker (see GmRoutePersonHooks in
// GmViewRoute.h). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The friend module's friend change, handed to the tracker as it is.
void GmViewRouteOnFriendChanged(FrameId view, uint32_t msgId, void* data, void* out);
// The guild client's member update ({member name, previous update time,
// previous status}): another member whose online state changed is told to
// the tracker with the character name the guild client keeps.
void GmViewRouteOnGuildMember(FrameId view, uint32_t msgId, void* data, void* out);
