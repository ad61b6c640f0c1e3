// Loads the full form of a map's path chunk into a PathState. The chunk
// comes from the map archive, whose stream may be damaged, so every count,
// index, float and edge order is checked before it is used; any fault ends
// the load with one log line and a null state.
#include "Engine/Map/Path/Path.h"
#include "Engine/Map/Path/PathData.h"
#include "Engine/Map/Path/PathInt.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Map/Services/MsProgress.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Leading byte of each sub-chunk. The values are not the order of reading: within a map, TAG_SEEDS
// comes directly after TAG_COUNTS, and TAG_PORTAL_LIST comes before TAG_PORTALS.
enum : uint8_t {
    TAG_COUNTS = 0,
    TAG_VERTICES = 1,
    TAG_TRAPEZOIDS = 2,
    TAG_ROOT = 3,
    TAG_X_NODES = 4,
    TAG_Y_NODES = 5,
    TAG_SINK_NODES = 6,
    TAG_START_POINTS = 7,
    TAG_MAPS = 8,
    TAG_PORTALS = 9,
    TAG_PORTAL_LIST = 10,
    TAG_SEEDS = 11,
    TAG_PROPS = 12,
    TAG_OBSTACLES = 13,
    TAG_SYNC = 14,
    TAG_END = 255,
};

// A node reference holds kind and index in one number, split by range: 2 is xNodes[2], 0x40000002
// is yNodes[2] and 0x80000002 is sinkNodes[2]. Child() undoes this.
constexpr uint32_t FIRST_X_NODE_INDEX = 0;
constexpr uint32_t FIRST_Y_NODE_INDEX = 0x40000000;
constexpr uint32_t FIRST_SINK_NODE_INDEX = 0x80000000;
// Record sizes in the data, not in memory. They must equal what the read loops consume, since the
// loops check for room once and then read blindly. A trapezoid is four 4-byte neighbours, two
// 2-byte portals and six floats: 16 + 4 + 24 = 44. A portal is four 2-byte fields and a flag byte:
// 9.
constexpr size_t TRAPEZOID_RECORD = 44;
constexpr size_t X_NODE_RECORD = 16;
constexpr size_t Y_NODE_RECORD = 12;
constexpr size_t PORTAL_RECORD = 9;
// The smallest map in the data: ten sub-chunk heads and the counts record.
constexpr size_t MIN_MAP_BYTES = 10 * 5 + 32;

// Forward cursor over the chunk. U8, U16, U32 and F32 do no bounds check, so a successful Has or
// HasRecords must cover their bytes first. Multi-byte values are little-endian.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    const char* fault = nullptr;

    size_t Left() const { return size_t(end - p); }
    // Keeps the first reason only, so a caller that fails again on the way out does not hide the
    // original cause. Returns false so that checks can end in "|| Fail(...)".
    bool Fail(const char* why) {
        if (!fault)
            fault = why;
        return false;
    }
    bool Has(size_t n) { return n <= Left() || Fail("data ends early"); }
    uint8_t U8() { return *p++; }
    uint16_t U16() {
        const uint16_t v = ByteGetLe16(p);
        p += 2;
        return v;
    }
    uint32_t U32() {
        const uint32_t v = ByteGetLe32(p);
        p += 4;
        return v;
    }
    float F32() { return std::bit_cast<float>(U32()); }
    // A sub-chunk head: the tag must match and its byte count fit the data.
    bool Chunk(uint8_t tag) {
        if (!Has(5))
            return false;
        if (U8() != tag)
            return Fail("unexpected sub-chunk");
        const uint32_t bytes = U32();
        return bytes <= Left() || Fail("sub-chunk larger than the data");
    }
    // Room for count records of size bytes each, without overflow.
    bool HasRecords(uint64_t count, size_t size) {
        // Dividing avoids the product count * size, which could wrap. With 100 bytes left and
        // 44-byte records, 100 / 44 gives 2, so a count of 3 is refused.
        return count <= Left() / size || Fail("count larger than the data");
    }
};

bool Finite(float v) {
    return std::isfinite(v);
}

// Takes the next array from a map's block and moves the cursor past it. No constructor runs and
// nothing is zeroed, so the loader must assign the fields itself. An empty array yields null.
template <class T>
T* Carve(std::byte*& at, uint32_t count) {
    // Rounds up to the alignment of T: address 0x1005 with alignment 8 becomes (0x1005 + 7) & ~7 =
    // 0x1008.
    at = reinterpret_cast<std::byte*>((reinterpret_cast<uintptr_t>(at) + alignof(T) - 1) & ~(alignof(T) - 1));
    T* first = reinterpret_cast<T*>(at);
    at += sizeof(T) * count;
    return count ? first : nullptr;
}

// Loads one map. A new loader is made per map, but the counters and portalKeys are references
// shared by all maps of the chunk, which keeps ids running on and lets portals find partners in
// maps loaded earlier.
struct MapLoader {
    Reader& r;
    PathStaticData& data;
    uint32_t plane;
    uint32_t& trapezoidCounter;
    uint32_t& nodeCounter;
    std::unordered_map<uint32_t, PathPortal*>& portalKeys;
    // Needed only while loading: X and Y nodes copy the coordinates they use, so nothing in the
    // finished map refers to this array.
    std::vector<PathSeed> vertices;

    bool Fail(const char* why) { return r.Fail(why); }

    // Resolves a child reference of an X or Y node.
    bool Child(const PathMap& m, uint32_t ref, const PathLocNode** out) {
        // Tested before the ranges, so that "no child" is not treated as an index. A null child is
        // accepted here.
        if (ref == PATH_NONE) {
            *out = nullptr;
            return true;
        }
        // Ranges are tested from the highest down, so each branch needs only its lower bound. The
        // target may not be filled in yet; only its address is taken, and Counts() has already
        // placed all the arrays.
        if (ref >= FIRST_SINK_NODE_INDEX) {
            if (ref - FIRST_SINK_NODE_INDEX >= m.sinkNodeCount)
                return Fail("sink node index out of range");
            *out = &m.sinkNodes[ref - FIRST_SINK_NODE_INDEX];
        } else if (ref >= FIRST_Y_NODE_INDEX) {
            if (ref - FIRST_Y_NODE_INDEX >= m.yNodeCount)
                return Fail("Y node index out of range");
            *out = &m.yNodes[ref - FIRST_Y_NODE_INDEX];
        } else {
            if (ref - FIRST_X_NODE_INDEX >= m.xNodeCount)
                return Fail("X node index out of range");
            *out = &m.xNodes[ref - FIRST_X_NODE_INDEX];
        }
        return true;
    }

    bool Vertex(uint32_t index, PathSeed* out) {
        if (index >= vertices.size())
            return Fail("vertex index out of range");
        *out = vertices[index];
        return true;
    }

    // PATH_NONE gives null and still succeeds. Callers that require a trapezoid, such as
    // SinkNodes() and PortalList(), must test for null themselves.
    bool Trapezoid(const PathMap& m, uint32_t index, PathTrapezoid** out) {
        if (index == PATH_NONE) {
            *out = nullptr;
            return true;
        }
        if (index >= m.trapezoidCount)
            return Fail("trapezoid index out of range");
        *out = &m.trapezoids[index];
        return true;
    }

    // Must run first for a map: it sets the counts that size all later reads and allocates the one
    // block that holds the map's arrays.
    bool Counts(PathMap& m) {
        if (!r.Chunk(TAG_COUNTS) || !r.Has(32))
            return false;
        uint32_t c[8];
        for (uint32_t& v : c)
            v = r.U32();
        // Every record must still be in the data; this bounds the allocation.
        const uint64_t bytes = uint64_t(c[0]) * 8 + uint64_t(c[1]) * 8 + uint64_t(c[2]) * TRAPEZOID_RECORD +
                               uint64_t(c[3]) * X_NODE_RECORD + uint64_t(c[4]) * Y_NODE_RECORD +
                               uint64_t(c[5]) * 4 + uint64_t(c[6]) * PORTAL_RECORD + uint64_t(c[7]) * 4;
        if (bytes > r.Left())
            return Fail("counts larger than the data");
        // Portal indices stay below the count, so with at most PATH_NO_PORTAL portals no real
        // index can equal the "no portal" mark.
        if (c[6] > PATH_NO_PORTAL)
            return Fail("too many portals");
        m.seedCount = c[0];
        m.trapezoidCount = c[2];
        m.xNodeCount = c[3];
        m.yNodeCount = c[4];
        m.sinkNodeCount = c[5];
        m.portalCount = c[6];
        m.portalTrapezoidCount = c[7];
        // Ids continue across maps, so the limit applies to the running total and not to this map
        // alone.
        if (uint64_t(trapezoidCounter) + m.trapezoidCount > 0xFFFFFFF0u)
            return Fail("too many trapezoids");
        vertices.resize(c[1]);

        // Each of the seven Carve calls may skip up to alignof(T) - 1 bytes for alignment. The
        // eight extra alignment units cover that padding. An array added to the block needs its
        // term here as well as its Carve call.
        const size_t total = sizeof(PathSeed) * m.seedCount + sizeof(PathTrapezoid) * m.trapezoidCount +
                             sizeof(PathXNode) * m.xNodeCount + sizeof(PathYNode) * m.yNodeCount +
                             sizeof(PathSinkNode) * m.sinkNodeCount +
                             sizeof(PathTrapezoid*) * m.portalTrapezoidCount + sizeof(PathPortal) * m.portalCount +
                             8 * alignof(std::max_align_t);
        m.block.reset(new std::max_align_t[total / sizeof(std::max_align_t) + 1]);
        std::byte* at = reinterpret_cast<std::byte*>(m.block.get());
        m.seeds = Carve<PathSeed>(at, m.seedCount);
        m.trapezoids = Carve<PathTrapezoid>(at, m.trapezoidCount);
        m.xNodes = Carve<PathXNode>(at, m.xNodeCount);
        m.yNodes = Carve<PathYNode>(at, m.yNodeCount);
        m.sinkNodes = Carve<PathSinkNode>(at, m.sinkNodeCount);
        m.portalTrapezoids = Carve<PathTrapezoid*>(at, m.portalTrapezoidCount);
        m.portals = Carve<PathPortal>(at, m.portalCount);
        return true;
    }

    // Shared by seeds and vertices, which have the same record of two floats. The output array
    // must already hold count elements.
    bool Points(uint8_t tag, uint32_t count, PathSeed* out) {
        if (!r.Chunk(tag) || !r.HasRecords(count, 8))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            out[i].x = r.F32();
            out[i].y = r.F32();
            if (!Finite(out[i].x) || !Finite(out[i].y))
                return Fail("point not finite");
        }
        return true;
    }

    bool Trapezoids(PathMap& m) {
        if (!r.Chunk(TAG_TRAPEZOIDS) || !r.HasRecords(m.trapezoidCount, TRAPEZOID_RECORD))
            return false;
        for (uint32_t i = 0; i < m.trapezoidCount; ++i) {
            PathTrapezoid& t = m.trapezoids[i];
            // Ids start at 0 in the first map and run on: if map 0 has 10 trapezoids, map 1 starts
            // at id 10. The final counter becomes data.trapezoidTotal.
            t.id = trapezoidCounter++;
            // Neighbours may point forward to trapezoids not read yet, since only the address is
            // formed. The short-circuit keeps the reads in record order.
            if (!Trapezoid(m, r.U32(), &t.highLeft) || !Trapezoid(m, r.U32(), &t.highRight) ||
                !Trapezoid(m, r.U32(), &t.lowLeft) || !Trapezoid(m, r.U32(), &t.lowRight))
                return false;
            t.portalLeft = r.U16();
            t.portalRight = r.U16();
            // PATH_NO_PORTAL is allowed through as "none"; other values must index this map's
            // portals, whose records are read later but whose count is already known.
            if ((t.portalLeft != PATH_NO_PORTAL && t.portalLeft >= m.portalCount) ||
                (t.portalRight != PATH_NO_PORTAL && t.portalRight >= m.portalCount))
                return Fail("portal index out of range");
            t.yHigh = r.F32();
            t.yLow = r.F32();
            t.xHighLeft = r.F32();
            t.xHighRight = r.F32();
            t.xLowLeft = r.F32();
            t.xLowRight = r.F32();
            if (!Finite(t.yHigh) || !Finite(t.yLow) || !Finite(t.xHighLeft) || !Finite(t.xHighRight) ||
                !Finite(t.xLowLeft) || !Finite(t.xLowRight))
                return Fail("trapezoid not finite");
            // Equal values pass, so an edge may shrink to a point, as in a triangle, and a
            // trapezoid may have no height.
            if (!(t.yLow <= t.yHigh) || !(t.xHighLeft <= t.xHighRight) || !(t.xLowLeft <= t.xLowRight))
                return Fail("trapezoid edges out of order");
            // A single neighbour across an edge is always the first.
            if ((!t.highLeft && t.highRight) || (!t.lowLeft && t.lowRight))
                return Fail("second neighbour without a first");
        }
        return true;
    }

    // Only the kind of the root is stored; the root is then the first node of that kind. If the
    // map has no node of that kind, the root is null and the load goes on.
    bool Root(PathMap& m) {
        if (!r.Chunk(TAG_ROOT) || !r.Has(1))
            return false;
        switch (r.U8()) {
        case X_NODE:
            m.root = m.xNodeCount ? &m.xNodes[0] : nullptr;
            return true;
        case Y_NODE:
            m.root = m.yNodeCount ? &m.yNodes[0] : nullptr;
            return true;
        case SINK_NODE:
            m.root = m.sinkNodeCount ? &m.sinkNodes[0] : nullptr;
            return true;
        default:
            return Fail("unknown root kind");
        }
    }

    bool XNodes(PathMap& m) {
        if (!r.Chunk(TAG_X_NODES) || !r.HasRecords(m.xNodeCount, X_NODE_RECORD))
            return false;
        for (uint32_t i = 0; i < m.xNodeCount; ++i) {
            PathXNode& n = m.xNodes[i];
            n.kind = X_NODE;
            // One counter numbers X, Y and sink nodes over all maps, starting at 1. With 3 X nodes
            // and 2 Y nodes in the first map, the X nodes get 1 to 3, the Y nodes 4 and 5, and the
            // first sink 6.
            n.id = ++nodeCounter;
            PathSeed a, b;
            if (!Vertex(r.U32(), &a) || !Vertex(r.U32(), &b))
                return false;
            n.x = a.x;
            n.y = a.y;
            // The node stores a point and a direction rather than two end points.
            n.dx = b.x - a.x;
            n.dy = b.y - a.y;
            // Finite ends can still give an infinite difference: 3e38 - (-3e38) exceeds the
            // largest float, about 3.4e38.
            if (!Finite(n.dx) || !Finite(n.dy))
                return Fail("X node direction not finite");
            // The right child comes first in the record, then the left. Swapping the two reads
            // would mirror the search tree without any check noticing.
            if (!Child(m, r.U32(), &n.right) || !Child(m, r.U32(), &n.left))
                return false;
        }
        return true;
    }

    bool YNodes(PathMap& m) {
        if (!r.Chunk(TAG_Y_NODES) || !r.HasRecords(m.yNodeCount, Y_NODE_RECORD))
            return false;
        for (uint32_t i = 0; i < m.yNodeCount; ++i) {
            PathYNode& n = m.yNodes[i];
            n.kind = Y_NODE;
            n.id = ++nodeCounter;
            PathSeed v;
            if (!Vertex(r.U32(), &v))
                return false;
            n.x = v.x;
            n.y = v.y;
            if (!Child(m, r.U32(), &n.above) || !Child(m, r.U32(), &n.below))
                return false;
        }
        return true;
    }

    bool SinkNodes(PathMap& m) {
        if (!r.Chunk(TAG_SINK_NODES) || !r.HasRecords(m.sinkNodeCount, 4))
            return false;
        for (uint32_t i = 0; i < m.sinkNodeCount; ++i) {
            PathSinkNode& n = m.sinkNodes[i];
            n.kind = SINK_NODE;
            n.id = ++nodeCounter;
            if (!Trapezoid(m, r.U32(), &n.trapezoid))
                return false;
            if (!n.trapezoid)
                return Fail("sink without a trapezoid");
        }
        return true;
    }

    // Fills the shared list of trapezoid pointers from which each portal takes a run given by
    // first and count.
    bool PortalList(PathMap& m) {
        if (!r.Chunk(TAG_PORTAL_LIST) || !r.HasRecords(m.portalTrapezoidCount, 4))
            return false;
        for (uint32_t i = 0; i < m.portalTrapezoidCount; ++i) {
            if (!Trapezoid(m, r.U32(), &m.portalTrapezoids[i]))
                return false;
            if (!m.portalTrapezoids[i])
                return Fail("portal run without a trapezoid");
        }
        return true;
    }

    bool Portals(PathMap& m) {
        if (!r.Chunk(TAG_PORTALS) || !r.HasRecords(m.portalCount, PORTAL_RECORD))
            return false;
        // Portals are joined in pairs as they are read: the first of a pair finds no partner and
        // registers itself, and the second finds it and links both ways.
        for (uint32_t i = 0; i < m.portalCount; ++i) {
            PathPortal& portal = m.portals[i];
            const uint32_t count = r.U16();
            const uint32_t first = r.U16();
            const uint32_t target = r.U16();
            const uint32_t pairId = r.U16();
            portal.flags = r.U8();
            // Both values come from 16-bit fields, so the 32-bit sum cannot wrap. An empty run may
            // start right at the end of the list.
            if (first + count > m.portalTrapezoidCount)
                return Fail("portal run out of range");
            // data.map has its full size before the first map is loaded, so a portal may name a
            // map that is still to come.
            if (target >= data.map.size())
                return Fail("portal target map out of range");
            portal.ownMap = uint16_t(plane);
            portal.targetMap = uint16_t(target);
            // Cleared before the portal is registered, because the block is not zeroed and a later
            // partner tests this field.
            portal.pair = nullptr;
            portal.trapezoidCount = count;
            portal.trapezoids = m.portalTrapezoids + first;
            // Keys are (map << 16) | pair id. A portal in map 2 with id 7 is stored as 0x00020007;
            // when map 5 is read, its portal to map 2 with id 7 looks up that same key. The
            // partner must also lead back to this map, or no link is made.
            const auto found = portalKeys.find((target << 16) | pairId);
            if (found != portalKeys.end() && found->second->targetMap == plane) {
                if (found->second->pair)
                    return Fail("portal paired twice");
                found->second->pair = &portal;
                portal.pair = found->second;
            }
            // Done after the lookup, so a portal whose target is its own map cannot pair with
            // itself. If the key is taken, emplace keeps the earlier portal. The stored pointers
            // stay valid because the map's block is not reallocated.
            portalKeys.emplace((plane << 16) | pairId, &portal);
        }
        return true;
    }

    // The calls follow the order of sub-chunks in the data, and && stops at the first fault.
    // Counts() has to lead, and the vertices must be read before the X and Y nodes that look them
    // up.
    bool Load(PathMap& m) {
        return Counts(m) && Points(TAG_SEEDS, m.seedCount, m.seeds) &&
               Points(TAG_VERTICES, uint32_t(vertices.size()), vertices.data()) && Trapezoids(m) && Root(m) &&
               XNodes(m) && YNodes(m) && SinkNodes(m) && PortalList(m) && Portals(m);
    }
};

// One load step as a sub-task of the map's progress.
class Step {
public:
    // Pushes on construction and pops on destruction, so the two stay balanced when a step fails.
    // A null progress turns both into no-ops.
    Step(MsProgress* progress, float weight) : m_progress(progress) {
        if (m_progress)
            MsProgressPush(m_progress, weight);
    }
    ~Step() {
        if (m_progress)
            MsProgressPop(m_progress);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    MsProgress* m_progress;
};

bool LoadHeader(Reader& r) {
    if (!r.Has(12))
        return false;
    // The || fixes the order of the two reads; if the magic differs, the second word is not read.
    if (r.U32() != PATH_CHUNK_MAGIC || r.U32() != 12)
        return r.Fail("not a path chunk");
    if (r.U32() == PATH_SEQUENCE_FAST_SAVE)
        return r.Fail("unfinished save");
    return true;
}

// Steps over the start points by their byte count without parsing them. PathLoad() clears
// startPoints, so they are not taken from this chunk.
bool SkipStartPoints(Reader& r) {
    if (!r.Has(5))
        return false;
    if (r.U8() != TAG_START_POINTS)
        return r.Fail("unexpected sub-chunk");
    const uint32_t bytes = r.U32();
    if (!r.Has(bytes))
        return false;
    r.p += bytes;
    return true;
}

bool LoadMaps(Reader& r, PathStaticData& data) {
    if (!r.Chunk(TAG_MAPS) || !r.Has(4))
        return false;
    const uint32_t count = r.U32();
    // Each map takes at least 10 * 5 + 32 = 82 bytes, so a huge count is refused before data.map
    // is resized.
    if (!r.HasRecords(count, MIN_MAP_BYTES))
        return false;
    // Map numbers must fit in 16 bits, both for ownMap and targetMap and for the upper half of the
    // portal keys. 0x10000 maps give a highest number of 0xFFFF.
    if (count > 0x10000)
        return r.Fail("too many maps");
    // Sized once, before any map loads, since Portals() checks its targets against this size.
    data.map.resize(count);
    uint32_t trapezoids = 0, nodes = 0;
    std::unordered_map<uint32_t, PathPortal*> portalKeys;
    for (uint32_t plane = 0; plane < count; ++plane) {
        MapLoader loader{r, data, plane, trapezoids, nodes, portalKeys, {}};
        if (!loader.Load(data.map[plane]))
            return false;
    }
    data.trapezoidTotal = trapezoids;
    return true;
}

bool LoadProps(Reader& r, PathStaticData& data) {
    if (!r.Chunk(TAG_PROPS) || !r.Has(2))
        return false;
    const uint32_t count = r.U16();
    if (!r.HasRecords(count, 2))
        return false;
    // The entries index data.map directly below, so there may be fewer than the maps but not more.
    if (count > data.map.size())
        return r.Fail("more props than maps");
    std::vector<uint16_t> entries(count);
    for (uint16_t& e : entries)
        e = r.U16();
    // Map 0 has no prop. Its entry is still read, but its value is ignored.
    if (!data.map.empty()) {
        data.map[0].propIndex = PATH_NONE;
        data.map[0].propLayer = PATH_NONE;
    }
    uint32_t layer = 0;
    for (uint32_t i = 1; i < count; ++i) {
        // Neighbouring equal entries are layers of one prop. Entries {0, 4, 4, 7} give map 1 prop
        // 4 layer 0, map 2 prop 4 layer 1 and map 3 prop 7 layer 0. The i > 1 test keeps map 1
        // from being compared with the ignored entry 0.
        layer = (i > 1 && entries[i] == entries[i - 1]) ? layer + 1 : 0;
        data.map[i].propIndex = entries[i];
        data.map[i].propLayer = layer;
        // Reverse lookup from prop and layer to map: prop 4 layer 1 has key 0x00040001 and gives
        // map 2 in that example. If a key repeats, the first map keeps it.
        data.propIndex.emplace((uint32_t(entries[i]) << 16) | (layer & 0xFFFF), i);
    }
    return true;
}

// Reads a grid of cells, each naming a run in one shared obstacle array, then the obstacles
// themselves.
bool LoadObstacles(Reader& r, PathObstacleSet& set) {
    if (!r.Chunk(TAG_OBSTACLES) || !r.Has(6))
        return false;
    set.columns = r.U16();
    set.rows = r.U16();
    const uint32_t count = r.U16();
    const uint64_t cells = uint64_t(set.columns) * set.rows;
    // Cells and obstacles are checked together as well as apart, since each could fit alone while
    // both do not. This comes before the resizes, so the data left bounds the allocations.
    if (!r.HasRecords(cells, 3) || !r.HasRecords(uint64_t(count), 12) || cells * 3 + count * 12ull > r.Left())
        return r.Fail("obstacle counts larger than the data");
    set.obstacles.resize(count);
    set.cells.resize(static_cast<size_t>(cells));
    std::vector<uint32_t> firsts(static_cast<size_t>(cells));
    for (size_t i = 0; i < cells; ++i) {
        set.cells[i].count = r.U8();
        firsts[i] = r.U16();
        if (firsts[i] + set.cells[i].count > count)
            return r.Fail("obstacle cell out of range");
    }
    for (PathObstacle& o : set.obstacles) {
        o.x = r.F32();
        o.y = r.F32();
        o.radius = r.F32();
        if (!Finite(o.x) || !Finite(o.y) || !Finite(o.radius) || o.radius < 0)
            return r.Fail("obstacle not finite");
    }
    // Cells hold raw pointers into set.obstacles, so that vector must not be resized afterwards.
    // An empty cell gets null because its first index may equal the obstacle count, which passes
    // the range check but names no element.
    for (size_t i = 0; i < cells; ++i)
        set.cells[i].first = set.cells[i].count ? &set.obstacles[firsts[i]] : nullptr;
    return true;
}

bool LoadSync(Reader& r, PathStaticData& data) {
    if (!r.Chunk(TAG_SYNC) || !r.Has(5))
        return false;
    r.U32();  // the server's checksum, compared when the chunk was built
    // Any nonzero byte sets the flag to 1; zero leaves the existing value alone.
    if (r.U8())
        data.syncFlag = 1;
    return true;
}

bool LoadEnd(Reader& r) {
    return r.Chunk(TAG_END);
}

}  // namespace

// Creates an empty state and fills it in seven steps that follow the order of the data. On success
// the caller receives the state; on a fault the partly filled state is destroyed here and null is
// returned.
PathState* PathLoad(const uint32_t guid[4], size_t bloatDataLength, const uint8_t bloatData[], MsProgress* progress) {
    ASSERTMSG(bloatData || !bloatDataLength, "bloatData || !bloatDataLength");
    PathState* path = PathCreate(guid, 0, nullptr);
    path->staticData->startPoints.clear();
    Reader r{bloatData, bloatData + bloatDataLength};
    PathStaticData& data = *path->staticData;
    // Shares of the progress bar by step. Only the maps (0.9) and the props (0.1) move it, and
    // together they make the whole.
    const float weights[7] = {0, 0, 0.9f, 0.1f, 0, 0, 0};
    bool ok = true;
    for (unsigned step = 0; ok && step < 7; ++step) {
        // Lives for one pass of the loop, so its progress task is closed before the next step
        // opens one.
        Step s(progress, weights[step]);
        switch (step) {
        case 0: ok = LoadHeader(r); break;
        case 1: ok = SkipStartPoints(r); break;
        case 2: ok = LoadMaps(r, data); break;
        case 3: ok = LoadProps(r, data); break;
        case 4: ok = LoadObstacles(r, data.obstacles); break;
        case 5: ok = LoadSync(r, data); break;
        default: ok = LoadEnd(r); break;
        }
    }
    if (!ok) {
        // The byte is where the reader stopped, which can lie after the faulty field: a wrong
        // magic is reported at byte 4.
        LogWrite(1, "Path: chunk refused (%s at byte %u)", r.fault ? r.fault : "data ends early",
                 unsigned(r.p - bloatData));
        PathDestroy(path);
        return nullptr;
    }
    ASSERTMSG(path->perturbCounter == 0, "perturbCounter == 0");
    // Reached only once every step has succeeded, so it works on completely loaded maps.
    PathSizeSearch(path);
    return path;
}
