// The wall overlay: every wall of the ground's trapezoid map as a vertical
// band 100 units above and below the ground, in one solid colour, so a
// developer sees where the path data stops walkers.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrMatrix.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"

#include <algorithm>

namespace {

constexpr float WALL_HALF_HEIGHT = 100;
// Indices are 16-bit. A wall adds four vertices and six indices, so a set closes at 10001 walls
// with 60006 indices and 40004 vertices, still below 65536.
constexpr size_t GEOSET_INDEX_LIMIT = 60000;
constexpr uint32_t MATERIAL_TWO_SIDED = 0x80;

// The parts of a horizontal edge [xl, xr] that the neighbours' facing edges
// leave uncovered.
void EdgeWalls(float xl, float xr, float y, const PathTrapezoid* n1, const PathTrapezoid* n2, bool high,
               std::vector<PathDebugWall>* out) {
    // Empty and reversed spans are dropped here, which lets the calls below pass clamped ends
    // without testing them.
    auto add = [&](float a, float b) {
        if (b > a)
            out->push_back(PathDebugWall{a, y, b, y});
    };
    if (!n1) {
        add(xl, xr);
        return;
    }
    // The neighbour above touches with its low edge, the one below with its high edge.
    const float l1 = high ? n1->xLowLeft : n1->xHighLeft, r1 = high ? n1->xLowRight : n1->xHighRight;
    add(xl, std::min(l1, xr));
    float right = r1;
    if (n2) {
        const float l2 = high ? n2->xLowLeft : n2->xHighLeft;
        add(std::max(r1, xl), std::min(l2, xr));
        right = high ? n2->xLowRight : n2->xHighRight;
    }
    // The clamps to xl and xr handle neighbours wider than the edge. For an edge 0 to 500 with
    // neighbours at 100 to 200 and 300 to 450, the walls are 0 to 100, 200 to 300 and 450 to 500.
    add(std::max(right, xl), xr);
}

}  // namespace

std::vector<PathDebugWall> PathDebugWalls(const PathState* path) {
    std::vector<PathDebugWall> walls;
    if (path->staticData->map.empty())
        return walls;
    const PathMap& m = path->staticData->map[0];
    for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
        const PathTrapezoid& t = m.trapezoids[i];
        // A trapezoid of no height has no side to draw.
        if (t.portalLeft == PATH_NO_PORTAL && t.yHigh > t.yLow)
            walls.push_back(PathDebugWall{t.xLowLeft, t.yLow, t.xHighLeft, t.yHigh});
        if (t.portalRight == PATH_NO_PORTAL && t.yHigh > t.yLow)
            walls.push_back(PathDebugWall{t.xHighRight, t.yHigh, t.xLowRight, t.yLow});
        EdgeWalls(t.xHighLeft, t.xHighRight, t.yHigh, t.highLeft, t.highRight, true, &walls);
        EdgeWalls(t.xLowLeft, t.xLowRight, t.yLow, t.lowLeft, t.lowRight, false, &walls);
    }
    return walls;
}

// When the overlay is shown, the call just closes it and ignores the colour and altitude.
// Otherwise it builds the model anew; without an altitude function the ground counts as 0.
void PathDebugToggle(PathState* path, uint32_t argb, const PathDebugAltitude& altitude) {
    if (path->debugModel) {
        GrModelClose(path->debugModel);
        path->debugModel = nullptr;
        return;
    }
    const std::vector<PathDebugWall> walls = PathDebugWalls(path);
    if (walls.empty())
        return;
    std::vector<HGrGeoset> geosets;
    std::vector<MathVec3> vertices;
    std::vector<uint16_t> indices;
    // Turns the collected walls into one geometry set and starts the next empty. The last call may
    // find nothing left, when the final wall has just filled a set.
    auto close = [&] {
        if (indices.empty())
            return;
        if (HGrGeoset g = GrGeosetCreate(uint32_t(vertices.size()), GR_FVF_POSITION, vertices.data(),
                                         uint32_t(indices.size()), indices.data(), 0))
            geosets.push_back(g);
        vertices.clear();
        indices.clear();
    };
    for (const PathDebugWall& w : walls) {
        const float a0 = altitude ? altitude(w.x0, w.y0) : 0, a1 = altitude ? altitude(w.x1, w.y1) : 0;
        // Read after any close, so the numbering restarts at 0 in each set.
        const uint16_t base = uint16_t(vertices.size());
        vertices.push_back({w.x0, w.y0, a0 - WALL_HALF_HEIGHT});
        vertices.push_back({w.x1, w.y1, a1 - WALL_HALF_HEIGHT});
        vertices.push_back({w.x1, w.y1, a1 + WALL_HALF_HEIGHT});
        vertices.push_back({w.x0, w.y0, a0 + WALL_HALF_HEIGHT});
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(base + k));
        // Tested after a whole wall is added, so no wall is split between two sets.
        if (indices.size() > GEOSET_INDEX_LIMIT)
            close();
    }
    close();
    if (geosets.empty())
        return;
    const HGrMaterial material = GrBuildSolidColorMaterial(&argb, MATERIAL_TWO_SIDED, 0);
    std::vector<const HandleRec*> geometry;
    std::vector<HGrMaterial> materials(geosets.size(), material);
    for (HGrGeoset g : geosets)
        geometry.push_back(HandleRecOf(g));
    path->debugModel = GrModelCreate(uint32_t(geosets.size()), geometry.data(), materials.data(), nullptr, nullptr);
    if (path->debugModel) {
        GrMatrix identity;
        GrMatrixIdentity(&identity);
        GrModelSetPartTransforms(path->debugModel, 0, 1, &identity);
    }
    // The local handles are given up whether or not the model was made; the path keeps just the
    // model handle.
    for (HGrGeoset g : geosets)
        GrGeosetClose(g);
    if (material)
        GrMaterialClose(material);
}

// The path still owns the handle it appends, and the next toggle closes it, so a list filled
// earlier must not be used after that.
void PathDebugAddModel(const PathState* path, std::vector<HGrModel>* models) {
    if (path->debugModel)
        models->push_back(path->debugModel);
}
