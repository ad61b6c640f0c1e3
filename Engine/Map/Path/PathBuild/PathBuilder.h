// The trapezoid map builder of one map: the records the insertion of
// segments works on (trapezoids, point-location nodes, vertices) and the
// insertion itself. The finishing steps and the writers work on the same
// builder. Every coordinate is f64 until it is written.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/TPool.h"
#include "Engine/Map/Path/PathBsp/PathBsp.h"
#include "Engine/Map/Path/PathBuild/PathSegment.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

constexpr double PATH_BUILD_TOLERANCE = 0.01;
constexpr uint32_t PATH_BUILD_VERTEX_SEED = 844963502;

namespace IPath::IBuild {

enum : uint8_t { X_NODE = 0, Y_NODE = 1, SINK_NODE = 2 };

struct QueryNodeContainer;

struct Point {
    double x, y;
};

struct Trapezoid {
    uint32_t serial;
    uint32_t index;
    Trapezoid* above[2];  // across the top edge, left one first
    Trapezoid* below[2];
    uint16_t portalLeft, portalRight;
    const PathSegment* left;   // null: unbounded to the left
    const PathSegment* right;  // null: unbounded to the right
    double xTopLeft, xTopRight;
    Point top;
    double xBottomLeft, xBottomRight;
    Point bottom;
    QueryNodeContainer* sink;
    Trapezoid* prev;  // the builder's trapezoid list, in order of creation
    Trapezoid* next;
};

struct QueryNodeContainer {
    uint8_t type;
    uint8_t flags;
    uint32_t id;
    Trapezoid* trapezoid;     // sink
    Point vertex;             // Y node
    PathSegment segment;      // X node
    // Y node: above, below. X node: c <= 0, c > 0, with
    // c = dx (P.y - y0) - dy (P.x - x0).
    QueryNodeContainer* child[2];
};

struct ChainEntry {
    Trapezoid* orig;
    Trapezoid* left;
    Trapezoid* right;
};

struct Vertex {
    double x, y;  // snapped to the tolerance grid
    uint32_t index;
    uint32_t hash;
};

enum : unsigned { SIDE_LEFT = 0, SIDE_RIGHT = 1 };

// One portal of the map being built. SIDE_LEFT gathers the trapezoids left
// of the portal (their right side lies on it), SIDE_RIGHT those right of it.
// Once a side's run is made, its trapezoids sit in the map's portal
// trapezoid list from `first` on.
struct PortalEntry {
    uint16_t targetMap;
    uint16_t pairId;
    uint8_t sides;
    struct Side {
        std::vector<Trapezoid*> list;  // in the order the trapezoids were gathered
        uint32_t count;
        uint32_t first;
    } side[2];
};

// Where a built portal lies: the top and bottom ends of its run's edge.
struct PortalExtent {
    Point top, bottom;
};

}  // namespace IPath::IBuild

// The portals every map of one chunk has built so far, by
// (map index << 16) | pair id; the first entry of a key is the one found.
// Maps are built in increasing index, so a prop layer finds the ground's
// portals and those of lower layers.
struct PathPortalTable {
    std::unordered_map<uint32_t, IPath::IBuild::PortalExtent> extents;
};

struct PathBuilder {
    explicit PathBuilder(uint16_t mapIndex) : map(mapIndex) {}
    ~PathBuilder();
    PathBuilder(const PathBuilder&) = delete;
    PathBuilder& operator=(const PathBuilder&) = delete;

    using Trapezoid = IPath::IBuild::Trapezoid;
    using Node = IPath::IBuild::QueryNodeContainer;

    bool failed = false;
    uint16_t map;
    std::vector<PathPointRecord> seeds;
    uint32_t trapezoidCount = 0;  // alive
    uint32_t nodeCount = 0;       // alive
    uint32_t nodeId = 0;
    uint32_t serial = 0;
    Node* root = nullptr;
    PathBsp* bsp = nullptr;
    std::vector<IPath::IBuild::ChainEntry> chain;
    // Inserted pieces; trapezoids and nodes point into it, and a deque never
    // moves what it holds.
    std::deque<PathSegment> subsegments;
    Trapezoid* first = nullptr;
    Trapezoid* last = nullptr;
    TPool<Trapezoid> trapezoidPool{"IPath::IBuild::Trapezoid"};
    TPool<Node> nodePool{"IPath::IBuild::QueryNodeContainer"};
    // Vertices by snapped key, and in order of first insertion.
    struct VertexKey {
        double x, y;  // snapped, -0 taken as +0
        bool operator==(const VertexKey&) const = default;
    };
    struct VertexKeyHash {
        size_t operator()(const VertexKey& k) const;
    };
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> vertexIndex;
    std::vector<IPath::IBuild::Vertex> vertices;
    std::vector<PathBspParam> params;
    std::vector<IPath::IBuild::PortalEntry> portals;
    std::vector<Trapezoid*> portalTrapezoids;
    PathPortalTable* portalTable = nullptr;
};

// Inserts the segments in order into a map that starts as one unbounded
// trapezoid. False (with a log line) when the input breaks the builder's
// invariants; the builder is then marked failed.
bool PathBuildInsertAll(PathBuilder* b, unsigned count, const PathSegment segments[]);
bool PathBuildInsertSegment(PathBuilder* b, const PathSegment& segment);
PathBuilder::Trapezoid* PathBuildLocate(const PathBuilder* b, double x, double y);

// The vertex with the point's snapped key, added when new.
uint32_t PathBuildAddVertex(PathBuilder* b, double x, double y);
// -1 when the point's snapped key names no vertex.
int64_t PathBuildFindVertex(const PathBuilder* b, double x, double y);

// Splits the trapezoid at the point's height; answers the upper part.
PathBuilder::Trapezoid* PathBuildSplitAtPoint(PathBuilder* b, IPath::IBuild::Point p, PathBuilder::Trapezoid* t);
double PathBuildXAtY(const PathSegment& s, double y);
void PathBuildFreeTrapezoid(PathBuilder* b, PathBuilder::Trapezoid* t);
void PathBuildFreeNode(PathBuilder* b, PathBuilder::Node* n);
// Marks the builder failed and logs the broken rule; answers false.
bool PathBuildFail(PathBuilder* b, const char what[]);

// Finishing: flat trapezoids out of the graph (true when any went), the
// flood from the seed points (sink flag 1), the marking of wholly unreached
// subgraphs (flag 2; true when the node is one) and their removal.
bool PathBuildRemoveFlat(PathBuilder* b);
void PathBuildFloodSeeds(PathBuilder* b);
bool PathBuildMarkUnreached(PathBuilder* b, PathBuilder::Node* root);
void PathBuildRemoveUnreached(PathBuilder* b);
// All four in order; false, with a log line, when the map failed or no seed
// point reaches a trapezoid.
bool PathBuildFinish(PathBuilder* b);

// Portals: entries from the map's descriptors, prop layers' portal sides cut
// to their partners' extents, the trapezoids' portal sides and each
// portal's run. False when the map failed.
bool PathBuildPortals(PathBuilder* b, unsigned portalCount, const PathPortalDesc portals[]);
// Makes the run of one side of a portal entry from its gathered trapezoids.
void PathBuildPortalSide(PathBuilder* b, IPath::IBuild::PortalEntry* entry, unsigned side);
// Cuts the trapezoid's portal side (0 left, 1 right) to the overlap with
// the partner portal's extent; answers the trapezoid that keeps the portal.
// Trapezoids split off are appended to the trapezoid list.
PathBuilder::Trapezoid* PathBuildAlignPortal(PathBuilder* b, uint16_t portal, unsigned side, PathBuilder::Trapezoid* t);

// Writes the finished map's ten sub-chunks; false when the map failed, among
// others for a trapezoid left unbounded ("Failure: Infinite trapezoid
// bounds"), though the bytes are written.
bool PathBuildWrite(PathBuilder* b, TArray<uint8_t>* out);
// Builds one map from its segments, portal descriptors and seed points and
// appends its sub-chunks; false, with a log line, when the map cannot be
// built. The table carries the portals of the maps built before this one
// and receives this map's.
bool PathBuildMap(uint16_t map, unsigned segmentCount, const PathSegment segments[], unsigned portalCount,
                  const PathPortalDesc portals[], unsigned seedCount, const PathPointRecord seeds[],
                  PathPortalTable* table, TArray<uint8_t>* out);
// A map without portals, built on its own.
bool PathBuildMap(uint16_t map, unsigned segmentCount, const PathSegment segments[], unsigned seedCount,
                  const PathPointRecord seeds[], TArray<uint8_t>* out);
