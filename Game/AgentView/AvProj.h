// Projectiles: purely visual missiles (arrows, spells, a gadget's shots)
// flying from a launch point to a target point in a given time along a
// ballistic arc fitted once at launch so that it clears the terrain between
// them, making an impact sound where they land. The character and gadget
// views launch them; every live one is moved and drawn with the views'
// draw collection.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <vector>

constexpr uint32_t AV_PROJ_BACKWARDS = 0x1;
constexpr uint32_t AV_SEQ_PROJECTILE = 0xF60D3909;
constexpr float AV_PROJ_GRAVITY = 720.0f;
constexpr float AV_PROJ_MAX_GRAVITY = 7200.0f;
constexpr float AV_PROJ_MAX_RISE_SPEED = 5000.0f;
constexpr float AV_PROJ_MIN_RANGE = 12.0f;
constexpr float AV_PROJ_MAX_RANGE = 5000.0f;

// A fitted arc: position at t is start + (vx t, vy t, t (vz + g t)); the
// world's up is -z, so g > 0 pulls down.
struct AvProjArc {
    MathVec3 vel = {0, 0, 0};
    float gravity = AV_PROJ_GRAVITY;
};

// Fits the arc from start to end in T seconds over the terrain samples
// along the ground line (their z, the last one at the end). False for a
// start or end that is not finite, a flight time that is no finite number
// above 0, no samples, a shot with no horizontal speed, or an arc too steep
// (|g| > 7200, |vz| > 5000).
bool AvProjFitArc(const MathVec3& start, const MathVec3& end, float T, const std::vector<MathVec3>& samples,
                  AvProjArc* out);
MathVec3 AvProjArcPoint(const MathVec3& start, const AvProjArc& arc, float t);
// The model's forward and up at t (forward against the flight when
// backwards).
void AvProjArcFrame(const AvProjArc& arc, float t, bool backwards, MathVec3* forward, MathVec3* up);

struct AvProjectile;

// Null when nothing is launched: a flight time that is no finite number
// above 0, a model not ready, a point that is not finite, a horizontal
// distance below 12 or above 5000, or no arc.
AvProjectile* AvProjLaunch(const char16_t modelFile[], const MathVec3& start, const MathVec3& end, float T,
                           uint32_t flags);
// The streak class (0: none) the projectile trails from its first step; a
// class of 22 or more is logged and ignored.
void AvProjSetStreakClass(AvProjectile* proj, uint32_t streakClass);
const AvProjArc& AvProjGetArc(const AvProjectile* proj);
HModel AvProjGetModel(const AvProjectile* proj);
uint32_t AvProjLiveCount();
// Steps and draws every live projectile (the draw collection).
void AvProjUpdateAll(float dt, std::vector<HGrModel>* drawList);
void AvProjShutdown();
