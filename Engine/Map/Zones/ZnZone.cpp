// Zone records and their coverage masks: creation, the mask built cell by
// cell from the tree, the chunk classification population asks for, and
// releasing the set.
#include "Engine/Map/Zones/ZnZone.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Masks of all zones together may cover the map's cells this many times.
constexpr uint64_t MASK_BUDGET_MAPS = 16;
constexpr uint64_t MASK_BUDGET_SLACK = 4096;

// The extra 4 cells of width cover the partial cell at an edge and the rounding of mask rows to a
// multiple of 4; the extra row covers a partial cell in height. A map 3072 units square gives 20 x
// 17 cells at 2 bits each, 85 bytes, so ZnZoneSetInit sets a budget of 16 * 85 + 4096 = 5456. NaN
// sizes fail the comparison and give 0.
uint64_t MapMaskBytes(const MathRect& r) {
    const double w = std::ceil(double(r.x1 - r.x0) / ZONE_MASK_CELL) + 4;
    const double h = std::ceil(double(r.y1 - r.y0) / ZONE_MASK_CELL) + 1;
    return w > 0 && h > 0 ? uint64_t(w * h / 4) : 0;
}

// One edge that is partly inside and partly outside settles the cell as partial at once. When no
// edge is split but at least one lies outside, the corner (X, Y) alone decides between partial and
// outside.
uint32_t ComputeCell(ZnZoneSet* set, const ZnZone* zone, int32_t cx, int32_t cy) {
    const float X = ZONE_MASK_CELL * float(cx);
    const float Y = ZONE_MASK_CELL * float(cy);
    const float c = ZONE_MASK_CELL;
    const ZnSegment edges[4] = {{X, Y, c, 0}, {X, Y + c, c, 0}, {X, Y + c, 0, -c}, {X + c, Y + c, 0, -c}};
    bool allInside = true;
    for (const ZnSegment& e : edges) {
        const ZnSegmentClass k = ZnZoneClassifySegment(set, zone, e);
        if (k.someInside && !k.noneOutside)
            return ZONE_CELL_PARTIAL;
        allInside = allInside && k.noneOutside;
    }
    if (allInside)
        return ZONE_CELL_INSIDE;
    return ZnZoneContainsPoint(set, zone, {X, Y}) ? ZONE_CELL_PARTIAL : ZONE_CELL_OUTSIDE;
}

// The zone's tree must already be complete, because every cell is classified by walking it. On
// false no mask bytes have been added, though zone->cells is already set.
bool BuildMask(ZnZoneSet* set, ZnZone* zone, const MathVec2 p[], uint32_t count) {
    ASSERTMSG(count, "vertexCount");
    MathRect bounds = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (uint32_t i = 1; i < count; ++i) {
        bounds.x0 = std::min(bounds.x0, p[i].x);
        bounds.y0 = std::min(bounds.y0, p[i].y);
        bounds.x1 = std::max(bounds.x1, p[i].x);
        bounds.y1 = std::max(bounds.y1, p[i].y);
    }
    zone->cells = ZnZoneMaskCells(set->mapRect, bounds);
    const MathRectI& r = zone->cells;
    // Widths are multiples of 4, so each row ends on a byte boundary: 8 cells take 2 bytes.
    // CellNumber holds a side to 2^30 cells, so the product cannot wrap in 64 bits.
    const uint64_t rowBytes = uint64_t(r.x1 - r.x0) / 4;
    const uint64_t bytes = rowBytes * uint64_t(r.y1 - r.y0);
    if (set->masks.size() + bytes > set->maskBudget)
        return false;
    zone->maskOffset = uint32_t(set->masks.size());
    set->masks.resize(set->masks.size() + bytes, 0);
    // Taken after the resize, which may move the array; nothing in the loop below grows it.
    uint8_t* mask = set->masks.data() + zone->maskOffset;
    // Four codes share a byte, the first in its top two bits: cell 5 goes to byte 1, shifted left
    // by 4. The new bytes start at zero, so OR is enough. ZnZoneMaskCode reads the same layout.
    uint64_t k = 0;
    for (int32_t cy = r.y0; cy < r.y1; ++cy)
        for (int32_t cx = r.x0; cx < r.x1; ++cx, ++k)
            mask[k / 4] |= uint8_t(ComputeCell(set, zone, cx, cy) << (6 - 2 * (k % 4)));
    return true;
}

}  // namespace

// Must run before any zone with a computed mask is created: until then the budget is 0 and every
// mask that needs bytes is refused.
void ZnZoneSetInit(ZnZoneSet* set, const MathRect& mapRect, bool withPartition) {
    set->mapRect = mapRect;
    set->maskBudget = MASK_BUDGET_MAPS * MapMaskBytes(mapRect) + MASK_BUDGET_SLACK;
    PartitionInit(&set->partition);
    if (withPartition) {
        // Cells of 16 map tiles, 1536 units a side.
        PartitionCreate(&set->partition, mapRect, 16);
        set->hasPartition = true;
    }
}

void ZnZoneSetReleaseAll(ZnZoneSet* set, ZnDefTable* defs) {
    if (defs)
        ZnDefDeleteUnreferenced(defs);
    for (ZnZone* zone : set->zones) {
        if (zone->def)
            ZnDefRelease(zone->def);
        zone->def = nullptr;
        // The entry is a member of the zone record, so it has to leave the partition before
        // pool.clear() destroys it.
        if (set->hasPartition)
            PartitionRemove(&set->partition, &zone->entry);
    }
    set->zones.clear();
    set->pool.clear();
    if (set->hasPartition)
        PartitionDestroy(&set->partition);
    set->hasPartition = false;
}

// The arrays may move here, which is harmless to the zones because they hold indices into them.
// The pool is left alone, so ZnZone pointers stay valid.
void ZnZoneSetTrim(ZnZoneSet* set) {
    set->vertices.shrink_to_fit();
    set->masks.shrink_to_fit();
    set->nodes.shrink_to_fit();
    set->zones.shrink_to_fit();
}

// A cell number from a coordinate of file data: values past any real map
// are held at +-2^29 cells (so widths stay within int32) and NaN gives 0,
// making the conversion defined; the mask checks then refuse such a zone.
static int32_t CellNumber(float cells) {
    constexpr float kLimit = float(1 << 29);
    // NaN passes through clamp unchanged, and converting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(cells))
        return 0;
    return int32_t(std::clamp(cells, -kLimit, kLimit));
}

MathRectI ZnZoneMaskCells(const MathRect& mapRect, const MathRect& b) {
    const float left = std::max(mapRect.x0, b.x0);
    const float right = std::min(mapRect.x1, b.x1);
    const float bottom = std::max(mapRect.y0, b.y0);
    const float top = std::min(mapRect.y1, b.y1);
    MathRectI r;
    r.x0 = CellNumber(std::floor(left / ZONE_MASK_CELL));
    r.y0 = CellNumber(std::floor(bottom / ZONE_MASK_CELL));
    // When the clipped range is reversed, the maximum turns it into an empty one instead of a
    // negative width.
    r.x1 = std::max(r.x0, CellNumber(std::ceil(right / ZONE_MASK_CELL)));
    r.y1 = std::max(r.y0, CellNumber(std::ceil(top / ZONE_MASK_CELL)));
    // Rounds the width up to whole mask bytes. With the map starting at 0, bounds from x = 200 to
    // 1000 give cells 1 to 6, a width of 5, which becomes 8 and moves x1 to 9. The rectangle may
    // thus pass the map's edge by up to 3 cells.
    r.x1 = r.x0 + ((r.x1 - r.x0 + 3) & ~3);
    return r;
}

ZnZone* ZnZoneCreate(ZnZoneSet* set, ZnDef* def, uint32_t count, const MathVec2 p[], uint32_t seed,
                     float surfaceHeight, bool computeMask, uint32_t maskOffset, const MathRectI& cells) {
    ZnZone& zone = set->pool.emplace_back();
    zone.entry = PartitionEntry{};
    zone.entry.item = &zone;
    zone.seed = seed;
    zone.surfaceHeight = surfaceHeight;
    zone.vertexCount = count;
    zone.firstVertex = uint32_t(set->vertices.size());
    // The caller's vertices must not lie in set->vertices itself, since this insert may move that
    // array while p is still needed below.
    set->vertices.insert(set->vertices.end(), p, p + count);
    zone.bspRoot = ZnZoneBuildBsp(set, count, p);
    if (computeMask) {
        if (!BuildMask(set, &zone, p, count)) {
            // The zone is not yet listed, in the partition or holding a definition reference, so
            // dropping its record leaves no pointer to it behind.
            set->pool.pop_back();
            return nullptr;
        }
    } else {
        zone.maskOffset = maskOffset;
        zone.cells = cells;
    }
    zone.def = def;
    if (def)
        ZnDefAddRef(def);
    set->zones.push_back(&zone);
    return &zone;
}

// ZnZoneCreate does not do this, and population finds zones only through the partition. The
// rectangle spans the whole polygon and is not clipped to the map.
void ZnZoneAddToPartition(ZnZoneSet* set, ZnZone* zone) {
    const MathVec2* p = &set->vertices[zone->firstVertex];
    MathRect b = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (uint32_t i = 1; i < zone->vertexCount; ++i) {
        b.x0 = std::min(b.x0, p[i].x);
        b.y0 = std::min(b.y0, p[i].y);
        b.x1 = std::max(b.x1, p[i].x);
        b.y1 = std::max(b.y1, p[i].y);
    }
    PartitionUpdateRect(&set->partition, &zone->entry, b);
}

uint32_t ZnZoneMaskCode(const ZnZoneSet* set, const ZnZone* zone, int32_t cx, int32_t cy) {
    const MathRectI& r = zone->cells;
    // With cells from x 1 to 9 and y from 0, cell (3, 1) is k = 8 + 2 = 10: byte 2, shifted right
    // by 2. A cell left of or below the rectangle would wrap to a huge index.
    const uint64_t k = uint64_t(cy - r.y0) * uint64_t(r.x1 - r.x0) + uint64_t(cx - r.x0);
    return (set->masks[zone->maskOffset + k / 4] >> (6 - 2 * (k % 4))) & 3;
}

uint32_t ZnZoneClassifyChunk(const ZnZoneSet* set, const ZnZone* zone, uint32_t level, int32_t cx, int32_t cy) {
    int64_t x0, y0, span;
    if (level == 0) {
        // Arithmetic shifts: chunk -1 lies in mask cell -1.
        x0 = cx >> 1;
        y0 = cy >> 1;
        span = 1;
    } else {
        // A level 1 chunk is exactly one mask cell, and each further level doubles the span: level
        // 3 covers 4 x 4 cells. At level 0 four chunks share one cell and its code.
        span = int64_t(1) << (level - 1);
        x0 = int64_t(cx) * span;
        y0 = int64_t(cy) * span;
    }
    const MathRectI& r = zone->cells;
    const int64_t ax0 = std::max<int64_t>(x0, r.x0), ay0 = std::max<int64_t>(y0, r.y0);
    const int64_t ax1 = std::min<int64_t>(x0 + span, r.x1), ay1 = std::min<int64_t>(y0 + span, r.y1);
    if (ax0 >= ax1 || ay0 >= ay1)
        return ZONE_CELL_OUTSIDE;
    bool anyInside = false;
    for (int64_t y = ay0; y < ay1; ++y)
        for (int64_t x = ax0; x < ax1; ++x) {
            const uint32_t code = ZnZoneMaskCode(set, zone, int32_t(x), int32_t(y));
            if (code == ZONE_CELL_PARTIAL)
                return ZONE_CELL_PARTIAL;
            anyInside = anyInside || code == ZONE_CELL_INSIDE;
        }
    if (!anyInside)
        return ZONE_CELL_OUTSIDE;
    // Cells beyond the rectangle count as outside. A level 2 chunk spans 4 cells; if only 2 of
    // them lie in the rectangle, it is partial even when both are inside.
    if ((ax1 - ax0) * (ay1 - ay0) < span * span)
        return ZONE_CELL_PARTIAL;
    return ZONE_CELL_INSIDE;
}
