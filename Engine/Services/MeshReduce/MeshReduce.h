// Mesh adjacency and mesh reduction by half-edge collapse: a coarser index
// list for an unchanged vertex buffer, collapsing always the cheapest edge by
// a quadric error with a texture-coordinate term, with borders and attribute
// seams held by constraint planes, vertices sharing a position collapsing
// together and listed vertices never removed. Model expansion makes the two
// reduced levels of detail of every geoset with it, and the cloth expansion
// the coarse level of a cloth.
//
// Every call keeps its working state to itself, so calls on several threads
// may overlap.
#pragma once

#include <cstdint>
#include <vector>

struct MeshAdjacency {
    std::vector<int32_t> exactNeighbours;   // 3 per triangle: across edge k by vertex numbers, or -1
    std::vector<int32_t> weldedNeighbours;  // 3 per triangle: across edge k by welded positions, or -1
    std::vector<uint16_t> sharedGroups;     // per position used by several vertices: n, then n vertex numbers
};

// Builds the adjacency of an indexed triangle mesh whose vertices begin with
// three floats of position. True when the welded mesh has a directed edge
// twice (a doubled or non-manifold surface). Indices must be below
// vertexCount and indexCount a multiple of 3: callers check file data first.
bool MeshReduceAdjBuild(uint32_t vertexSize, uint32_t vertexCount, const void* vertices, uint32_t indexCount,
                        const uint16_t* indices, float weldDistance, MeshAdjacency* result);

struct MeshReduceInput {
    uint32_t vertexFormat = 0;  // renderer format: its stride, and texture set 0 when present
    uint32_t vertexCount = 0;
    const void* vertices = nullptr;
    uint32_t indexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t lockCount = 0;
    const uint32_t* locks = nullptr;  // vertex numbers never removed
    const MeshAdjacency* adjacency = nullptr;
    float borderWeight = 100.0f;
    float seamWeight = 100.0f;
};

// Collapses while the cheapest edge costs less than maxCost.
void MeshReduceToError(const MeshReduceInput& input, float maxCost, std::vector<uint16_t>* out);
// Performs (triangle count - targetTriangles) / 2 collapse steps, stopping
// early rather than leaving fewer than targetTriangles triangles (a collapse
// of a position with several copies can take more than two).
void MeshReduceToCount(const MeshReduceInput& input, uint32_t targetTriangles, std::vector<uint16_t>* out);
