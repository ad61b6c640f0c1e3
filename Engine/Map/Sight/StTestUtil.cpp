// Sight payloads for tests.
#include "Engine/Map/Sight/StTestUtil.h"

#include "Engine/Map/Sight/StApi.h"

#include <cstring>

namespace {

// Turns a description of nodes, placements and models into the little-endian bytes that an import
// reads. StTestWriteBlobs lays out the three blobs, and StTestPayload wraps them as tagged
// sections behind a signature and a version. Models are written before placements, because a
// placement stores its model's byte offset. The two steps are separate, so a caller can alter the
// blobs in between.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}
void PutF(std::vector<uint8_t>* out, float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    Put32(out, u);
}
// Overwrites four bytes that must already exist; the vector does not grow.
void Set32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = uint8_t(v >> (8 * i));
}
void Section(std::vector<uint8_t>* out, uint8_t tag, const std::vector<uint8_t>& body) {
    out->push_back(tag);
    Put32(out, uint32_t(body.size()));
    out->insert(out->end(), body.begin(), body.end());
}

}  // namespace

StTestBlobs StTestWriteBlobs(const StTestData& data) {
    StTestBlobs blobs;
    std::vector<uint32_t> modelOffsets;
    for (const auto& model : data.models) {
        modelOffsets.push_back(uint32_t(blobs.models.size()));
        Put32(&blobs.models, uint32_t(model.size()));
        const size_t table = blobs.models.size();
        blobs.models.resize(table + 4 * model.size());
        for (size_t s = 0; s < model.size(); ++s) {
            // Solid offsets count from the start of the whole models blob. A single model of one
            // solid has its count at 0, its table at 4 and the solid at 8.
            Set32(&blobs.models, table + 4 * s, uint32_t(blobs.models.size()));
            Put32(&blobs.models, model[s].flags);
            Put32(&blobs.models, uint32_t(model[s].planes.size()));
            for (const auto& plane : model[s].planes)
                for (float v : plane)
                    PutF(&blobs.models, v);
        }
    }
    for (const StTestPlacement& p : data.placements) {
        // An index past the models is written unchanged, as a raw offset.
        Put32(&blobs.placements, p.model < modelOffsets.size() ? modelOffsets[p.model] : p.model);
        for (const auto& row : p.rows)
            for (float v : row)
                PutF(&blobs.placements, v);
        Put32(&blobs.placements, p.key);
    }
    std::vector<uint32_t> nodeOffsets;
    for (const StTestNode& node : data.nodes) {
        nodeOffsets.push_back(uint32_t(blobs.tree.size()));
        // Child offsets stay 0 until every node has its place, since a child may come later in the
        // list. A root with one placement index takes 20 bytes, so the next node starts at 20.
        Put32(&blobs.tree, 0);
        Put32(&blobs.tree, 0);
        PutF(&blobs.tree, node.split);
        Put32(&blobs.tree, uint32_t(node.placements.size()));
        for (uint32_t index : node.placements)
            Put32(&blobs.tree, index);
    }
    for (size_t i = 0; i < data.nodes.size(); ++i) {
        const StTestNode& node = data.nodes[i];
        // A negative child leaves the 0, which StQuery reads as no child.
        if (node.child0 >= 0)
            Set32(&blobs.tree, nodeOffsets[i], nodeOffsets[size_t(node.child0)]);
        if (node.child1 >= 0)
            Set32(&blobs.tree, nodeOffsets[i] + 4, nodeOffsets[size_t(node.child1)]);
    }
    return blobs;
}

std::vector<uint8_t> StTestPayload(const StTestBlobs& blobs) {
    std::vector<uint8_t> out;
    Put32(&out, ST_SIGNATURE);
    Put32(&out, ST_VERSION);
    Section(&out, 0, blobs.tree);
    Section(&out, 1, blobs.placements);
    Section(&out, 2, blobs.models);
    Section(&out, 255, {});
    return out;
}

StTestSolid StTestBox(const std::array<float, 3>& lo, const std::array<float, 3>& hi, uint32_t flags) {
    StTestSolid solid;
    solid.flags = flags;
    for (int axis = 0; axis < 3; ++axis) {
        // Planes are positive outside: for lo -1 on x the value is -x - 1, which is 1 at x = -2
        // and -1 at x = 0.
        std::array<float, 4> low = {0, 0, 0, lo[size_t(axis)]};
        low[size_t(axis)] = -1;
        std::array<float, 4> high = {0, 0, 0, -hi[size_t(axis)]};
        high[size_t(axis)] = 1;
        solid.planes.push_back(low);
        solid.planes.push_back(high);
    }
    return solid;
}
