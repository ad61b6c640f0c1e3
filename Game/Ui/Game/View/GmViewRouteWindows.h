// The routing's handlers that open windows and popups of their own units:
// the feat board, the pet commanders, the book and the party's redirect
// popup (see GmViewRoute.h for the table they belong to). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_VIEW_CODE_BOOK = 10;
constexpr uint32_t GM_VIEW_CODE_REDIRECT = 100;

// The feat board opens (when it is not open) and takes the broadcast.
void GmViewRouteOnFeatBoard(FrameId view, uint32_t msgId, void* data, void* out);
// The pet commanders, each {pet agent}: close the windows commanding the
// pet, open the one of its owner (the player's row for the controlled
// character's pet, else the row of the owner hero's commander slot), or
// toggle through the windows' own answer to UI_MSG_PET_COMMANDER_QUERY.
void GmViewRouteOnPetClose(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewRouteOnPetOpen(FrameId view, uint32_t msgId, void* data, void* out);
void GmViewRouteOnPetToggle(FrameId view, uint32_t msgId, void* data, void* out);
// An item's book: the character windows close and the book (made once)
// takes the item client's words.
void GmViewRouteOnBook(FrameId view, uint32_t msgId, void* data, void* out);
// The proximity list's selection ({agent, kind}; agent 0: none) gets its
// gamepad prompt.
void GmViewRouteOnProximitySelect(FrameId view, uint32_t msgId, void* data, void* out);
// The party's redirect popup replaces the one showing.
void GmViewRouteOnRedirect(FrameId view, uint32_t msgId, void* data, void* out);
