// The environment's lights: the sun in the renderer's default light zone, a
// copy of it in a second zone, and a fill light in a third zone that comes
// from beside and behind the camera. The blended record's light group
// colours them each frame; the global record's sun angle aims the sun.
#pragma once

#include "Engine/Map/Environment/EnvRecord.h"

#include "Engine/Gr/GrLight.h"

#include "Base/Rtl/Math.h"

struct EnvLight {
    HGrLight fill = nullptr;
    HGrLightZone zoneA = nullptr;
    HGrLight sun = nullptr;
    MathVec3 sunDir = {0, 0, 0};
    HGrLight zoneBLight = nullptr;
    HGrLightZone zoneB = nullptr;
};

// (cos a, 0, sin a).
MathVec3 EnvLightSunDirection(float angle);
// Creates the lights from the record's light group and sun angle, and lays
// the default zone's omni-light partition over the map. Outside an
// interactive context there are no lights, only the sun's direction.
void EnvLightInit(EnvLight* light, const MathRect& rect, const EnvRecord& record);
// Recolours what changed between the previous and the new record, re-aims
// the sun when its angle changed, and turns the fill light with the view.
void EnvLightUpdate(EnvLight* light, const MathVec3& viewDir, const EnvRecord& previous,
                    const EnvRecord& next);
void EnvLightDestroy(EnvLight* light);
// The fill light's direction for a unit view direction: the reverse view
// turned by 60 degrees about the horizontal axis across it. A vertical view
// turns about (1, 0, 0).
MathVec3 EnvLightFillDirection(const MathVec3& viewDir);
// 0 the default zone, 1 zone A (the fill light), 2 zone B (the sun's copy).
void EnvLightSelectZone(const EnvLight* light, uint32_t zone);
