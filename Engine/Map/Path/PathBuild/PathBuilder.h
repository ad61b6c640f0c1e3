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

}  // namespace IPath::IBuild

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

// Writes the finished map's ten sub-chunks; false when the map failed, among
// others for a trapezoid left unbounded ("Failure: Infinite trapezoid
// bounds"), though the bytes are written.
bool PathBuildWrite(PathBuilder* b, TArray<uint8_t>* out);
// Builds one map from its segments and seed points and appends its
// sub-chunks; false, with a log line, when the map cannot be built.
bool PathBuildMap(uint16_t map, unsigned segmentCount, const PathSegment segments[], unsigned seedCount,
                  const PathPointRecord seeds[], TArray<uint8_t>* out);
