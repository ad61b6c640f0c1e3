// Ground decals: timed ground overlays that the agent views age every
// frame. Each is shown, fades in, may change its texture scale, fades out
// and goes, at ages fixed by its class. The game places none yet; a placed
// decal behaves as below.
//
// Game thread only.
#pragma once

#include "Game/AgentView/AvWorld.h"

#include <cstdint>

constexpr uint32_t AV_DECAL_CLASSES = 2;

// Phases still to run.
enum : uint32_t {
    DECAL_FLAG_SHOW = 0x1,
    DECAL_FLAG_FADE_IN = 0x2,
    DECAL_FLAG_FADE_OUT = 0x4,
    DECAL_FLAG_SCALE = 0x8,
    DECAL_FLAGS_ALL = 0xf,
};

// Takes a ground overlay as a decal of the class, aged 0 (false, logged,
// the overlay closed: a class that does not exist).
bool AvDecalAdopt(uint32_t decalClass, AvOverlay overlay, uint32_t flags = DECAL_FLAGS_ALL);
void AvDecalUpdate(float dt);
uint32_t AvDecalCount();
// The age of the decal holding the overlay (-1: none).
float AvDecalAge(AvOverlay overlay);
void AvDecalShutdown();
