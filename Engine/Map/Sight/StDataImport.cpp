// The sight object and the import of its payload, with every offset, count
// and index checked so that queries read only inside the blobs.
#include "Engine/Map/Sight/StInt.h"

#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <cstring>
#include <unordered_set>

namespace {

// Copying the bits avoids reading the blob through a float pointer, which would break aliasing
// rules and could be misaligned.
float GetF32(const uint8_t* p) {
    const uint32_t u = ByteGetLe32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}

// Copies one section and leaves the cursor at the next, so calls must follow the order of the
// sections in the payload. On failure out keeps its old content.
bool Section(const uint8_t** cursor, const uint8_t* end, unsigned tag, std::vector<uint8_t>* out) {
    uint32_t bytes = 0;
    if (!MsChunkRead(MAP_STAGE_BLOAT, cursor, end, tag, &bytes))
        return false;
    out->assign(*cursor, *cursor + bytes);
    *cursor += bytes;
    return true;
}

// The offset is compared first so that the subtraction cannot wrap. Callers widen to 64 bits
// before multiplying: a count of 0x40000000 times 4 would be 0 in 32 bits and seem to fit. In a
// 16-byte blob, 8 bytes at offset 12 fail because only 4 remain.
bool Fits(const std::vector<uint8_t>& blob, uint64_t offset, uint64_t bytes) {
    return offset <= blob.size() && bytes <= blob.size() - offset;
}

// Every node inside the blob and reached once, children both or none at
// offsets above their parent's, indices below the placement count. Nodes
// reached once make the descent a tree walk: no loops, no node twice.
bool TreeIsValid(const MapSight& sight) {
    const std::vector<uint8_t>& tree = sight.tree;
    if (tree.empty())
        return true;
    std::unordered_set<uint32_t> reached;
    // An explicit stack instead of recursion, so a very deep tree in the data cannot exhaust the
    // call stack.
    std::vector<uint32_t> pending = {0};
    reached.insert(0);
    while (!pending.empty()) {
        const uint32_t offset = pending.back();
        pending.pop_back();
        if (!Fits(tree, offset, ST_NODE_BYTES))
            return false;
        const uint8_t* node = tree.data() + offset;
        const uint32_t count = ByteGetLe32(node + 12);
        // Has to pass before the loop below reads any index, since the count comes straight from
        // the data.
        if (!Fits(tree, uint64_t(offset) + ST_NODE_BYTES, uint64_t(count) * 4))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (ByteGetLe32(node + ST_NODE_BYTES + 4 * i) >= sight.placements.size())
                return false;
        const uint32_t child0 = ByteGetLe32(node), child1 = ByteGetLe32(node + 4);
        // True when exactly one child is present. Zero can stand for none because the root
        // occupies offset 0.
        if (!child0 != !child1)
            return false;
        for (uint32_t child : {child0, child1}) {
            if (!child)
                continue;
            // The insert fails for an offset seen before, whether two parents share a child or one
            // node names the same child twice.
            if (child <= offset || !reached.insert(child).second)
                return false;
            pending.push_back(child);
        }
    }
    return true;
}

// Follows a model from its solid count through the solid offsets to the planes, checking each
// range before reading from it. Solid offsets count from the start of the blob, not from the
// model. A solid takes 8 bytes plus 16 per plane, so 104 for six planes.
bool ModelIsValid(const std::vector<uint8_t>& models, uint32_t offset) {
    if (!Fits(models, offset, 4))
        return false;
    const uint32_t solids = ByteGetLe32(models.data() + offset);
    if (!Fits(models, uint64_t(offset) + 4, uint64_t(solids) * 4))
        return false;
    for (uint32_t s = 0; s < solids; ++s) {
        const uint32_t solid = ByteGetLe32(models.data() + offset + 4 + 4 * s);
        if (!Fits(models, solid, 8))
            return false;
        const uint32_t planes = ByteGetLe32(models.data() + solid + 4);
        if (!Fits(models, uint64_t(solid) + 8, uint64_t(planes) * 16))
            return false;
    }
    return true;
}

// Fills the sight as it goes and may leave it half filled on failure; StImport then destroys it.
bool Parse(MapSight* sight, uint32_t bytes, const uint8_t data[]) {
    const uint8_t* cursor = data;
    const uint8_t* end = data + bytes;
    if (bytes < 8 || ByteGetLe32(data) != ST_SIGNATURE || ByteGetLe32(data + 4) != ST_VERSION)
        return false;
    cursor += 8;
    std::vector<uint8_t> placements;
    // The short-circuit order matters, as each call moves the cursor on. A placement blob that is
    // not a whole number of records is refused, so the division below is exact.
    if (!Section(&cursor, end, 0, &sight->tree) || !Section(&cursor, end, 1, &placements) ||
        placements.size() % ST_PLACEMENT_BYTES || !Section(&cursor, end, 2, &sight->models))
        return false;
    // Only the presence of the end section counts; its content is not used.
    std::vector<uint8_t> endSection;
    if (!Section(&cursor, end, MS_CHUNK_TAG_END, &endSection))
        return false;
    sight->placements.resize(placements.size() / ST_PLACEMENT_BYTES);
    std::unordered_set<uint32_t> checkedModels;
    for (size_t i = 0; i < sight->placements.size(); ++i) {
        const uint8_t* p = placements.data() + i * ST_PLACEMENT_BYTES;
        StPlacement& placement = sight->placements[i];
        placement.model = ByteGetLe32(p);
        // The twelve floats take bytes 4 to 51, row by row, which puts the key at byte 52.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                placement.rows[r][c] = GetF32(p + 4 + 16 * r + 4 * c);
        placement.key = ByteGetLe32(p + 52);
        // Placements often share a model, so each distinct offset is checked only once.
        if (checkedModels.insert(placement.model).second && !ModelIsValid(sight->models, placement.model))
            return false;
    }
    // Comes last because the tree's indices are checked against the number of placements, which
    // must be filled in by now.
    return TreeIsValid(*sight);
}

}  // namespace

MapSight* StCreate(const MathRect&) {
    return new MapSight;
}

void StDestroy(MapSight* sight) {
    ASSERTMSG(sight, "sight");
    // The table links nodes that keyNodes owns, so it is torn down while they still exist.
    sight->keyTable.HashDestroy();
    delete sight;
}

// Returns a sight that the caller must release with StDestroy, or null after logging an error.
// Null data of length 0 passes the assertion but is still reported as malformed.
MapSight* StImport(const MathRect& mapRect, uint32_t bloatDataLength, const uint8_t bloatData[]) {
    ASSERTMSG(bloatData || !bloatDataLength, "bloatData || !bloatDataLength");
    MapSight* sight = StCreate(mapRect);
    if (!bloatData || !Parse(sight, bloatDataLength, bloatData)) {
        LogWrite(LOG_ERROR, "Sight: the line-of-sight data is malformed");
        StDestroy(sight);
        return nullptr;
    }
    const size_t count = sight->placements.size();
    // One node per placement, allocated in one go: the table links the nodes themselves, so they
    // must not move afterwards.
    sight->keyNodes = std::make_unique<StKeyNode[]>(count);
    for (size_t i = 0; i < count; ++i) {
        // Placements without a key stay out of the table, so StSetState never reaches them and
        // their state remains 0.
        if (sight->placements[i].key == ST_NO_KEY)
            continue;
        StKeyNode& node = sight->keyNodes[i];
        node.key = sight->placements[i].key;
        node.placement = uint32_t(i);
        sight->keyTable.Add(&node);
    }
    // Both arrays run parallel to the placements and are indexed by placement number.
    sight->stamps.assign(count, 0);
    sight->states.assign(count, 0);
    return sight;
}

// Several placements may carry the same key, and all of them take the value. A key that is not in
// the table changes nothing.
void StSetState(MapSight* sight, uint32_t key, uint32_t value) {
    ASSERTMSG(sight, "sight");
    StKey search;
    search.key = key;
    for (StKeyNode* node = sight->keyTable.Find(search); node; node = sight->keyTable.FindNext(node, search))
        sight->states[node->placement] = value;
}
