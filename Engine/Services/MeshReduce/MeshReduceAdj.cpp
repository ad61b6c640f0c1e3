// Mesh adjacency: positions welded within a distance, exact and welded
// triangle neighbours across every edge, and the groups of vertices that
// share a position (see MeshReduce.h).
#include "Engine/Services/MeshReduce/MeshReduce.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

struct Shared {
    float pos[3];
    std::vector<uint16_t> uses;  // vertex numbers, most recently welded last
};

int64_t BucketKey(const float* p, float width) {
    const double key = std::trunc((double(p[0]) + double(p[1]) + double(p[2])) / double(width));
    // Positions far out or not numbers share the outermost buckets; the
    // distance test still keeps them apart.
    if (!(key > -1e15 && key < 1e15))
        return 0;
    return int64_t(key);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}

}  // namespace

bool MeshReduceAdjBuild(uint32_t vertexSize, uint32_t vertexCount, const void* vertices, uint32_t indexCount,
                        const uint16_t* indices, float weldDistance, MeshAdjacency* result) {
    ASSERT(vertexSize >= 12);
    ASSERT(indexCount % 3 == 0);
    ASSERT(vertexCount && vertices);
    ASSERT(indexCount && indices);
    ASSERT(result);
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    const float weldSq = weldDistance * weldDistance;
    const float width = weldDistance > 0.0f ? 10.0f * weldDistance : 1.0f;

    std::vector<Shared> shared;
    std::unordered_map<int64_t, std::vector<uint32_t>> buckets;
    std::vector<uint32_t> indexMap(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        float p[3];
        memcpy(p, base + size_t(v) * vertexSize, 12);
        const int64_t key = BucketKey(p, width);
        uint32_t found = UINT32_MAX;
        // The bucket of the vertex and its two neighbours: a position within
        // the weld distance has a coordinate sum at most 3 distances away.
        for (const int64_t k : {key, key - 1, key + 1}) {
            auto it = buckets.find(k);
            if (it == buckets.end())
                continue;
            for (uint32_t s : it->second) {
                const float dx = shared[s].pos[0] - p[0], dy = shared[s].pos[1] - p[1], dz = shared[s].pos[2] - p[2];
                if (dx * dx + dy * dy + dz * dz <= weldSq) {
                    found = s;
                    break;
                }
            }
            if (found != UINT32_MAX)
                break;
        }
        if (found == UINT32_MAX) {
            found = uint32_t(shared.size());
            shared.push_back(Shared{{p[0], p[1], p[2]}, {}});
            buckets[key].push_back(found);
        }
        shared[found].uses.push_back(uint16_t(v));
        indexMap[v] = found;
    }

    // Directed edges by (start, end), welded and exact, sorted so that the
    // first triangle of each edge is found by binary search.
    const uint32_t triCount = indexCount / 3;
    struct Directed {
        uint64_t key;
        int32_t tri;
        bool operator<(const Directed& o) const { return key != o.key ? key < o.key : tri < o.tri; }
    };
    std::vector<Directed> welded(indexCount), exact(indexCount);
    for (uint32_t t = 0; t < triCount; ++t)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
            ASSERT(a < vertexCount && b < vertexCount);
            welded[3 * t + k] = {PairKey(indexMap[a], indexMap[b]), int32_t(t)};
            exact[3 * t + k] = {PairKey(a, b), int32_t(t)};
        }
    std::sort(welded.begin(), welded.end());
    std::sort(exact.begin(), exact.end());
    bool doubled = false;
    for (size_t i = 1; i < welded.size(); ++i)
        doubled |= welded[i].key == welded[i - 1].key;
    auto first = [](const std::vector<Directed>& list, uint64_t key) {
        auto it = std::lower_bound(list.begin(), list.end(), Directed{key, INT32_MIN});
        return it != list.end() && it->key == key ? it->tri : -1;
    };
    result->exactNeighbours.assign(indexCount, -1);
    result->weldedNeighbours.assign(indexCount, -1);
    for (uint32_t t = 0; t < triCount; ++t)
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
            result->weldedNeighbours[3 * t + k] = first(welded, PairKey(indexMap[b], indexMap[a]));
            result->exactNeighbours[3 * t + k] = first(exact, PairKey(b, a));
        }
    result->sharedGroups.clear();
    for (const Shared& s : shared) {
        if (s.uses.size() < 2 || s.uses.size() > 0xFFFF)
            continue;
        result->sharedGroups.push_back(uint16_t(s.uses.size()));
        for (auto it = s.uses.rbegin(); it != s.uses.rend(); ++it)
            result->sharedGroups.push_back(*it);
    }
    return doubled;
}
