// Visibility heights: checking every record at load, and decoding one.
#include "Engine/Map/MapVisData.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"

#include <cmath>
#include <cstring>

namespace {

// Checks a visibility-height payload when it loads and later decodes one chunk's record at a time
// from the kept copy. The load check and the decoder walk the run-length codes through the same
// routine, so both read the format alike. Decoding relies on cx, cy and the blob staying as they
// were when checked. The map holds the result until its chunk is freed.
constexpr uint32_t VIS_MAGIC = 0x44534956;
constexpr uint32_t HEADER_BYTES = 16;
constexpr uint32_t RECORD_HEADER_BYTES = 8;
constexpr uint32_t NO_RECORD = 0xFFFFFFFF;

float GetF32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

// Walks a record's run-length codes from p (at most end), calling set(block,
// code) for every block a non-zero code sets. False when the codes run past
// end, a run passes the last block, or the codes do not end exactly on it.
template <class Set>
bool WalkRuns(const uint8_t* p, const uint8_t* end, Set set) {
    unsigned height = 0;
    int prev = -1;
    while (height < MAP_VIS_BLOCKS) {
        if (p >= end)
            return false;
        const uint8_t c = *p++;
        set(height++, c);
        // A code seen twice in a row is followed by a count of further copies: bytes 5 5 3 set
        // five blocks to 5, while 5 6 set two. A pair that ends on the last block still needs its
        // count, 0.
        if (c == prev) {
            if (p >= end)
                return false;
            const unsigned count = *p++;
            if (height + count > MAP_VIS_BLOCKS)
                return false;
            for (unsigned i = 0; i < count; ++i)
                set(height++, c);
            // No byte equals -1, so the same code right after a run starts afresh as a single one.
            prev = -1;
        } else {
            prev = c;
        }
    }
    return height == MAP_VIS_BLOCKS;
}

bool RecordsValid(const MapVisData& vis) {
    const uint32_t size = vis.heights.Count();
    // Widened before multiplying, so a 32-bit wrap cannot make a large table look small.
    const uint64_t tableBytes = uint64_t(vis.cx) * vis.cy * 4;
    if (tableBytes > size)
        return false;
    const uint8_t* blob = vis.heights.Ptr();
    for (uint64_t i = 0; i < uint64_t(vis.cx) * vis.cy; ++i) {
        const uint32_t offset = ByteGetLe32(blob + 4 * i);
        if (offset == NO_RECORD)
            continue;
        // The order matters: the subtraction cannot wrap once offset is known to be below size.
        if (offset >= size || size - offset < RECORD_HEADER_BYTES)
            return false;
        if (!WalkRuns(blob + offset + RECORD_HEADER_BYTES, blob + size, [](unsigned, uint8_t) {}))
            return false;
    }
    return true;
}

}  // namespace

MapVisData* MapVisDataLoad(const MapParams& rect, uint32_t bytes, const uint8_t data[]) {
    if (!data || bytes < HEADER_BYTES || ByteGetLe32(data) != VIS_MAGIC || ByteGetLe32(data + 4) != 0)
        return nullptr;
    const uint32_t blobBytes = ByteGetLe32(data + 12);
    // Compared by subtraction because adding the header to blobBytes could wrap; bytes is already
    // known to cover the header.
    if (blobBytes > bytes - HEADER_BYTES)
        return nullptr;
    auto* vis = new MapVisData;
    // A partial chunk at the edge counts as a whole one, so 2.5 chunks give 3. RecordsValid sizes
    // the table from these counts, so they are set first.
    vis->cx = uint32_t(std::ceil((rect.x1 - rect.x0) / CHUNK_DIMS));
    vis->cy = uint32_t(std::ceil((rect.y1 - rect.y0) / CHUNK_DIMS));
    vis->offset = GetF32(data + 8);
    vis->heights.Add(data + HEADER_BYTES, blobBytes);
    if (!RecordsValid(*vis)) {
        delete vis;
        return nullptr;
    }
    return vis;
}

void MapVisDataFree(MapVisData* visData) {
    ASSERT(visData);
    delete visData;
}

void MapVisDataGetHeights(const MapVisData* visData, uint32_t x, uint32_t y, MapVisBlock blocks[MAP_VIS_BLOCKS]) {
    ASSERT(visData);
    if (x >= visData->cx || y >= visData->cy)
        return;
    const uint8_t* blob = visData->heights.Ptr();
    const uint32_t offset = ByteGetLe32(blob + 4 * (size_t(x) + size_t(visData->cx) * y));
    if (offset == NO_RECORD)
        return;
    ASSERTMSG(offset < visData->heights.Count(), "offset < visData->heights.Count()");
    const float base = GetF32(blob + offset);
    const float scale = GetF32(blob + offset + 4);
    const bool whole = WalkRuns(blob + offset + RECORD_HEADER_BYTES, blob + visData->heights.Count(),
                                [&](unsigned block, uint8_t code) {
                                    // With base -100 and scale 2, code 10 gives -80, which
                                    // replaces a top of 0 but not one of -90. Code 0 leaves the
                                    // block alone.
                                    const float v = float(code) * scale + base;
                                    if (code && v < blocks[block].top)
                                        blocks[block].top = v;
                                });
    ASSERTMSG(whole, "height == heightTerm");
}

void MapVisChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData*) {}

void MapVisChunkFree(uint32_t, MapData* map) {
    if (map->visData) {
        MapVisDataFree(map->visData);
        map->visData = nullptr;
    }
}

bool MapVisChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t bytes, const uint8_t data[],
                     const char16_t[], MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    // A refused payload leaves the map without visibility heights.
    map->visData = MapVisDataLoad(map->params, bytes, data);
    return true;
}
