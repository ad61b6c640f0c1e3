// What a cloth draws from its simulation: the triangle list (with a back
// side for two-sided cloth), area-weighted normals of each step, and the
// output positions and normals interpolated between the last two steps.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Gr/Cloth/GrClothSim.h"

// The front triangles, then for two-sided cloth each triangle (a, b, c)
// again as (n + c, n + b, n + a): the back side's vertices follow the front
// ones. Triangles naming a vertex past n are dropped (logged).
std::vector<uint16_t> GrClothBuildIndices(const uint16_t* indices, uint32_t indexCount, uint32_t vertexCount,
                                          bool twoSided);

// Normals of the current positions into normals (resized to the level's
// count), the old ones kept in previous: unnormalised area-weighted sums, or
// near unit length with normalise. frontIndexCount counts front indices only.
void GrClothComputeNormals(const GrClothSim& sim, const uint16_t* indices, uint32_t frontIndexCount, bool normalise,
                           std::vector<float>* normals, std::vector<float>* previous);

struct GrClothOutputInput {
    const GrMatrix* transforms;  // one per skinning group, model to output space
    uint32_t transformCount;
    const uint32_t* vertGroups;  // one per locked vertex, or per vertex with soft lock
    uint32_t vertGroupCount;
    const float* restPositions;  // 3 floats a vertex, model space
    const float* softLock;       // one weight per free vertex, or null
    const float* normals;        // 3 floats a vertex, world space
    const float* previousNormals;
    bool interpolateNormals;  // level 0 interpolates, level 1 does not
};

// Writes the level's vertex count positions and normals (3 floats each).
// Returns false (logged) when a vertex group names no transform.
bool GrClothOutput(const GrClothSim& sim, const GrClothOutputInput& in, float* positions, float* normals);
