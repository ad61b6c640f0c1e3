// Sounds of the agent views: a sound file played at a point of the world
// through the world's sound hook (AvWorld.h).
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>

// Nothing for file 0 or without a sound hook.
void AvSoundPlayFile(uint32_t fileId, const MathVec3& pos, bool important);
