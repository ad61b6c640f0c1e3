// Small services of every agent view: attachment points of a model, angle
// wrapping, the ray-against-cylinder test behind picking, choosing and
// timing model sequences, and the table of sequence fallbacks that lets a
// model without a requested sequence play a related one.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>

constexpr uint32_t AV_SEQ_NONE = 0xffffffffu;
constexpr uint32_t AV_SEQ_FALLBACKS = 2;
constexpr uint32_t AV_SEQ_FALLBACK_ROWS = 57;
constexpr uint32_t AV_SEQ_VARIANTS = 296;

bool AvGetModelPoint(HModel model, uint32_t key, MathVec3* out);
bool AvGetModelPoints(HModel model, uint32_t key, uint32_t count, MathVec3 out[]);

// Once into [-pi, pi]: a value more than a turn away stays outside.
void AvWrapAngle(float* angle);
// The vertical cylinder over the circle from zLow (the head end) to zHigh;
// *dist lowers to the nearer entry. A vertical ray hits when its ground
// point lies in the circle and it crosses the z range.
bool AvHitCylinder(MathVec2 centre, float radius, float zLow, float zHigh, const MathVec3& origin,
                   const MathVec3& dir, float* dist);
// The hover test of the same cylinder: the ray's closest approach to the
// axis within maxDist, the radius and the z range widened by slack times
// the distance along the ray.
bool AvRayNearCylinder(MathVec2 centre, float radius, float zLow, float zHigh, const MathVec3& origin,
                       const MathVec3& dir, float maxDist, float slack);
// A pick's first, cheap test of one view, before any precise one: true only
// when the ray's line passes so far from centre (in the ground plane) that
// neither AvHitCylinder with a radius up to hitRadius nor AvRayNearCylinder
// with radius and a widening of at most grow (maxDist times slack) can hit.
// False for a vertical ray, a negative radius or values out of range, so
// the precise tests decide those.
inline bool AvPickSurelyMisses(MathVec2 centre, float radius, float hitRadius, float grow, const MathVec3& origin,
                               const MathVec3& dir) {
    const float a = dir.x * dir.x + dir.y * dir.y;
    const float dx = origin.x - centre.x, dy = origin.y - centre.y;
    const float cross = dir.x * dy - dir.y * dx;
    const float c2 = cross * cross;
    // The circle test's discriminant rounds to within a few units in the
    // millionth of a * (dx^2 + dy^2): the margin is 25 times that.
    const float hit = hitRadius * hitRadius * a * 1.001f + 1e-5f * a * (dx * dx + dy * dy);
    const float near = (radius + grow) * a;
    // One pass of a pick tests every view: no branches.
    return (a > 0) & (radius >= 0) & (grow >= 0) & (c2 <= 3.0e38f) & (c2 > hit) & (c2 > near * near * 1.001f);
}

int32_t AvSeqPick(HModel model, uint32_t group, uint32_t variant);
// The choice among count sequences from first (-1 for none).
int32_t AvSeqPickInRange(uint32_t count, uint32_t first, uint32_t variant);
float AvSeqGetLength(HModel model, int32_t index);
float AvSeqGetEventTime(HModel model, int32_t index, uint32_t eventId);
// Attempt 0 gives the id; 1 and 2 its fallbacks (AV_SEQ_NONE: none). An
// attempt above 2 is refused with AV_SEQ_NONE (logged).
uint32_t AvSeqFallback(uint32_t sequenceId, uint32_t attempt);
// Builds the fallback table and hands the letter variants to the model
// module; once per program (later calls do nothing).
void AvSeqInit();
// The letter variants as handed to the model module ({variant id, fallback}).
const uint32_t (*AvSeqVariants())[2];
// The letter value used in the variant ids ("bhwsutpd" and the rest).
uint32_t AvSeqLetterValue(char letter);
