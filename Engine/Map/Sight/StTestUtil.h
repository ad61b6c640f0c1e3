// Sight payloads for tests, written from a description of nodes,
// placements and models.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct StTestSolid {
    uint32_t flags = 8;
    std::vector<std::array<float, 4>> planes;
};
struct StTestPlacement {
    uint32_t model = 0;  // index into the models
    float rows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    uint32_t key = 0xFFFFFFFF;
};
struct StTestNode {
    float split = 0;
    int child0 = -1, child1 = -1;  // node indices; nodes are written in order
    std::vector<uint32_t> placements;
};
struct StTestData {
    std::vector<StTestNode> nodes;
    std::vector<StTestPlacement> placements;
    std::vector<std::vector<StTestSolid>> models;
};

// The three blobs, laid out in the order given.
struct StTestBlobs {
    std::vector<uint8_t> tree, placements, models;
};
StTestBlobs StTestWriteBlobs(const StTestData& data);
// A bloated payload holding the blobs.
std::vector<uint8_t> StTestPayload(const StTestBlobs& blobs);
// A box solid from lo to hi.
StTestSolid StTestBox(const std::array<float, 3>& lo, const std::array<float, 3>& hi, uint32_t flags = 8);
