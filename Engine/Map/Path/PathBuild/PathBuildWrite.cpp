// The trapezoid builder's writers: one built map as the ten sub-chunks the
// path loader reads (counts, seeds, vertices, trapezoids, root kind, X, Y and
// sink nodes, portal trapezoid list, portals), values converted to f32.
#include "Engine/Map/Path/PathBuild/PathBuilder.h"

#include "Base/Rtl/Log.h"
#include "Engine/Map/Services/MsChunk.h"

#include <cmath>
#include <cstring>

using Trapezoid = PathBuilder::Trapezoid;
using Node = PathBuilder::Node;
using IPath::IBuild::SINK_NODE;
using IPath::IBuild::X_NODE;
using IPath::IBuild::Y_NODE;

namespace {

// Written for an absent neighbour or child, and the state of a node id that has no number yet.
constexpr uint32_t NONE = 0xFFFFFFFF;
// A node reference carries its kind in the top two bits and the index within that kind below them:
// the third Y node is 0x40000002, the first sink 0x80000000. X nodes count from 0.
constexpr uint32_t FIRST_Y_NODE_INDEX = 0x40000000;
constexpr uint32_t FIRST_SINK_NODE_INDEX = 0x80000000;

enum : unsigned {
    TAG_COUNTS = 0,
    TAG_VERTICES = 1,
    TAG_TRAPEZOIDS = 2,
    TAG_ROOT = 3,
    TAG_X_NODES = 4,
    TAG_Y_NODES = 5,
    TAG_SINKS = 6,
    TAG_PORTALS = 9,
    TAG_PORTAL_LIST = 10,
    TAG_SEEDS = 11,
};

// Where each count goes in the counts record.
enum : unsigned { C_SEEDS, C_VERTICES, C_TRAPEZOIDS, C_X, C_Y, C_SINKS, C_PORTALS, C_PORTAL_LIST, C_COUNT };

// Appends values low byte first, whatever the host's order. The counts record is kept as an
// offset, not a pointer, so it stays valid when appending moves the array's storage.
struct Writer {
    TArray<uint8_t>* out;
    unsigned countsAt;

    void U8(uint8_t v) { out->Add(v); }
    void U16(uint16_t v) {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        out->Add(b, 2);
    }
    void U32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out->Add(b, 4);
    }
    void F32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    // Overwrites a slot of the zeroed counts record in place, so countsAt must be set first. C_X
    // is 3, so its count lands 12 bytes into the record.
    void Count(unsigned which, uint32_t v) {
        uint8_t* p = out->Ptr() + countsAt + 4 * which;
        for (unsigned i = 0; i < 4; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
    unsigned Begin(unsigned tag) {
        unsigned at = 0;
        MsChunkWriteBegin(MAP_STAGE_BLOAT, tag, 0, &at, out);
        return at;
    }
    void End(unsigned at) { MsChunkWriteEnd(MAP_STAGE_BLOAT, at, out); }
};

uint32_t Ref(const Node* n, const std::vector<uint32_t>& number) {
    return n ? number[n->id] : NONE;
}

}  // namespace

// Expects the portal runs to be settled already. Past the root check a failure does not stop the
// writing: the remaining sub-chunks are still appended and the result is false, so the caller must
// not use what was added to `out`.
bool PathBuildWrite(PathBuilder* b, TArray<uint8_t>* out) {
    if (!b->root)
        return PathBuildFail(b, "no graph left to write");
    Writer w{out, 0};

    const unsigned counts = w.Begin(TAG_COUNTS);
    // Taken after the sub-chunk is begun, so it points at the payload. It is rarely zero-based:
    // `out` may already hold earlier maps.
    w.countsAt = out->Count();
    for (unsigned i = 0; i < C_COUNT; ++i)
        w.U32(0);
    w.End(counts);

    // The seeds' byte count is written as 16 bytes a seed; readers go by the
    // counts record.
    MsChunkWriteBegin(MAP_STAGE_BLOAT, TAG_SEEDS, uint32_t(16 * b->seeds.size()), nullptr, out);
    for (const PathPointRecord& s : b->seeds) {
        w.F32(float(s.x));
        w.F32(float(s.y));
    }
    w.Count(C_SEEDS, uint32_t(b->seeds.size()));

    unsigned at = w.Begin(TAG_VERTICES);
    for (const IPath::IBuild::Vertex& v : b->vertices) {
        w.F32(float(v.x));
        w.F32(float(v.y));
    }
    w.End(at);
    w.Count(C_VERTICES, uint32_t(b->vertices.size()));

    // Numbered in a pass of their own because a trapezoid's neighbours may come later in the list.
    // The sinks and the portal list refer to the same numbers.
    uint32_t index = 0;
    for (Trapezoid* t = b->first; t; t = t->next)
        t->index = index++;
    bool unbounded = false;
    at = w.Begin(TAG_TRAPEZOIDS);
    for (const Trapezoid* t = b->first; t; t = t->next) {
        for (const Trapezoid* n : {t->above[0], t->above[1], t->below[0], t->below[1]})
            w.U32(n ? n->index : NONE);
        w.U16(t->portalLeft);
        w.U16(t->portalRight);
        float top = float(t->top.y), bottom = float(t->bottom.y);
        float xtl = float(t->xTopLeft), xtr = float(t->xTopRight);
        float xbl = float(t->xBottomLeft), xbr = float(t->xBottomRight);
        // Crossed bounds are flattened to zero width or height: left 10 and right 9.5 become 10
        // and 10. A NaN fails these comparisons and passes on to the finite check.
        if (xtr < xtl)
            xtr = xtl;
        if (xbr < xbl)
            xbr = xbl;
        if (top < bottom)
            top = bottom;
        if (!std::isfinite(top) || !std::isfinite(bottom) || !std::isfinite(xtl) || !std::isfinite(xtr) ||
            !std::isfinite(xbl) || !std::isfinite(xbr))
            unbounded = true;
        for (float f : {top, bottom, xtl, xtr, xbl, xbr})
            w.F32(f);
    }
    w.End(at);
    w.Count(C_TRAPEZOIDS, index);
    if (unbounded) {
        LogWrite(2, "Failure: Infinite trapezoid bounds");
        b->failed = true;
    }

    at = w.Begin(TAG_ROOT);
    // The kind is enough to find the root: it is numbered first, so it has index 0 among the nodes
    // of its kind.
    w.U8(b->root->type);
    w.End(at);

    // Numbering: depth first from the root, each node once.
    std::vector<Node*> stack{b->root}, nodes[3];
    std::vector<uint32_t> number(b->nodeId + 1, NONE);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // A node can be pushed by several parents before its first visit, so the mark is tested
        // when it is popped.
        if (n->flags & 8)
            continue;
        n->flags |= 8;
        const uint32_t base = n->type == X_NODE ? 0 : n->type == Y_NODE ? FIRST_Y_NODE_INDEX : FIRST_SINK_NODE_INDEX;
        number[n->id] = base + uint32_t(nodes[n->type].size());
        nodes[n->type].push_back(n);
        if (n->type != SINK_NODE) {
            // The child pushed last is popped first, so the whole unvisited part under child[1] is
            // numbered before child[0].
            for (Node* c : {n->child[0], n->child[1]})
                if (c)
                    stack.push_back(c);
        }
    }

    // Nodes go out in the order they were numbered, so a record's position equals the index in its
    // reference.
    at = w.Begin(TAG_X_NODES);
    for (const Node* n : nodes[X_NODE]) {
        // Both ends must be in the vertex table. A missing one fails the map but is still written
        // as 0, which keeps every record four words long.
        const int64_t a = PathBuildFindVertex(b, n->segment.x0, n->segment.y0);
        const int64_t e = PathBuildFindVertex(b, n->segment.x1, n->segment.y1);
        if (a < 0 || e < 0) {
            PathBuildFail(b, a < 0 ? "start" : "end");
        }
        w.U32(a < 0 ? 0 : uint32_t(a));
        w.U32(e < 0 ? 0 : uint32_t(e));
        w.U32(Ref(n->child[0], number));
        w.U32(Ref(n->child[1], number));
    }
    w.End(at);
    at = w.Begin(TAG_Y_NODES);
    for (const Node* n : nodes[Y_NODE]) {
        const int64_t v = PathBuildFindVertex(b, n->vertex.x, n->vertex.y);
        if (v < 0)
            PathBuildFail(b, "vertex");
        w.U32(v < 0 ? 0 : uint32_t(v));
        w.U32(Ref(n->child[0], number));
        w.U32(Ref(n->child[1], number));
    }
    w.End(at);
    at = w.Begin(TAG_SINKS);
    for (const Node* n : nodes[SINK_NODE])
        w.U32(n->trapezoid->index);
    w.End(at);
    // The mark is taken off the nodes visited here and their other flags stay, so a later walk can
    // use it again.
    for (unsigned k = 0; k < 3; ++k)
        for (Node* n : nodes[k])
            n->flags &= uint8_t(~8);
    w.Count(C_X, uint32_t(nodes[X_NODE].size()));
    w.Count(C_Y, uint32_t(nodes[Y_NODE].size()));
    w.Count(C_SINKS, uint32_t(nodes[SINK_NODE].size()));

    // One flat list for all portals; each portal record below selects its stretch by start and
    // count.
    at = w.Begin(TAG_PORTAL_LIST);
    for (const Trapezoid* t : b->portalTrapezoids)
        w.U32(t->index);
    w.End(at);
    w.Count(C_PORTAL_LIST, uint32_t(b->portalTrapezoids.size()));
    at = w.Begin(TAG_PORTALS);
    for (const IPath::IBuild::PortalEntry& e : b->portals) {
        const IPath::IBuild::PortalEntry::Side& left = e.side[IPath::IBuild::SIDE_LEFT];
        const IPath::IBuild::PortalEntry::Side& right = e.side[IPath::IBuild::SIDE_RIGHT];
        // A record has room for a single run. Inner portals open on both sides were split into two
        // entries before this, so at most one side should have a count.
        if (left.count && right.count)
            PathBuildFail(b, "!curr->trapezoidList[SIDE_LEFT].count || !curr->trapezoidList[SIDE_RIGHT].count");
        const IPath::IBuild::PortalEntry::Side& run = left.count ? left : right;
        // 1023 trapezoids is the longest run accepted.
        if (run.count >= 1024)
            PathBuildFail(b, "def->trapezoidCount < 1024");
        // The record holds the run's start in 16 bits: never cut it short.
        if (run.count && run.first > 0xFFFF)
            PathBuildFail(b, "first portal trapezoid < 65536");
        // A portal without trapezoids, such as a layer's portal that misses its partner's extent,
        // is still written, with count and start 0. Dropping it would shift the indices that
        // trapezoids hold in portalLeft and portalRight.
        w.U16(uint16_t(run.count));
        w.U16(uint16_t(run.count ? run.first : 0));
        w.U16(e.targetMap);
        w.U16(e.pairId);
        w.U8(e.sides);
    }
    w.End(at);
    w.Count(C_PORTALS, uint32_t(b->portals.size()));
    return !b->failed;
}

// Maps of one chunk must be built in order, ground first, with the same table: each adds its
// portal extents there and later layers are cut to them. The bytes are appended to `out`, and
// nothing is added when a step before the writing fails.
bool PathBuildMap(uint16_t map, unsigned segmentCount, const PathSegment segments[], unsigned portalCount,
                  const PathPortalDesc portals[], unsigned seedCount, const PathPointRecord seeds[],
                  PathPortalTable* table, TArray<uint8_t>* out) {
    PathBuilder b(map);
    b.portalTable = table;
    if (!PathBuildInsertAll(&b, segmentCount, segments))
        return false;
    b.seeds.assign(seeds, seeds + seedCount);
    if (!PathBuildFinish(&b) || !PathBuildPortals(&b, portalCount, portals))
        return false;
    return PathBuildWrite(&b, out);
}

// For a map on its own: the table is empty and dropped afterwards. With no portal descriptors, a
// trapezoid side that still carries a portal index fails the build.
bool PathBuildMap(uint16_t map, unsigned segmentCount, const PathSegment segments[], unsigned seedCount,
                  const PathPointRecord seeds[], TArray<uint8_t>* out) {
    PathPortalTable table;
    return PathBuildMap(map, segmentCount, segments, 0, nullptr, seedCount, seeds, &table, out);
}
