// The map's occlusion quads (see Occluders.h).
#include "Engine/Map/Occluders.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"
#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#include <cmath>
#include <cstring>

namespace {

// Exact square roots: the tree's radii and its pruning must bound the true
// distances, or an occluder inside the radius can be missed.
float Sqrt(float v) {
    return std::sqrt(v);
}

float DistSq(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A record is 53 bytes long, so a float in the payload need not start on a four-byte boundary;
// memcpy reads it at any address.
float ReadF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Walks down from the root to the first node with a free slot; a fills before b, and children
// appear only once both are taken. Every slot passed on the way has its radius widened to cover
// the new centroid, which is what lets OccludersQuery skip subtrees.
void Insert(MapOccluders* set, uint32_t index) {
    if (set->tree.empty())
        set->tree.emplace_back();
    const MathVec3& p = set->occluders[index].centroid;
    size_t node = 0;
    for (;;) {
        OccluderNode& n = set->tree[node];
        if (n.a < 0) {
            n.a = int32_t(index);
            return;
        }
        if (n.b < 0) {
            n.b = int32_t(index);
            return;
        }
        const float dA = DistSq(p, set->occluders[size_t(n.a)].centroid);
        const float dB = DistSq(p, set->occluders[size_t(n.b)].centroid);
        // The nearer centroid takes the newcomer, a tie going right. With a at x = 0, b at x = 100
        // and the new centroid at x = 30, dA is 900 and dB 4900, so it goes left and radiusA
        // becomes at least 30.
        const bool left = dB > dA;
        if (left && n.radiusA * n.radiusA < dA)
            n.radiusA = Sqrt(dA);
        if (!left && n.radiusB * n.radiusB < dB)
            n.radiusB = Sqrt(dB);
        int32_t child = left ? n.left : n.right;
        if (child < 0) {
            // The link is stored before emplace_back, which may move the nodes and leave n
            // dangling; the next round fetches its node afresh by index.
            child = int32_t(set->tree.size());
            (left ? set->tree[node].left : set->tree[node].right) = child;
            set->tree.emplace_back();
        }
        node = size_t(child);
    }
}

}  // namespace

MapOccluders* OccludersCreate() {
    return new MapOccluders;
}

// The caller owns the result and frees it with OccludersDestroy. Until the release at the end, a
// refusal frees the half-read set.
MapOccluders* OccludersLoad(uint32_t bytes, const uint8_t data[]) {
    const uint8_t* cursor = data;
    const uint8_t* end = data + bytes;
    if (bytes < 8 || ByteGetLe32(data) != OCCLUDERS_MAGIC || ByteGetLe32(data + 4) != OCCLUDERS_VERSION)
        return nullptr;
    cursor += 8;
    uint32_t sectionBytes = 0;
    if (!MsChunkRead(MAP_STAGE_BLOAT, &cursor, end, 0, &sectionBytes))
        return nullptr;
    const uint8_t* sectionEnd = cursor + sectionBytes;
    if (sectionEnd - cursor < 2)
        return nullptr;
    const uint32_t count = ByteGetLe16(cursor);
    cursor += 2;
    auto set = std::make_unique<MapOccluders>();
    set->occluders.reserve(count);
    constexpr size_t kRecord = 1 + 4 + OCCLUDER_POINTS * 12;
    for (uint32_t i = 0; i < count; ++i) {
        // The remaining length is checked before the point count is read, then again for a whole
        // quad record: 1 + 4 + 4 * 12 = 53 bytes.
        if (size_t(sectionEnd - cursor) < 5 || cursor[0] != OCCLUDER_POINTS || size_t(sectionEnd - cursor) < kRecord)
            return nullptr;
        Occluder o = {};
        o.value = ByteGetLe32(cursor + 1);
        const uint8_t* p = cursor + 5;
        MathVec3 sum = {0, 0, 0};
        for (uint32_t k = 0; k < OCCLUDER_POINTS; ++k, p += 12) {
            o.points[k] = {ReadF32(p), ReadF32(p + 4), ReadF32(p + 8)};
            sum = {sum.x + o.points[k].x, sum.y + o.points[k].y, sum.z + o.points[k].z};
        }
        const float n = float(OCCLUDER_POINTS);
        o.centroid = {sum.x / n, sum.y / n, sum.z / n};
        set->occluders.push_back(o);
        cursor += kRecord;
    }
    // The records must fill the section exactly; leftover bytes mean that count and section size
    // disagree.
    if (cursor != sectionEnd)
        return nullptr;
    if (!MsChunkRead(MAP_STAGE_BLOAT, &cursor, end, MS_CHUNK_TAG_END, &sectionBytes))
        return nullptr;
    set->treeDirty = true;
    return set.release();
}

void OccludersDestroy(MapOccluders* set) {
    delete set;
}

// Appends to out without clearing it. A dirty tree is rebuilt here in index order, so even a query
// can change the set.
void OccludersQuery(MapOccluders* set, const MathVec3& q, float r, TArray<uint32_t>* out) {
    if (set->treeDirty) {
        set->tree.clear();
        for (uint32_t i = 0; i < set->occluders.size(); ++i)
            Insert(set, i);
        set->treeDirty = false;
    }
    if (set->tree.empty())
        return;
    // An explicit stack: coincident centroids make the tree a list, far
    // too deep to recurse along.
    std::vector<int32_t> stack;
    stack.push_back(0);
    const float r2 = r * r;
    while (!stack.empty()) {
        const OccluderNode& n = set->tree[size_t(stack.back())];
        stack.pop_back();
        // Slot B after slot A: push B's child first so A's is walked first.
        int32_t children[2] = {-1, -1};
        for (int slot = 0; slot < 2; ++slot) {
            const int32_t o = slot ? n.b : n.a;
            if (o < 0)
                continue;
            const float d2 = DistSq(set->occluders[size_t(o)].centroid, q);
            if (d2 <= r2)
                out->Add(uint32_t(o));
            const int32_t child = slot ? n.right : n.left;
            // By the triangle inequality nothing below this slot is in range once its centroid is
            // farther than r plus the slot's radius. With r 100 and radius 30, a centroid 131 away
            // leaves everything beneath at least 101 from q.
            if (child >= 0 && Sqrt(d2) <= r + (slot ? n.radiusB : n.radiusA))
                children[slot] = child;
        }
        if (children[1] >= 0)
            stack.push_back(children[1]);
        if (children[0] >= 0)
            stack.push_back(children[0]);
    }
}

uint32_t OccludersGatherNear(MapOccluders* set, const MathVec3& point, TArray<MathVec3>* corners) {
    // The query only appends, so without this the previous call's occluders would be gathered and
    // counted again.
    set->found.Clear();
    OccludersQuery(set, point, OCCLUDERS_NEAR, &set->found);
    for (unsigned i = 0; i < set->found.Count(); ++i)
        corners->Add(set->occluders[set->found[i]].points, OCCLUDER_POINTS);
    return set->found.Count();
}

void MapOccChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->occluders);
    map->occluders = OccludersCreate();
}

void MapOccChunkFree(uint32_t, MapData* map) {
    OccludersDestroy(map->occluders);
    map->occluders = nullptr;
}

// A refused payload leaves map->occluders null and answers false.
bool MapOccChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                     const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(!map->occluders);
    map->occluders = OccludersLoad(bytes, data);
    return map->occluders != nullptr;
}
