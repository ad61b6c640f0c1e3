// The zone map's grids: slot rings, prop runs with their free lists, moving
// a level by strips or by a jump, following the eye, and the whole-map walk
// of ZnGetPlacements.
#include "Engine/Map/Zones/ZnMap.h"
#include "Engine/Map/Zones/ZnDraw.h"
#include "Engine/Map/Zones/ZnZonePop.h"

#include "Base/Rtl/Assert.h"

#include <algorithm>
#include <cmath>

namespace {

// Per-level inputs of ZnMapLevelK, which divides reach by divisor in whole numbers and then adds
// the last table's value. At detail 1, level 1 gives 4416 / 192 + 1 = 24 and level 4 gives 15360 /
// 1536 + 1 = 11.
constexpr uint32_t LEVEL_MULTIPLIER[ZONE_LEVEL_COUNT] = {1920, 4416, 7296, 12288, 15360};
constexpr uint32_t LEVEL_DIVISOR[ZONE_LEVEL_COUNT] = {96, 192, 384, 768, 1536};
constexpr uint32_t LEVEL_ADD[ZONE_LEVEL_COUNT] = {4, 1, 1, 1, 1};
// Replaces the level 0 multiplier from detail 2 up: detail 2 gives 7680 / 96 + 4 = 84 cells, where
// detail 1 gives 1920 / 96 + 4 = 24.
constexpr uint32_t GROUND_COVER_DETAIL_MULTIPLIER = 3840;
// Eye moves of more cells than this rebuild every level at once.
constexpr int32_t JUMP_CELLS = 32;

// Rectangles are half-open: x1 and y1 lie just outside, so equal edges hold no cell.
bool Empty(const MathRectI& r) {
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

bool Contains(const MathRectI& r, int32_t x, int32_t y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

MathRectI Clip(const MathRectI& r, const MathRectI& b) {
    MathRectI c = {std::max(r.x0, b.x0), std::max(r.y0, b.y0), std::min(r.x1, b.x1), std::min(r.y1, b.y1)};
    // An empty result becomes the all-zero rectangle, so two positions wholly outside the bounds
    // compare equal in ZnMapMoveLevel and cause no work.
    return Empty(c) ? MathRectI{0, 0, 0, 0} : c;
}

// a minus b as up to four rectangles: the rows below and above b, then the
// columns left and right of b within its rows.
std::vector<MathRectI> Minus(const MathRectI& a, const MathRectI& b) {
    std::vector<MathRectI> out;
    // The parts do not overlap, so no chunk is released or filled twice. For a = 0..10 by 0..10
    // and b = 2..12 by 0..10 only the third part is left, the columns 0 and 1.
    const MathRectI parts[4] = {
        {a.x0, a.y0, a.x1, std::min(a.y1, b.y0)},
        {a.x0, std::max(a.y0, b.y1), a.x1, a.y1},
        {a.x0, std::max(a.y0, b.y0), std::min(a.x1, b.x0), std::min(a.y1, b.y1)},
        {std::max(a.x0, b.x1), std::max(a.y0, b.y0), a.x1, std::min(a.y1, b.y1)},
    };
    for (const MathRectI& p : parts)
        if (!Empty(p))
            out.push_back(p);
    return out;
}

// The % operator keeps the sign of v, so a negative remainder is lifted by w: -3 with w = 48 gives
// 45.
int32_t Wrap(int64_t v, int32_t w) {
    const int64_t m = v % w;
    return int32_t(m < 0 ? m + w : m);
}

// The ring entry of a chunk. (px, py) is the ring position of the chunk (ox, oy), and the rest
// follow with wrap-around. One subtraction of W is enough only while x - ox and y - oy lie in 0 ..
// W - 1, which holds for chunks of the active rectangle. With W = 48, px = 45 and x - ox = 5 the
// column is 50 - 48 = 2.
uint32_t& Slot(ZnLevel* l, int32_t x, int32_t y) {
    int32_t i = l->px + (x - l->ox), j = l->py + (y - l->oy);
    if (i >= l->W)
        i -= l->W;
    if (j >= l->W)
        j -= l->W;
    ASSERTMSG(i >= 0 && i < l->W && j >= 0 && j < l->W, "index < m_count");
    return l->ring[size_t(j) * size_t(l->W) + size_t(i)];
}

// Copies a chunk's props into a run of exactly g records and points its slot there. The slot must
// be empty beforehand, since the old run would be overwritten in the ring without returning to the
// free list.
void Store(ZnMap* map, ZnLevel* l, int32_t x, int32_t y, const ZnChunkProps& props) {
    const uint32_t g = uint32_t(props.props.size());
    ASSERTMSG(g, "propCount");
    ASSERTMSG(g <= SLOTS_PER_CHUNK, "propCount <= SLOTS_PER_CHUNK");
    std::vector<ZnProp>& storage = map->storage[g];
    uint32_t run = map->freeHead[g];
    if (run != ~0u) {
        // A free run keeps the index of the next free one in its first prop's textureId; ~0u ends
        // the list. The last run released is the first reused.
        map->freeHead[g] = storage[run].textureId;
    } else {
        run = uint32_t(storage.size());
        // Growing can move the whole array, so ZnProp pointers taken earlier, the visible lists
        // among them, do not outlive a Store.
        storage.resize(storage.size() + g);
    }
    std::copy(props.props.begin(), props.props.end(), storage.begin() + run);
    // Slot word: run index in bits 0 to 23, occupancy in 24 to 28, prop count in 29 to 31. Run 12,
    // occupancy 3 and 2 props make 0x4300000C. Since g is at least 1, a zero word always means an
    // empty chunk.
    Slot(l, x, y) = run | (props.occupancy << 24) | (g << 29);
}

// Empties the chunks of r, which must still be addressed by the ring origin they were stored
// under. Models are closed here because a later Store copies new props over the run.
void Release(ZnMap* map, ZnLevel* l, const MathRectI& r) {
    for (int32_t y = r.y0; y < r.y1; ++y)
        for (int32_t x = r.x0; x < r.x1; ++x) {
            uint32_t& slot = Slot(l, x, y);
            const uint32_t g = slot >> 29;
            if (!g)
                continue;
            const uint32_t run = slot & 0xFFFFFF;
            for (uint32_t i = 0; i < g; ++i)
                ZnPropReleaseModel(&map->storage[g][run + i]);
            map->storage[g][run].textureId = map->freeHead[g];
            map->freeHead[g] = run;
            slot = 0;
        }
}

void Collect(IZones* zones, uint32_t level, int32_t x, int32_t y, const ZnChunkProps& props) {
    ZnMap* map = &zones->map;
    // Neighbouring tiles of ZnGetPlacements share coarse chunks, so each chunk is reported only
    // the first time it is filled.
    if (!map->collected.insert({level, x, y}).second)
        return;
    for (const ZnProp& p : props.props) {
        // The prop's variant counts from its entry's first one, while flags and names are indexed
        // across the whole definition.
        const uint32_t variant = p.entry->firstVariant + p.variant;
        if (p.def->flags[variant] & VARIANT_FLAG_NOT_COLLECTED)
            continue;
        const float radius = p.scale * ZnRegistryGetModelInfo(&zones->registry, p.def->variantNames[variant]).radius;
        if (map->obstaclesOnly && radius == 0)
            continue;
        ZnPlacement out;
        out.name = &p.def->variantNames[variant];
        out.position = p.position;
        out.forward = p.forward;
        out.up = p.up;
        out.radius = radius;
        out.scale = p.scale;
        map->collect->push_back(out);
    }
}

// Fills the chunks of r, which must be empty. The level's active rectangle has to include r
// already, because the lookup answers only for active chunks; those not filled yet read as empty.
// Callers go from the coarsest level to the finest, so a chunk is made with the coarser levels in
// place.
void Populate(IZones* zones, uint32_t level, const MathRectI& r) {
    ZnMap* map = &zones->map;
    ZnLevel* l = &map->levels[level];
    const ZnChunkLookup lookup = [zones](uint32_t lv, int32_t x, int32_t y, ZnChunkView* view) {
        return ZnMapGetChunkProps(zones, lv, x, y, view);
    };
    ZnChunkProps props;
    for (int32_t y = r.y0; y < r.y1; ++y)
        for (int32_t x = r.x0; x < r.x1; ++x) {
            ZnPopulateChunk(zones, level, x, y, lookup, &props);
            if (map->collect)
                Collect(zones, level, x, y, props);
            if (!props.props.empty())
                Store(map, l, x, y, props);
        }
}

// Moves the ring's origin without clearing any slot, so the level's chunks must have been released
// first.
void ResetRing(ZnLevel* l, const MathRectI& r) {
    l->ox = r.x0;
    l->oy = r.y0;
    l->px = l->py = 0;
}

// Rounds down for negative values too: -1 by 4 gives -1, where integer division would give 0 and
// make the block around zero twice as wide.
int32_t FloorDiv(int32_t v, int32_t d) {
    return int32_t(std::floor(double(v) / d));
}

int32_t Cell(float v) {
    const double c = std::floor(double(v) / ZONE_CHUNK_SIZE);
    // The clamp comes before the conversion, as a double beyond the int32_t range has no defined
    // result.
    return int32_t(std::clamp(c, -1e9, 1e9));
}

}  // namespace

int32_t ZnMapLevelK(uint32_t level, uint32_t detail) {
    const uint32_t reach = (level == 0 && detail > 1) ? detail * GROUND_COVER_DETAIL_MULTIPLIER
                                                      : detail * LEVEL_MULTIPLIER[level];
    return int32_t(reach / LEVEL_DIVISOR[level] + LEVEL_ADD[level]);
}

void ZnMapInit(IZones* zones, bool withLevels) {
    ZnMap* map = &zones->map;
    map->mapRect = zones->mapRect;
    map->flags = zones->paramFlags;
    map->detail = ZnGetDetail();
    map->hasLevels = withLevels;
    if (!withLevels)
        return;
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level) {
        ZnLevel* l = &map->levels[level];
        l->bounds = ZnLevelBounds(zones->mapRect, level);
        l->K = ZnMapLevelK(level, map->detail);
        // Twice K is the full width of the rectangle ZnMapMoveLevel wants, so no two active chunks
        // share a slot.
        l->W = 2 * l->K;
        l->ring.assign(size_t(l->W) * size_t(l->W), 0);
    }
    const MathRect& r = zones->mapRect;
    // Starts the eye one map width before x0 and one map height past y1, so a first eye inside the
    // map counts as a move. For a map of -12288 .. 12288 this is (-36864, 36864).
    map->eye = {2 * r.x0 - r.x1, 2 * r.y1 - r.y0, 0};
    map->target = {0, 0, 0};
    map->propsInvalid = true;
}

// Rebuilds the chunks already active from the imported data; a level with an empty active
// rectangle is left as it is.
void ZnMapFinishImport(IZones* zones) {
    ZnMap* map = &zones->map;
    if (!map->hasLevels)
        return;
    for (uint32_t level = ZONE_LEVEL_COUNT; level-- > 0;) {
        ZnLevel* l = &map->levels[level];
        Release(map, l, l->active);
        Populate(zones, level, l->active);
    }
    map->propsInvalid = true;
}

void ZnMapDestroy(IZones* zones) {
    ZnMap* map = &zones->map;
    // The lists point into the storage cleared below, so they go first.
    map->visible[0].clear();
    map->visible[1].clear();
    ZnReleaseGroundCover(zones);
    for (uint32_t g = 0; g <= SLOTS_PER_CHUNK; ++g) {
        // The walk takes whole arrays, so it also reaches props in freed runs, whose models
        // Release has already closed.
        for (ZnProp& prop : map->storage[g])
            ZnPropReleaseModel(&prop);
        map->storage[g].clear();
        map->freeHead[g] = ~0u;
    }
    for (ZnLevel& l : map->levels) {
        l.ring.clear();
        l.active = {};
    }
}

// Returns false, leaving the view untouched, for chunks that are inactive or empty. The view
// points into the storage and holds only until chunks are next stored or released.
bool ZnMapGetChunkProps(const IZones* zones, uint32_t level, int32_t x, int32_t y, ZnChunkView* view) {
    const ZnMap* map = &zones->map;
    if (!map->hasLevels || level >= ZONE_LEVEL_COUNT)
        return false;
    ZnLevel* l = const_cast<ZnLevel*>(&map->levels[level]);
    // Must precede Slot, which is only meaningful for chunks inside the active rectangle.
    if (!Contains(l->active, x, y))
        return false;
    const uint32_t slot = Slot(l, x, y);
    const uint32_t g = slot >> 29;
    if (!g)
        return false;
    ASSERTMSG(g <= SLOTS_PER_CHUNK, "*propCount <= SLOTS_PER_CHUNK");
    *view = {&map->storage[g][slot & 0xFFFFFF], g, (slot >> 24) & 0x1F};
    return true;
}

ZnProp* ZnMapChunkPropsForDraw(IZones* zones, uint32_t level, int32_t x, int32_t y, uint32_t* count) {
    ZnChunkView view;
    if (!ZnMapGetChunkProps(zones, level, x, y, &view))
        return nullptr;
    *count = view.count;
    return const_cast<ZnProp*>(view.props);
}

// Centres a level on chunk (cx, cy), clipped to the map. If old and new rectangles overlap, only
// the strips change: with K = 24 and cx going from 10 to 12, columns -14 and -13 are released and
// 34 and 35 filled, in the slots just freed.
void ZnMapMoveLevel(IZones* zones, uint32_t level, int32_t cx, int32_t cy) {
    ZnMap* map = &zones->map;
    ZnLevel* l = &map->levels[level];
    const MathRectI wanted = {cx - l->K, cy - l->K, cx + l->K, cy + l->K};
    const MathRectI n = Clip(wanted, l->bounds);
    const MathRectI a = l->active;
    if (n.x0 == a.x0 && n.y0 == a.y0 && n.x1 == a.x1 && n.y1 == a.y1)
        return;
    const MathRectI both = Clip(a, n);
    if (!Empty(a) && !Empty(n) && !Empty(both)) {
        for (const MathRectI& r : Minus(a, n))
            Release(map, l, r);
        // Origin and ring position shift by the same amount, so kept chunks stay in their slots.
        // The strips leaving had to be released before this, under the old origin.
        l->ox += n.x0 - a.x0;
        l->oy += n.y0 - a.y0;
        l->px = Wrap(int64_t(l->px) + n.x0 - a.x0, l->W);
        l->py = Wrap(int64_t(l->py) + n.y0 - a.y0, l->W);
        l->active = n;
        for (const MathRectI& r : Minus(n, a))
            Populate(zones, level, r);
        return;
    }
    if (!Empty(a))
        Release(map, l, a);
    ResetRing(l, n);
    l->active = n;
    if (!Empty(n))
        Populate(zones, level, n);
}

namespace {

// Whether the visibility differs from the one the visible lists were built
// from; the new one is kept either way. No pyramid (everything seen) is a
// visibility of its own.
bool VisibilityChanged(ZnMap* map, const ZnVisLevels* vis) {
    // Compares the bits themselves, not the pointers, since a caller may refill the same buffer.
    // The presence flags and sizes keep differently shaped pyramids from comparing equal.
    std::vector<uint32_t>& next = map->visNext;
    next.clear();
    next.push_back(vis ? 1 : 0);
    if (vis)
        for (uint32_t kind = 0; kind < 2; ++kind)
            for (uint32_t level = 0; level < ZN_VIS_LEVELS; ++level) {
                const uint32_t* bits = vis->bits[kind][level];
                next.push_back(bits ? 1 : 0);
                next.push_back(vis->wordsPerRow[level]);
                next.push_back(vis->side[level]);
                if (bits)
                    next.insert(next.end(), bits, bits + size_t(vis->wordsPerRow[level]) * vis->side[level]);
            }
    if (next == map->visSeen)
        return false;
    // Swapping keeps both buffers' memory for the next call.
    map->visSeen.swap(next);
    return true;
}

}  // namespace

void ZnUpdateView(IZones* zones, const MathVec3& eye, const MathVec3& target, const ZnVisLevels* vis) {
    ASSERTMSG(zones, "zones");
    ZnMap* map = &zones->map;
    if (!map->hasLevels)
        return;
    const bool sameEye = eye.x == map->eye.x && eye.y == map->eye.y && eye.z == map->eye.z;
    if (sameEye) {
        if (target.x != map->target.x || target.y != map->target.y || target.z != map->target.z) {
            map->target = target;
            map->propsInvalid = true;
        }
    } else {
        // The old cell has to be read before map->eye is overwritten.
        const int32_t ax = Cell(map->eye.x), ay = Cell(map->eye.y);
        const int32_t bx = Cell(eye.x), by = Cell(eye.y);
        map->eye = eye;
        map->target = target;
        map->propsInvalid = true;
        if (ax != bx || ay != by) {
            const bool jump = std::abs(int64_t(bx) - ax) > JUMP_CELLS || std::abs(int64_t(by) - ay) > JUMP_CELLS;
            // Coarse levels move first, and each only when the eye enters another of its chunks.
            // The shift rounds down, so cell -1 lies in chunk -1 at every level.
            for (uint32_t level = ZONE_LEVEL_COUNT - 1; level >= 1; --level)
                if (jump || (ax >> level) != (bx >> level) || (ay >> level) != (by >> level))
                    ZnMapMoveLevel(zones, level, bx >> level, by >> level);
            // Level 0 moves in blocks of 4 cells: eye cells 4 to 7 all centre it on 4. At detail 1
            // it then reaches cell 27, still 20 cells ahead of an eye in cell 7.
            if (jump || FloorDiv(ax, 4) != FloorDiv(bx, 4) || FloorDiv(ay, 4) != FloorDiv(by, 4))
                ZnMapMoveLevel(zones, 0, 4 * FloorDiv(bx, 4), 4 * FloorDiv(by, 4));
        }
    }
    // The map's visibility changes under a still camera too: the first
    // frame after a load sees everything, a sweep follows the water level.
    if (VisibilityChanged(map, vis))
        map->propsInvalid = true;
    if (map->propsInvalid) {
        MathVec3 d = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
        map->distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // With the eye on the target the direction stays zero instead of dividing by zero.
        if (map->distance > 0)
            d = {d.x / map->distance, d.y / map->distance, d.z / map->distance};
        map->direction = d;
        map->propsInvalid = false;
        ZnMapRebuildVisibleLists(zones, vis);
    }
}

// Appends the placements of the whole map from minLevel up, by filling it tile by tile through the
// levels' own rings. The camera's chunks are given up meanwhile and rebuilt at the end.
void ZnGetPlacements(IZones* zones, uint32_t minLevel, bool obstaclesOnly, std::vector<ZnPlacement>* out) {
    ASSERTMSG(zones, "zones");
    ASSERTMSG(minLevel < ZONE_LEVEL_COUNT, "minMipLevel < ZONE_LEVEL_COUNT");
    ASSERTMSG(out, "placementArray");
    ZnMap* map = &zones->map;
    if (!map->hasLevels)
        return;
    map->collect = out;
    map->obstaclesOnly = obstaclesOnly;
    MathRectI remembered[ZONE_LEVEL_COUNT];
    for (uint32_t level = ZONE_LEVEL_COUNT; level-- > minLevel;) {
        ZnLevel* l = &map->levels[level];
        remembered[level] = l->active;
        Release(map, l, l->active);
        l->active = {};
    }
    const ZnLevel& base = map->levels[minLevel];
    for (int32_t y = base.bounds.y0; y < base.bounds.y1; y += base.W)
        for (int32_t x = base.bounds.x0; x < base.bounds.x1; x += base.W) {
            MathRectI r[ZONE_LEVEL_COUNT];
            r[minLevel] = Clip({x, y, x + base.W, y + base.W}, base.bounds);
            for (uint32_t level = minLevel + 1; level < ZONE_LEVEL_COUNT; ++level) {
                const MathRectI& f = r[level - 1];
                // The parents of the finer rectangle, rounded outwards, plus one more column and
                // row on the low side: 0 .. 48 becomes -1 .. 24.
                r[level] = Empty(f) ? MathRectI{0, 0, 0, 0}
                                    : Clip({FloorDiv(f.x0, 2) - 1, FloorDiv(f.y0, 2) - 1, FloorDiv(f.x1 + 1, 2),
                                            FloorDiv(f.y1 + 1, 2)},
                                           map->levels[level].bounds);
            }
            for (uint32_t level = ZONE_LEVEL_COUNT; level-- > minLevel;) {
                ZnLevel* l = &map->levels[level];
                ResetRing(l, r[level]);
                l->active = r[level];
                Populate(zones, level, r[level]);
            }
            // The next tile resets the ring origins, so this one has to be emptied first.
            for (uint32_t level = ZONE_LEVEL_COUNT; level-- > minLevel;) {
                ZnLevel* l = &map->levels[level];
                Release(map, l, r[level]);
                l->active = {};
            }
        }
    // Collecting ends before the camera's chunks are refilled, or their props would be appended a
    // second time.
    map->collect = nullptr;
    map->collected.clear();
    for (uint32_t level = ZONE_LEVEL_COUNT; level-- > minLevel;) {
        ZnLevel* l = &map->levels[level];
        ResetRing(l, remembered[level]);
        l->active = remembered[level];
        Populate(zones, level, remembered[level]);
    }
    // The refilled props may sit in other runs, so the next ZnUpdateView has to rebuild the
    // visible lists.
    map->propsInvalid = true;
}

// Counts freed runs as well, because Release keeps them for reuse without shrinking the storage.
size_t ZnMapStoredRecords(const IZones* zones) {
    size_t n = 0;
    for (uint32_t g = 1; g <= SLOTS_PER_CHUNK; ++g)
        n += zones->map.storage[g].size();
    return n;
}
