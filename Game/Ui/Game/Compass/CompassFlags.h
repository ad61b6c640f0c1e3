// The command flags as the compass sees them: flag 0 is the party's, flag n
// (1 to 7) the flag of the player's hero n; the number is also the flag's
// slot in the 3-D world. Which flags the player can use, which stand, and
// the requests that move or take them away. Everything is read through the
// compass's world (CompassWorld.h). Game thread only.
#pragma once

#include "Game/Char/CharReq.h"
#include "Game/Ui/Game/Compass/CompassButtons.h"
#include "Game/Ui/Game/Compass/CompassWorld.h"

#include <cstdint>

// The player's heroes (at most 7).
uint32_t CompassHeroCount(const CompassWorld& w);
// The agent of flag f's hero (f 1 to 7); 0 for the party flag or a missing hero.
uint32_t CompassHeroAgent(const CompassWorld& w, uint32_t f);
// The flag an agent's point belongs to: 0 for agent 0, n for hero n, or
// COMPASS_FLAGS for an agent that is not one of the player's first seven
// heroes (a hero that has left, or a server's mistake).
uint32_t CompassFlagOfAgent(const CompassWorld& w, uint32_t agent);

// Whether the player can use flag f: only on a game map; hero n's with at
// least n heroes; the party's with a hero or a party that can be commanded.
bool CompassFlagAvailable(const CompassWorld& w, uint32_t f);
// Whether the compass carries its flag buttons (some flag can be used).
bool CompassFlagsUsable(const CompassWorld& w);

// Where flag f stands; false when it is not placed (or f names no flag).
bool CompassFlagPoint(const CompassWorld& w, uint32_t f, CharPoint* out);
bool CompassIsFlagPlaced(const CompassWorld& w, uint32_t f);
// Whether any of flags 0 to count - 1 stands.
bool CompassAnyFlagPlaced(const CompassWorld& w, uint32_t count = COMPASS_FLAGS);

// Requests flag f at the point (nothing for a missing hero).
void CompassSendFlag(const CompassWorld& w, uint32_t f, const CharPoint& point);
// Requests flag f taken away when it stands; COMPASS_FLAGS: every flag that
// stands.
void CompassClearFlag(const CompassWorld& w, uint32_t f);
