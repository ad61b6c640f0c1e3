// Collision outlines: the payload reader and the path-builder input.
#include "Engine/Map/Collision/CollApi.h"

#include "Engine/Map/MapChunkOps.h"
#include "Engine/Map/MapData.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"

#include <cstring>

namespace {

constexpr uint32_t COLL_MAGIC = 0xFA9A8550;
// Magic 4, version 1, polygon count 2 and total count 2 bytes make 9; a point is two 4 byte
// coordinates and a flag byte, also 9.
constexpr uint32_t HEADER_BYTES = 9;
constexpr uint32_t POINT_BYTES = 9;

uint32_t FloatBits(float f) {
    uint32_t bits;
    memcpy(&bits, &f, 4);
    return bits;
}

// Fills coll as it reads, so a refusal can leave it half filled; CollLoad then frees it and no
// caller sees the partial object.
bool Parse(MapCollision* coll, uint32_t bytes, const uint8_t data[]) {
    if (!data || bytes < HEADER_BYTES || ByteGetLe32(data) != COLL_MAGIC || data[4] != 0)
        return false;
    const uint32_t polygons = ByteGetLe16(data + 5);
    const uint32_t total = ByteGetLe16(data + 7);
    coll->polygons.Reserve(polygons);
    coll->points.SetCount(total);
    const uint8_t* p = data + HEADER_BYTES;
    const uint8_t* end = data + bytes;
    uint32_t nextPoint = 0;
    uint32_t flagged = 0;
    for (uint32_t i = 0; i < polygons; ++i) {
        if (p >= end)
            return false;
        const uint32_t n = *p++;
        // nextPoint never passes total, so the subtraction cannot wrap, and the check keeps the
        // writes below inside the points array.
        if (n > total - nextPoint)
            return false;
        coll->polygons.Add({i, n, nextPoint, 1});
        if (size_t(end - p) < size_t(n) * POINT_BYTES)
            return false;
        for (uint32_t k = 0; k < n; ++k, p += POINT_BYTES) {
            CollPoint& point = coll->points[nextPoint++];
            point.x = float(int32_t(ByteGetLe32(p)));
            point.y = float(int32_t(ByteGetLe32(p + 4)));
            point.flags = p[8];
            // A point with both flags set counts once, because it takes one id.
            flagged += (point.flags & 3) != 0;
        }
    }
    // Path-builder ids are 16 bits counted from 0x8000: more flagged points
    // would wrap to 0, which means "not flagged".
    if (flagged > COLL_MAX_FLAGGED) {
        LogWrite(LOG_ERROR, "Collision: %u flagged points, at most %u can be numbered", flagged, COLL_MAX_FLAGGED);
        return false;
    }
    return true;
}

}  // namespace

MapCollision* CollCreate() {
    return new MapCollision;
}

MapCollision* CollLoad(uint32_t bytes, const uint8_t data[], bool parse) {
    MapCollision* coll = CollCreate();
    if (parse && !Parse(coll, bytes, data)) {
        CollFree(coll);
        return nullptr;
    }
    return coll;
}

void CollFree(MapCollision* collision) {
    ASSERT(collision);
    delete collision;
}

// A flagged point adds its own position to the pairs, and the point after it adds another. For
// flagged A and B followed by plain C the list is A, B, B, C: B ends one pair and starts the next.
void CollBuildPathInput(const MapCollision* collision, TArray<CollPathVertex>* vertices, TArray<CollPathPair>* pairs) {
    if (!collision)
        return;
    // Declared outside the polygon loop, so a flagged last point pairs with the first point of the
    // next non-empty polygon.
    bool previousFlagged = false;
    // Counted in 32 bits and narrowed on storing. With the COLL_MAX_FLAGGED points that Parse
    // allows, the last id is 0xFFFF.
    uint32_t id = 0x8000;
    for (const CollPolygon& polygon : collision->polygons) {
        for (uint32_t k = 0; k < polygon.count; ++k) {
            const CollPoint& point = collision->points[polygon.first + k];
            CollPathVertex& vertex = vertices->Add({FloatBits(point.x), FloatBits(point.y), 0, 0, 0, 0, 0});
            if (previousFlagged) {
                pairs->Add({point.x, point.y});
                previousFlagged = false;
            }
            if (point.flags & 3) {
                // The marks are added, not OR-ed: both flags give 0xC + 0x14 = 0x20, while OR
                // would give 0x1C.
                if (point.flags & 1)
                    vertex.flags += 0xC;
                if (point.flags & 2)
                    vertex.flags += 0x14;
                vertex.id = uint16_t(id++);
                pairs->Add({point.x, point.y});
                previousFlagged = true;
            }
        }
        // Without this check an empty polygon would mark the previous polygon's last vertex a
        // second time, or ask an empty array for its last element.
        if (polygon.count)
            vertices->Last().flags += 2;
    }
}

void MapCollChunkCreate(MapDims, uint32_t, uint32_t, MsProgress*, MapData* map) {
    ASSERT(!map->collision);
    map->collision = CollCreate();
}

void MapCollChunkFree(uint32_t stage, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(map->collision);
    CollFree(map->collision);
    map->collision = nullptr;
}

bool MapCollChunkLoad(uint32_t stage, const char16_t[], uint32_t, uint32_t, const uint8_t[], const char16_t[],
                      MsProgress*, MapData* map) {
    ASSERTMSG(stage == MAP_STAGE_BLOAT, "No valid case for switch variable 'stage'");
    ASSERT(!map->collision);
    // A loaded map has no use for the outlines: the data is not read.
    map->collision = CollLoad(0, nullptr, false);
    return true;
}

bool MapCollChunkBloat(uint32_t stage, uint32_t mapType, uint32_t bytes, const uint8_t data[], const char16_t[],
                       MapBloatState* state, MsProgress*, TArray<uint8_t>* out) {
    if (stage != MAP_STAGE_BLOAT)
        return true;
    ASSERTMSG(mapType == MAP_TYPE_CLIENT || mapType == MAP_TYPE_FULL, "Cannot bloat server collision data");
    if (!data)
        return false;
    // The payload is copied out before it is parsed, so the bytes are already in the output when a
    // malformed one makes this return false.
    out->Add(data, bytes);
    MapCollision* coll = CollLoad(bytes, data, true);
    if (!coll)
        return false;
    // The state owns its outlines. The old object is freed only after the new one has parsed, so a
    // refused payload leaves the old one in place.
    if (state->collision)
        CollFree(state->collision);
    state->collision = coll;
    return true;
}
