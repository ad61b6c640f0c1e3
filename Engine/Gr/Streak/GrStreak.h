// Streaks as the renderer's dynamic geometry: a handle ('grgm', device
// object type 2) over the streak core, which a graphics model holds as a
// submodel and a back-end draws through the geometry callbacks (format 265,
// in the effect's own space). The model layer creates one per streak system
// of a model file, with an emitter per streak record, and feeds each
// emitter its two action points every frame.
//
// Game thread only.
#pragma once

#include <cstdint>

#include "Base/Rtl/Handle.h"
#include "Engine/Gr/Streak/GrStreakCore.h"

HANDLE_DECLARE(HGrStreak);  // 'grgm', id type 2

class IGrGeometry;

HGrStreak GrStreakCreate(uint32_t transformIndex);
void GrStreakClose(HGrStreak streak);
IGrGeometry* GrStreakLookup(HGrStreak streak);
GrStreakCore* GrStreakGetCore(HGrStreak streak);

// Returns the emitter index, or -1 (logged) past the emitter limit.
uint32_t GrStreakAddEmitter(HGrStreak streak, float lifeTime, float dropPeriod, float textureRepeats,
                            uint32_t flags);
// Indexes past the emitter count are ignored (logged).
void GrStreakUpdateEmitter(HGrStreak streak, uint32_t emitter, float seconds, const float a[3],
                           const float velocityA[3], const float b[3], const float velocityB[3]);
void GrStreakSetEmitterColor(HGrStreak streak, uint32_t emitter, const uint32_t* color);
// The bound from the emitters' boxes (a point at the origin without any).
void GrStreakUpdateBound(HGrStreak streak);
