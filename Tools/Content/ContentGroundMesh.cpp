// Triangulates a built ground map into the bridge's mesh format.
#include "Tools/Content/ContentGroundMesh.h"

#include "Engine/Map/Path/PathData.h"

#include <cmath>
#include <map>
#include <utility>

bool ContentGroundMeshFromPath(PathState* path, int32_t altitude, PeMeshData* mesh, std::string* error) {
    *mesh = PeMeshData{};
    if (!path || path->staticData->map.empty()) {
        *error = "the path data has no ground map";
        return false;
    }
    const PathMap& ground = path->staticData->map[0];
    std::map<std::pair<int32_t, int32_t>, uint32_t> index;
    // Looks a corner up by its rounded position and adds it when new, so neighbouring trapezoids
    // share vertices. The index is taken from the vertex count before the push, which makes it the
    // place the new vertex gets.
    auto vertex = [&](float x, float y) {
        const std::pair<int32_t, int32_t> at{int32_t(std::lround(x)), int32_t(std::lround(y))};
        const auto [it, added] = index.emplace(at, uint32_t(mesh->vertices.size()));
        if (added)
            mesh->vertices.push_back({at.first, at.second, -altitude});
        return it->second;
    };
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        const PeMeshVertex &p = mesh->vertices[a], &q = mesh->vertices[b], &r = mesh->vertices[c];
        // Twice the signed area, with 64-bit products so that large coordinates do not overflow
        // the multiplication. When both upper corners round to one point, the trapezoid's second
        // triangle has area 0 and is dropped.
        const int64_t area = int64_t(q.x - p.x) * (r.y - p.y) - int64_t(q.y - p.y) * (r.x - p.x);
        if (area != 0)
            mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    for (uint32_t i = 0; i < ground.trapezoidCount; ++i) {
        const PathTrapezoid& t = ground.trapezoids[i];
        const uint32_t lowLeft = vertex(t.xLowLeft, t.yLow), lowRight = vertex(t.xLowRight, t.yLow);
        const uint32_t highRight = vertex(t.xHighRight, t.yHigh), highLeft = vertex(t.xHighLeft, t.yHigh);
        // Both triangles share the diagonal from low left to high right and turn the same way.
        triangle(lowLeft, lowRight, highRight);
        triangle(lowLeft, highRight, highLeft);
    }
    // Counted after sharing, so the limit applies to distinct corners.
    if (mesh->vertices.size() > PE_MESH_MAX_VERTICES) {
        *error = "the ground mesh needs more than " + std::to_string(PE_MESH_MAX_VERTICES) + " vertices";
        return false;
    }
    return true;
}
