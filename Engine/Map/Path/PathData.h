// The path module's data model: the trapezoid maps of one loaded map (the
// ground and every walkable prop layer), their point-location graphs, the
// portals that join them, the circular obstacles and the search scratch.
// The loader fills it once; the queries read it and use only the scratch.
#pragma once

#include "Base/Rtl/Math.h"
#include "Base/Rtl/TPool.h"
#include "Base/Rtl/TPriQ.h"
#include "Base/Services/IdCache.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Agent/Agent.h"

#include <bit>
#include <limits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

constexpr uint32_t PATH_CHUNK_MAGIC = 0xEEFE704C;
constexpr uint32_t PATH_SEQUENCE_FAST_SAVE = 0xFFFFFFFF;
constexpr uint32_t PATH_NONE = 0xFFFFFFFF;
constexpr uint16_t PATH_NO_PORTAL = 0xFFFF;
constexpr uint8_t PATH_PORTAL_CLOSED = 4;  // the search does not cross from this side
constexpr float PATH_BUFFER = 50.0f;       // tolerance band of the point location
constexpr unsigned PATH_LOCATE_POP_LIMIT = 49999;

struct PathTrapezoid {
    uint32_t id;  // global over all maps; indexes the node table
    PathTrapezoid* highLeft;
    PathTrapezoid* highRight;
    PathTrapezoid* lowLeft;
    PathTrapezoid* lowRight;
    uint16_t portalLeft;
    uint16_t portalRight;
    float xHighLeft, xHighRight, yHigh;
    float xLowLeft, xLowRight, yLow;
};

enum PathNodeKind : uint32_t { X_NODE = 0, Y_NODE = 1, SINK_NODE = 2 };

struct PathLocNode {
    uint32_t kind;
    uint32_t id;  // 1-based, unique over all maps
};
// Splits by the side of a directed segment.
struct PathXNode : PathLocNode {
    float x, y, dx, dy;
    const PathLocNode* right;
    const PathLocNode* left;
};
// Splits by a vertex's horizontal line.
struct PathYNode : PathLocNode {
    float x, y;
    const PathLocNode* above;
    const PathLocNode* below;
};
struct PathSinkNode : PathLocNode {
    PathTrapezoid* trapezoid;
};

struct PathPortal {
    uint16_t ownMap;
    uint16_t targetMap;
    uint8_t flags;
    PathPortal* pair;  // null while the partner is missing: a wall
    uint32_t trapezoidCount;
    PathTrapezoid* const* trapezoids;  // the run of this map's trapezoids lining the portal
};

struct PathSeed {
    float x, y;
};

struct PathMap {
    uint32_t propIndex = PATH_NONE;
    uint32_t propLayer = PATH_NONE;
    // One allocation for every array below, in this order.
    std::unique_ptr<std::max_align_t[]> block;
    uint32_t seedCount = 0;
    PathSeed* seeds = nullptr;
    uint32_t trapezoidCount = 0;
    PathTrapezoid* trapezoids = nullptr;
    uint32_t xNodeCount = 0;
    PathXNode* xNodes = nullptr;
    uint32_t yNodeCount = 0;
    PathYNode* yNodes = nullptr;
    uint32_t sinkNodeCount = 0;
    PathSinkNode* sinkNodes = nullptr;
    uint32_t portalTrapezoidCount = 0;
    PathTrapezoid** portalTrapezoids = nullptr;
    uint32_t portalCount = 0;
    PathPortal* portals = nullptr;
    const PathLocNode* root = nullptr;
};

struct PathObstacle {
    float x, y, radius;
};
struct PathObstacleCell {
    uint32_t count = 0;
    const PathObstacle* first = nullptr;
};
constexpr float PATH_OBSTACLE_CELL = 1024.0f;
constexpr float PATH_OBSTACLE_MARGIN = 100.0f;

// Circles grouped by the 1024-unit cells they touch (with a margin); an
// obstacle touching several cells is stored once per cell.
struct PathObstacleSet {
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::vector<PathObstacleCell> cells;  // row by row, row 0 at the top (largest y)
    std::vector<PathObstacle> obstacles;
};

// Shared, reference-counted: this client keeps one reference per state.
struct PathStaticData {
    PathStaticData() = default;
    PathStaticData(const PathStaticData&) = delete;
    PathStaticData& operator=(const PathStaticData&) = delete;
    virtual ~PathStaticData();

    uint32_t refCount = 0;
    uint32_t guid[4] = {};
    std::vector<PathMap> map;
    PathObstacleSet obstacles;
    std::unordered_map<uint32_t, uint32_t> propIndex;  // (prop << 16) | layer -> map
    std::vector<PathSeed> startPoints;
    uint32_t trapezoidTotal = 0;
    uint32_t syncFlag = 0;
};

namespace IPath {

// The search orders by f = g + h, smallest first; the link carries f's bits.
struct PathNodeOrder {
    static bool Before(const TPriQLink& a, const TPriQLink& b) {
        return std::bit_cast<float>(a.GetPriority()) < std::bit_cast<float>(b.GetPriority());
    }
};

struct PathNode : TPriQLink {
    uint32_t closed = 0;
    float g = 0;
    float f = 0;
    AgentPoint position;  // entry point; surface = the trapezoid
    PathNode* parent = nullptr;  // toward the start; toward the end once read out

    const PathTrapezoid* Trapezoid() const { return static_cast<const PathTrapezoid*>(position.surface); }
    void SetF(float value) {
        f = value;
        PriQLinkSetPriority(std::bit_cast<uint32_t>(value));
    }
};

}  // namespace IPath

// A portal crossed by the funnel since its apex was last set.
struct PathPortalCrossing {
    float qx, qy;  // the portal's high end
    float vx, vy;  // toward its low end
    uint32_t plane;
    const PathTrapezoid* trapezoid;
};

struct PathState {
    PathState();
    ~PathState();
    PathState(const PathState&) = delete;
    PathState& operator=(const PathState&) = delete;

    PathStaticData* staticData = nullptr;
    std::vector<uint32_t> mapFlags;  // bit 0: blocked
    std::vector<IPath::PathNode*> nodeTable;
    IdCache nodeCache;
    TPriQ<IPath::PathNode, TPriQLink, IPath::PathNodeOrder> openQueue;
    TPool<IPath::PathNode> nodePool{"IPath::PathNode"};
    std::vector<IPath::PathNode*> nodeList;
    uint32_t perturbCounter = 0;
    std::vector<PathPortalCrossing> portalLog;
    std::vector<const PathLocNode*> nodeStack;
    HGrModel debugModel = nullptr;  // the wall overlay while it is shown
    // The map's rectangle: a walk ends only within 1024 units of it.
    MathRect mapRect{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
};

constexpr uint32_t PATH_MAP_BLOCKED = 1;

inline bool PathMapIsBlocked(const PathState& path, uint32_t map) {
    return map < path.mapFlags.size() && (path.mapFlags[map] & PATH_MAP_BLOCKED);
}
// The portal of a trapezoid side in map `plane`, null when there is none.
inline const PathPortal* PathPortalAt(const PathState& path, uint32_t plane, uint16_t index) {
    if (index == PATH_NO_PORTAL || plane >= path.staticData->map.size())
        return nullptr;
    const PathMap& m = path.staticData->map[plane];
    return index < m.portalCount ? &m.portals[index] : nullptr;
}
