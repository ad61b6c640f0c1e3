// The simulation core of a cloth: control points moved by position Verlet at
// a fixed 30 steps a second, kept at their rest distances by edge
// constraints, pinned to bones by locked points and pushed out of simple
// colliders, and interpolated between the last two steps for drawing. It
// works on plain arrays and matrices; the cloth object feeds it the
// transforms of its graphics model.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/GrMatrix.h"

constexpr float GR_CLOTH_STEP = 0.033333335f;
constexpr float GR_CLOTH_STEP_SQ = 0.0011111113f;
// A root move above 40 units in one step shifts the cloth instead of dragging it.
constexpr float GR_CLOTH_TELEPORT_DIST_SQ = 1600.0f;
constexpr float GR_CLOTH_EPSILON = 1e-8f;
constexpr float GR_CLOTH_BOUND_LIMIT = 1e6f;

enum : uint32_t {
    GR_CLOTH_COLLIDER_CYLINDER = 0,  // half-infinite, starting at the centre along the axis
    GR_CLOTH_COLLIDER_PLANE = 1,
    GR_CLOTH_COLLIDER_SPHERE = 2,
};

struct GrClothEdge {
    uint32_t index[2];
    float restLength;
};

struct GrClothCollider {
    uint32_t type;
    uint32_t bone;
    float centre[3];
    float axis[3];
    float radius;
};

// One level of detail: its control points and constraints.
struct GrClothPoints {
    uint32_t count = 0;
    std::vector<float> cur;   // count * 3, world space while simulating
    std::vector<float> prev;  // count * 3
    std::vector<GrClothEdge> edges;
    std::vector<float> lockedRest;  // locked count * 3
    std::vector<float> locked;      // locked count * 3
};

struct GrClothSim {
    uint32_t numLocked = 0;
    uint32_t numLevels = 1;
    uint32_t level = 0;
    GrClothPoints cps[2];
    std::vector<GrClothCollider> colliders;
    GrMatrix rootCur;
    GrMatrix rootPrev;
    float rootScale = 1.0f;
    float stepTimeLeft = 0.0f;
    bool resetPending = true;
    // Bound of the last step in root space; cleared when empty or huge.
    bool boundValid = false;
    float boundMin[3] = {};
    float boundMax[3] = {};
};

// The transforms a step reads. Every group and bone index is checked against
// these counts: they come from model data.
struct GrClothStepInput {
    const GrMatrix* groups;  // combined transform of each skinning group, world space
    uint32_t groupCount;
    const uint32_t* vertGroups;  // group of each locked point (entry 0 places the root)
    uint32_t vertGroupCount;
    const GrMatrix* parts;  // part transforms by bone, for the colliders
    uint32_t partCount;
    float acceleration[3];
    float mass;
    uint32_t iterations;
};

// Sets level 0 from count positions (stride bytes apart); numLocked first
// points are locked. Returns false (logged) when numLocked > count.
bool GrClothSimInit(GrClothSim* sim, uint32_t count, const void* positions, uint32_t stride,
                    uint32_t numLocked);
// Adds edges to a level and keeps the level's edges ordered by (index0,
// index1). Edges naming a point past the level's count are dropped (logged).
// Returns the number of edges added.
uint32_t GrClothSimAddEdges(GrClothSim* sim, uint32_t level, uint32_t count, const uint16_t* pairs,
                            const float* restLengths);

// Whether a frame of this length takes a step: the cloth steps at most once a
// frame, however long, at a fixed rate of accumulated time.
bool GrClothSimGate(GrClothSim* sim, float seconds);
// One step of the level in use. Returns false (logged) when the input cannot
// place the cloth (no groups, or its root group out of range).
bool GrClothSimStep(GrClothSim* sim, const GrClothStepInput& in);

// The interpolation factor of the output: 0 just after a step, 1 when the
// next one is due.
float GrClothSimLerpFactor(const GrClothSim& sim);
// The root matrix between the last two steps at factor t.
void GrClothSimLerpRoot(const GrClothSim& sim, float t, GrMatrix* out);
// Point j of the level in use between the last two steps.
void GrClothSimLerpPoint(const GrClothSim& sim, uint32_t j, float t, float out[3]);
