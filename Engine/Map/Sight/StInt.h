// The sight object's insides, shared by the line-of-sight files.
#pragma once

#include "Engine/Map/Sight/StApi.h"

#include "Base/Rtl/Hash.h"
#include "Base/Rtl/THashTable.h"

#include <cstdint>
#include <memory>
#include <vector>

struct StPlacement {
    uint32_t model;     // offset of its model in the models blob
    float rows[3][4];   // world to model: model i = rows[i] . (x, y, z, 1)
    uint32_t key;       // ST_NO_KEY for none
};

struct StKey {
    uint32_t key = 0;
    uint32_t GetHash() const { return HashU32Key(key); }
    bool operator==(const StKey& other) const { return key == other.key; }
};
struct StKeyNode : StKey {
    THashLink<StKeyNode> link;
    uint32_t placement = 0;
};

struct MapSight {
    std::vector<uint8_t> tree;
    std::vector<StPlacement> placements;
    std::vector<uint8_t> models;
    std::unique_ptr<StKeyNode[]> keyNodes;
    THashTable<StKeyNode, StKey> keyTable{HASH_OFFSET(StKeyNode, link)};
    std::vector<uint32_t> stamps;
    std::vector<uint32_t> states;
    uint32_t queryCounter = 0;
};

// The segment tests against one convex solid (planes {nx, ny, nz, d} as
// stored): the fraction of the first block, or false. Exposed for tests.
bool StSegmentSolid(const uint8_t planes[], uint32_t planeCount, const MathVec3& a, const MathVec3& b,
                    float* hit);
bool StSegmentSolidRadius(const uint8_t planes[], uint32_t planeCount, const MathVec3& a, const MathVec3& b,
                          float radius, float* hit);
