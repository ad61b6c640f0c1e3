// The bridge's navigation mesh: Recast builds a tiled Detour mesh from our
// ground mesh for an agent of radius 10 (the bridge's hexagon), and Detour
// answers the bridge's position, altitude, path and trace queries. Only
// triangles reach Recast: Detour's own tile reader never sees chunk bytes.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Agent/Agent.h"
#include "Engine/Map/PathEngine/PeMesh.h"

#include <memory>
#include <string>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

struct PeBuildOptions {
    float radius = 10;      // the walls are kept this far from the walker's centre
    int maxNodes = 2048;    // search nodes of a path query
    float cellSize = 5;     // world units per voxel column
    int tileCells = 64;     // voxel columns along a tile's side
};

class PeDetourMesh {
public:
    ~PeDetourMesh();
    PeDetourMesh(const PeDetourMesh&) = delete;
    PeDetourMesh& operator=(const PeDetourMesh&) = delete;

    // Null with the reason when the mesh cannot be built.
    static std::unique_ptr<PeDetourMesh> Build(const PeMeshData& mesh, const MathRect& mapRect, std::string* error,
                                               const PeBuildOptions& options = PeBuildOptions());

    bool Altitude(float x, float y, float* altitude) const;
    unsigned FindPath(const AgentPoint& from, const AgentPoint& to, unsigned maxPoints, AgentPoint out[]) const;
    unsigned TraceLine(const AgentPoint& from, float vx, float vy, bool stop, unsigned maxPoints,
                       AgentPoint out[]) const;
    unsigned TileCount() const;

private:
    PeDetourMesh();
    // The polygon under the rounded point and the point on it; false off
    // the mesh.
    bool Position(double x, double y, uint64_t* ref, float pos[3]) const;

    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    std::unique_ptr<dtQueryFilter> m_filter;
    int m_maxNodes = 0;
};
