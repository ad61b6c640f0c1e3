// Cloth simulation core (see GrClothSim.h).
#include "Engine/Gr/Cloth/GrClothSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "Base/Rtl/Log.h"
#include "Engine/Gr/Effect/GrEffectLog.h"

namespace {

// Widening j before the multiply keeps the offset from wrapping in 32 bits. Nothing checks j, so
// it must be below the level's count.
float* Point(std::vector<float>& v, uint32_t j) {
    return &v[size_t(j) * 3];
}
const float* Point(const std::vector<float>& v, uint32_t j) {
    return &v[size_t(j) * 3];
}

// The copy is needed because the output overwrites p while the input coordinates are still being
// read.
void TransformInPlace(const GrMatrix& m, float* p) {
    float in[3] = {p[0], p[1], p[2]};
    GrMatrixTransformPoint(m, p, in);
}

// Covers both levels, not just the one in use, because they share one rootScale. The factor
// multiplies what is already there, so a change of scale must pass new over old: going from 2 to 3
// passes 1.5.
void ScaleRestLengths(GrClothSim* sim, float factor) {
    for (GrClothPoints& level : sim->cps)
        for (GrClothEdge& e : level.edges)
            e.restLength *= factor;
}

float Dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Relaxes every edge once with the square-root-free correction: the length
// is one Newton step from the rest length, exact when the edge is at rest.
// The reciprocals are exact divisions: the table estimates are off by up to
// half a percent, which made a cloth at rest creep and a point on a
// collider's axis drift.
void RelaxEdges(GrClothPoints* level) {
    // Points move in place, so a later edge sees what earlier ones did and the edge order affects
    // the result. Locked points are moved like the others; GrClothSimStep puts them back after
    // each pass.
    std::vector<float>& p = level->cur;
    for (const GrClothEdge& e : level->edges) {
        float* a = Point(p, e.index[0]);
        float* b = Point(p, e.index[1]);
        float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float c = e.restLength;
        float f = c * c + Dot(d, d);
        // Written as a negation so that a NaN length is skipped too.
        if (!(f > 0.0f))
            continue;  // a zero-length edge at rest: nothing to correct
        // For c = 1 and a length of 1.5, f = 3.25, approx = 1.625, g = 0.615 and k = 0.192. Each
        // end moves 0.288 inwards and the edge becomes about 0.92 long. At rest approx equals c,
        // so k is 0.
        float twoC = 2.0f * c;
        // A rest length of zero would divide by zero here. It makes approx and g both 0 instead,
        // so such an edge moves nothing.
        float approx = twoC > 0.0f ? f / twoC : 0.0f;
        // An estimate of one over the length, which turns d into a direction. The cap at 1 limits
        // the correction of short edges.
        float g = std::min(twoC / f, 1.0f);
        float k = g * (approx - c) * 0.5f;
        for (int i = 0; i < 3; ++i) {
            a[i] += k * d[i];
            b[i] -= k * d[i];
        }
    }
}

// Pushes p out of a ball or cylinder of radius r around its axis point, by
// one Newton step of the distance from r.
void PushOut(float* p, const float* base, const float* q, float qLenSq, float r) {
    // The divisor estimates the length of q and is never below it, so the point lands on the
    // surface or a little inside: r = 1 and a length of 0.5 give 0.5 / 0.625 = 0.8. Callers pass
    // only points with qLenSq < r * r, so r is not zero. A point exactly on the axis has q = 0 and
    // stays there.
    float s = r / ((r * r + qLenSq) / (2.0f * r) + GR_CLOTH_EPSILON);
    for (int i = 0; i < 3; ++i)
        p[i] = base[i] + q[i] * s;
}

// Colliders act in turn on positions already moved by the earlier ones, so where two overlap the
// later one has the last word.
void Collide(GrClothSim* sim, GrClothPoints* level, const GrClothStepInput& in) {
    for (const GrClothCollider& col : sim->colliders) {
        if (col.bone >= in.partCount || col.type > GR_CLOTH_COLLIDER_SPHERE)
            continue;  // checked when the collider was added; kept safe here
        const GrMatrix& m = in.parts[col.bone];
        float centre[3], axis[3];
        GrMatrixTransformPoint(m, centre, col.centre);
        GrMatrixTransformVector(m, axis, col.axis);
        float axisLenSq = Dot(axis, axis);
        // A cylinder or plane has no direction without an axis and is skipped. A sphere never
        // reads its axis, so a zero one is fine.
        if (!(axisLenSq > 0.0f) && col.type != GR_CLOTH_COLLIDER_SPHERE)
            continue;
        // The bone matrix may scale the axis, and the projections below are distances only along a
        // unit axis.
        if (axisLenSq > 0.0f) {
            float inv = 1.0f / std::sqrt(axisLenSq);
            for (float& a : axis)
                a *= inv;
        }
        // The largest scale is used, so under uneven scaling the shape stays round and takes its
        // widest extent.
        float r = col.radius * GrMatrixGetMaxScale(m);
        for (uint32_t j = sim->numLocked; j < level->count; ++j) {
            float* p = Point(level->cur, j);
            float e[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
            switch (col.type) {
            case GR_CLOTH_COLLIDER_CYLINDER: {
                // Distance along the axis from the centre. Negative means behind the flat end,
                // where the cylinder does not reach; there is no upper limit.
                float t = Dot(e, axis);
                if (t < 0.0f)
                    break;
                // Removing the part along the axis leaves the radial offset, so the push keeps the
                // point's position along the cylinder.
                float q[3] = {e[0] - t * axis[0], e[1] - t * axis[1], e[2] - t * axis[2]};
                float qq = Dot(q, q);
                if (qq < r * r) {
                    float base[3] = {centre[0] + t * axis[0], centre[1] + t * axis[1], centre[2] + t * axis[2]};
                    PushOut(p, base, q, qq, r);
                }
                break;
            }
            case GR_CLOTH_COLLIDER_PLANE: {
                // Depth of the point behind the plane. The axis has unit length, so moving by h
                // lands exactly on the plane: centre z = 0, axis +z and a point at z = -1 give h =
                // 1.
                float h = Dot(axis, centre) - Dot(axis, p);
                if (h > 0.0f)
                    for (int i = 0; i < 3; ++i)
                        p[i] += h * axis[i];
                break;
            }
            default: {
                float ee = Dot(e, e);
                if (ee < r * r)
                    PushOut(p, centre, e, ee, r);
                break;
            }
            }
        }
    }
}

void UpdateBound(GrClothSim* sim, const GrClothPoints& level) {
    float lo[3], hi[3];
    // Starting from infinities lets the first point set both ends without a special case.
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::numeric_limits<float>::infinity();
        hi[i] = -std::numeric_limits<float>::infinity();
    }
    for (uint32_t j = 0; j < level.count; ++j) {
        const float* p = Point(level.cur, j);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    // A general inverse: bone transforms from model data may scale unevenly.
    GrMatrix inverse = sim->rootCur;
    GrMatrixInvert(&inverse);
    GrMatrixTransformPoint(inverse, sim->boundMin, lo);
    GrMatrixTransformPoint(inverse, sim->boundMax, hi);
    sim->boundValid = level.count > 0;
    // The tests are negated so that a NaN coordinate clears the flag as well.
    for (int i = 0; i < 3; ++i)
        if (!(sim->boundMin[i] >= -GR_CLOTH_BOUND_LIMIT) || !(sim->boundMax[i] <= GR_CLOTH_BOUND_LIMIT))
            sim->boundValid = false;
}

}  // namespace

bool GrClothSimInit(GrClothSim* sim, uint32_t count, const void* positions, uint32_t stride,
                    uint32_t numLocked) {
    // Checked before the reset below, so a refused call leaves the old state untouched. On success
    // that reset discards earlier edges, colliders and levels.
    if (numLocked > count) {
        LogWrite(2, "Cloth locks %u of %u points; refused.\n", numLocked, count);
        return false;
    }
    *sim = GrClothSim();
    GrMatrixIdentity(&sim->rootCur);
    GrMatrixIdentity(&sim->rootPrev);
    sim->numLocked = numLocked;
    GrClothPoints& level = sim->cps[0];
    level.count = count;
    level.cur.resize(size_t(count) * 3);
    const uint8_t* src = static_cast<const uint8_t*>(positions);
    for (uint32_t j = 0; j < count; ++j)
        std::memcpy(Point(level.cur, j), src + size_t(j) * stride, 3 * sizeof(float));
    // Equal arrays mean no velocity. The positions stay in the root's space until the first step,
    // which sees resetPending and moves them to world space.
    level.prev = level.cur;
    // Rest positions of the locked points, kept unchanged so that each step can transform them
    // afresh by their groups without accumulating error.
    level.lockedRest.assign(level.cur.begin(), level.cur.begin() + size_t(numLocked) * 3);
    level.locked.assign(size_t(numLocked) * 3, 0.0f);
    return true;
}

uint32_t GrClothSimAddEdges(GrClothSim* sim, uint32_t level, uint32_t count, const uint16_t* pairs,
                            const float* restLengths) {
    if (level >= sim->numLevels)
        return 0;
    GrClothPoints& cps = sim->cps[level];
    uint32_t added = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t a = pairs[2 * i], b = pairs[2 * i + 1];
        if (a >= cps.count || b >= cps.count) {
            GR_EFFECT_LOG_ONCE("Cloth edge %u-%u names a point past %u; dropped.\n", a, b, cps.count);
            continue;
        }
        // Indexed by i, not by added, so a dropped edge does not shift the rest lengths of those
        // after it.
        cps.edges.push_back({{a, b}, restLengths[i]});
        ++added;
    }
    // Sorts the whole level, including edges from earlier calls. Edges with the same pair keep the
    // order in which they were added.
    std::stable_sort(cps.edges.begin(), cps.edges.end(), [](const GrClothEdge& x, const GrClothEdge& y) {
        return x.index[0] != y.index[0] ? x.index[0] < y.index[0] : x.index[1] < y.index[1];
    });
    return added;
}

bool GrClothSimGate(GrClothSim* sim, float seconds) {
    // A pending reset gets through even with a zero frame time, so the cloth can be placed before
    // time starts to run. The negated test also catches NaN.
    if (!(seconds >= GR_CLOTH_EPSILON) && !sim->resetPending)
        return false;
    if (seconds == seconds)  // a frame time that is not a number counts as none
        sim->stepTimeLeft -= seconds;
    if (sim->stepTimeLeft > 0.0f)
        return false;
    // Adding the step keeps the remainder: 0.00333 left and a 0.01 frame give -0.00667, then
    // 0.02667 until the next step. A long frame would still be below zero, and the clamp drops
    // that debt.
    sim->stepTimeLeft += GR_CLOTH_STEP;
    if (!(sim->stepTimeLeft >= 0.0f))
        sim->stepTimeLeft = 0.0f;
    return true;
}

bool GrClothSimStep(GrClothSim* sim, const GrClothStepInput& in) {
    GrClothPoints& level = sim->cps[sim->level];
    const uint32_t n = level.count;
    // numLocked is shared by the levels, so it is clamped to the points this one has.
    const uint32_t locked = std::min(sim->numLocked, n);
    // Entry 0 places the root even when no point is locked, so one entry is the minimum. These
    // checks precede every write to the simulation.
    if (in.vertGroupCount < std::max(locked, 1u) || in.groupCount == 0) {
        GR_EFFECT_LOG_ONCE("Cloth has %u vertex groups for %u locked points; not simulated.\n", in.vertGroupCount,
                 locked);
        return false;
    }
    for (uint32_t j = 0; j < std::max(locked, 1u); ++j) {
        if (in.vertGroups[j] >= in.groupCount) {
            GR_EFFECT_LOG_ONCE("Cloth vertex group %u is past the model's %u groups; not simulated.\n",
                     in.vertGroups[j], in.groupCount);
            return false;
        }
    }
    const GrMatrix& root = in.groups[in.vertGroups[0]];
    // Mass divides the inertia below, so zero is replaced.
    float mass = in.mass == 0.0f ? GR_CLOTH_EPSILON : in.mass;
    bool moved = false;

    // prev holds the points in root space here. Both arrays receive the world position, so the
    // cloth starts without velocity.
    if (sim->resetPending) {
        sim->rootCur = root;
        sim->rootPrev = root;
        sim->rootScale = GrMatrixGetMaxScale(root);
        if (sim->rootScale != 1.0f)
            ScaleRestLengths(sim, sim->rootScale);
        for (uint32_t j = 0; j < n; ++j) {
            TransformInPlace(root, Point(level.prev, j));
            std::memcpy(Point(level.cur, j), Point(level.prev, j), 3 * sizeof(float));
        }
        sim->resetPending = false;
        moved = true;
    }

    float d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = root.m[i][3] - sim->rootCur.m[i][3];
    // Both arrays shift by the same amount, so the jump itself adds no velocity. After a reset d
    // is zero and this is not reached.
    if (Dot(d, d) > GR_CLOTH_TELEPORT_DIST_SQ) {
        for (uint32_t j = 0; j < n; ++j)
            for (int i = 0; i < 3; ++i) {
                Point(level.cur, j)[i] += d[i];
                Point(level.prev, j)[i] += d[i];
            }
        moved = true;
    }

    // Must run before rootCur is overwritten. After a jump both matrices are equal, so there is no
    // inertia and the drawn root does not sweep across the gap.
    sim->rootPrev = moved ? root : sim->rootCur;
    sim->rootCur = root;
    float scale = GrMatrixGetMaxScale(sim->rootCur);
    // A previous scale of zero gives no usable ratio, so the rest lengths are then left alone.
    if (std::fabs(scale - sim->rootScale) > GR_CLOTH_EPSILON) {
        if (sim->rootScale > 0.0f)
            ScaleRestLengths(sim, scale / sim->rootScale);
        sim->rootScale = scale;
    }

    // Inertia: the cloth lags behind its root's motion, less for a heavy cloth.
    float accel[3] = {in.acceleration[0], in.acceleration[1], in.acceleration[2]};
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = sim->rootCur.m[i][3] - sim->rootPrev.m[i][3];
    float len = std::sqrt(Dot(v, v));
    // The length test avoids dividing by zero. A root move of 10 units at mass 1 adds an
    // acceleration of -300, which shifts the points by about -0.33 in this step.
    if (len > GR_CLOTH_EPSILON && !moved)
        for (int i = 0; i < 3; ++i)
            accel[i] += (v[i] / len) * (-len / GR_CLOTH_STEP) / mass;

    // Verlet: the new positions overwrite the previous ones, then the arrays
    // swap roles. There is no damping term.
    for (uint32_t j = 0; j < n; ++j) {
        float* p = Point(level.cur, j);
        float* q = Point(level.prev, j);
        for (int i = 0; i < 3; ++i)
            q[i] = 2.0f * p[i] - q[i] + accel[i] * GR_CLOTH_STEP_SQ;
    }
    std::swap(level.cur, level.prev);

    // The targets do not depend on the iterations, so they are computed once. Each locked point
    // follows its own group.
    for (uint32_t j = 0; j < locked; ++j)
        GrMatrixTransformPoint(in.groups[in.vertGroups[j]], Point(level.locked, j), Point(level.lockedRest, j));

    // With no iterations the locked points keep their integrated positions.
    for (uint32_t it = 0; it < in.iterations; ++it) {
        RelaxEdges(&level);
        Collide(sim, &level, in);
        if (locked)
            std::memcpy(level.cur.data(), level.locked.data(), size_t(locked) * 3 * sizeof(float));
    }

    // Done after the constraints, so their corrections do not turn into velocity on the next step
    // either.
    if (moved)
        level.prev = level.cur;
    UpdateBound(sim, level);
    return true;
}

float GrClothSimLerpFactor(const GrClothSim& sim) {
    return 1.0f - sim.stepTimeLeft / GR_CLOTH_STEP;
}

// Blends element by element, so a matrix between two different rotations is not exactly a
// rotation.
void GrClothSimLerpRoot(const GrClothSim& sim, float t, GrMatrix* out) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[r][c] = sim.rootPrev.m[r][c] + t * (sim.rootCur.m[r][c] - sim.rootPrev.m[r][c]);
    // A property flagged at either end can be present in the blend, so both sets of flags are
    // kept.
    out->flags = sim.rootPrev.flags | sim.rootCur.flags;
}

// t = 0 gives the previous step and t = 1 the newest. j must be below the count of the level in
// use.
void GrClothSimLerpPoint(const GrClothSim& sim, uint32_t j, float t, float out[3]) {
    const GrClothPoints& level = sim.cps[sim.level];
    const float* p = Point(level.cur, j);
    const float* q = Point(level.prev, j);
    for (int i = 0; i < 3; ++i)
        out[i] = q[i] + t * (p[i] - q[i]);
}
