// Streaks: fading ribbons trailing a moving model (a projectile in flight, a
// weapon's swing). While it emits, a streak adds a quad between the last and
// the current place of the model's two trail points; each quad then fades on
// its own and its slot is reused once gone. A class (the constant table)
// gives the segment count, fade time, texture, colour and alpha. Updated and
// drawn by the views' draw collection after the projectiles.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t AV_STREAK_CLASSES = 22;
// Longer streaks are refused (a server's flight time or attack timing may ask).
constexpr float AV_STREAK_MAX_DURATION = 60.0f;
constexpr uint32_t AV_STREAK_TRAIL_POINT = 0x5D820664;
constexpr uint32_t AV_STREAK_DETACHED = 0x1;  // no reference returned: the streak lives on its own
constexpr uint32_t AV_STREAK_SLOT_VERTICES = 6;

// One vertex of a segment slot: position, colour (alpha in the top byte),
// texture coordinates.
struct AvStreakVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(AvStreakVertex) == 24, "format 0x109 vertex");

struct AvStreak;
using AvStreakRef = std::shared_ptr<AvStreak>;

// Null when nothing starts: no model, a duration that is no number above 0,
// a class of 22 or more or a duration of 60 s or more (both logged), no
// trail points (the model's two points of AV_STREAK_TRAIL_POINT or, with
// allowFallback, its point of key 0 stretched 10 units upright), or a model
// without a place. With AV_STREAK_DETACHED it is also null on success.
AvStreakRef AvStreakCreate(uint32_t streakClass, HModel model, float duration, uint32_t flags, bool allowFallback);
// Steps every streak, drops the finished ones and appends the living ones'
// models; true when any was appended.
bool AvStreakUpdateAll(float dt, std::vector<HGrModel>* drawList);
void AvStreakShutdown();
uint32_t AvStreakLiveCount();  // in the module's list

// What tests read of one streak: its slots' vertices and segments emitted.
const std::vector<AvStreakVertex>& AvStreakGetVertices(const AvStreak* streak);
uint32_t AvStreakGetEmitted(const AvStreak* streak);

// The point at t of the smooth curve through p0 (t = 0), p1 and p2 (t = 1):
// weights 1 - 2h, h - t/2 and h + t/2 with h = 0.75 t^2 - 0.25 t^3.
MathVec3 GmCurvePoint(const MathVec3& p0, const MathVec3& p1, const MathVec3& p2, float t);
