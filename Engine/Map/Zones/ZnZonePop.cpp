// Zone population: the zones near a chunk, the candidates each entry of
// their definitions may fill, the tests a candidate passes (zone, coarser
// props, terrain) and the placed prop's orientation and scale. The order of
// the random draws is part of the result: every client must draw the same.
#include "Engine/Map/Zones/ZnZonePop.h"

#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnQueryGrid.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Rand.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>

namespace {

// Lower corners of the five candidate squares, as fractions of the chunk side. With CANDIDATE_SIDE
// added, square 0 reaches y = 1.2 and square 1 reaches x = 1.2, so these two hang over into the
// chunks above and to the right. CollidesWithCoarser relies on that, as well as on their numbers
// as occupancy bits.
constexpr float CANDIDATE_X[ZONE_CANDIDATES] = {0.6f, 0.8f, 0.4f, 0.0f, 0.2f};
constexpr float CANDIDATE_Y[ZONE_CANDIDATES] = {0.8f, 0.2f, 0.4f, 0.6f, 0.0f};
constexpr float CANDIDATE_SIDE = 0.4f;
constexpr float TWO_PI = 6.28318530718f;
constexpr float DARK_MAX_SIZE = 76.8f;
constexpr float DEEP_MARGIN = 120.0f;
constexpr float SURFACE_MARGIN = 16.0f;

struct Triple {
    ZnZone* zone;
    const ZnDefModel* entry;
    uint32_t coverage;
};

float ChunkSide(uint32_t level) {
    return ZONE_CHUNK_SIZE * float(1u << level);
}

// Only pattern 0 draws from the generator, so the pattern also determines how many draws a
// candidate uses. The noise patterns take the chunk's coordinates and the seed, not the
// candidate's number. Results may exceed 1, which PlaceProps treats as no prop.
float PatternValue(uint32_t pattern, RandPm* rng, int32_t x, int32_t y, uint32_t seed) {
    switch (pattern) {
    case 0:
        return RandPmGetFloat(rng);
    case 1:
        return ZnNoise(x, y, seed, 0.5f) + ZnNoise(x, y, seed, 0.125f);
    case 2:
        return 2.0f * ZnNoise(x, y, seed, 0.5f);
    case 3:
        return 2.5f * ZnNoise(x, y, seed, 0.5f);
    default:
        // The import refuses patterns above 4.
        return 1.0f;
    }
}

bool Collides(const ZnChunkView& chunk, uint32_t index, MathVec2 p, float r) {
    if (index >= chunk.count)
        return false;
    const ZnProp& prop = chunk.props[index];
    const float dx = p.x - prop.position.x, dy = p.y - prop.position.y;
    // The placed prop's exclusion radius and the candidate's radius add up: 30 and 10 keep centres
    // 40 apart, and exactly 40 is allowed.
    const float reach = prop.entry->exclusionRadius + r;
    return dx * dx + dy * dy < reach * reach;
}

// Climbs from the chunk through its ancestors, testing all props of each, and then the neighbour
// whose overhanging square may reach in. An empty lookup skips the test altogether.
bool CollidesWithCoarser(const IZones* zones, const ZnChunkLookup& coarser, MathVec2 p, float r, uint32_t level,
                         int32_t x, int32_t y) {
    if (!coarser)
        return false;
    ZnChunkView view;
    for (uint32_t i = level + 1; i < ZONE_LEVEL_COUNT; ++i) {
        // The chunk's quadrant in its parent, taken before the shifts: bit 0 is the right half,
        // bit 1 the upper half. Chunk (5, 2) is quadrant 1 of parent (2, 1).
        const uint32_t q = uint32_t(x & 1) + 2 * uint32_t(y & 1);
        // Arithmetic shifts round down: chunk -1's parent is -1.
        x >>= 1;
        y >>= 1;
        if (coarser(i, x, y, &view))
            for (uint32_t k = 0; k < view.count; ++k)
                if (Collides(view, k, p, r))
                    return true;
        // Keeps the lookup from being asked for a neighbour past the map's lower or left edge. The
        // lower right quadrant looks at square 0 of the chunk below, the lower left one at square
        // 1 of the chunk to the left.
        const MathRectI bounds = ZnLevelBounds(zones->mapRect, i);
        if (q == 1 && y > bounds.y0 && coarser(i, x, y - 1, &view) && (view.occupancy & 1) &&
            Collides(view, 0, p, r))
            return true;
        if (q == 0 && x > bounds.x0 && coarser(i, x - 1, y, &view) && (view.occupancy & 2) &&
            Collides(view, (view.occupancy & 1) ? 1 : 0, p, r))
            return true;
    }
    return false;
}

// The terrain's sample rectangle under a prop; false when it is empty.
bool SampleRect(const TrnTerrain* t, const MathRect& m, float px, float py, float r, uint32_t rect[4]) {
    // Columns count from the map's left edge and rows from its top, so y is turned round. Each
    // range is half-open and reaches one sample further right and down. On a map starting at 0, x
    // = 200 with radius 10 gives floor(190 / 96) = 1 to ceil(306 / 96) = 4, columns 1 to 3.
    const float s = ZONE_CHUNK_SIZE;
    const int64_t c0 = int64_t(std::floor((std::max(px - r, m.x0) - m.x0) / s));
    const int64_t c1 = int64_t(std::ceil((std::min(px + r + s, m.x1) - m.x0) / s));
    const int64_t r0 = int64_t(std::floor((m.y1 - std::min(py + r, m.y1)) / s));
    const int64_t r1 = int64_t(std::ceil((m.y1 - std::max(py - r - s, m.y0)) / s));
    const int64_t w = int64_t(t->dims[0]) + 1, h = int64_t(t->dims[1]) + 1;
    rect[0] = uint32_t(std::clamp<int64_t>(c0, 0, w));
    rect[1] = uint32_t(std::clamp<int64_t>(r0, 0, h));
    rect[2] = uint32_t(std::clamp<int64_t>(c1, 0, w));
    rect[3] = uint32_t(std::clamp<int64_t>(r1, 0, h));
    return rect[0] < rect[2] && rect[1] < rect[3];
}

// Applies the tests in order: map bounds, tile types, heights, slope, darkness. Without a terrain,
// or with an empty sample rectangle, the prop is accepted untested. The normal is written only
// when a slope flag asks for it, and haveNormal then spares the caller a second query.
uint32_t TerrainTest(const IZones* zones, MathVec2 p, float r, float h, uint32_t flags, MathVec3* normal,
                     bool* haveNormal) {
    const MathRect& m = zones->mapRect;
    // Written as a negated conjunction so that a NaN position is refused too.
    if (!(p.x >= m.x0 && p.x < m.x1 && p.y >= m.y0 && p.y < m.y1))
        return ZN_TERRAIN_REJECT;
    const TrnTerrain* t = zones->zoneSet.terrain;
    if (!t)
        return ZN_TERRAIN_ACCEPT;
    uint32_t rect[4];
    if (!SampleRect(t, m, p.x, p.y, r, rect))
        return ZN_TERRAIN_ACCEPT;
    const uint32_t samples = (rect[2] - rect[0]) * (rect[3] - rect[1]);
    uint32_t typeCount = 0;
    const int32_t* types = TrnGetTileTypes(t, &typeCount);
    TiledIter<uint8_t> tiles;
    TrnByteIterBegin(&tiles, t, rect[0], rect[1], rect[2], rect[3]);
    for (uint32_t i = 0; i < samples; ++i, TiledIterNext(&tiles)) {
        const uint32_t id = *tiles.cur;
        // A tile id past the type list would read past it: no prop there.
        if (id >= typeCount)
            return ZN_TERRAIN_REJECT;
        const uint32_t type = uint32_t(types[id]);
        if (((type & 0x2) && !(flags & VARIANT_FLAG_ALLOW_TILE_BIT_2)) ||
            ((flags & VARIANT_FLAG_NEED_TILE_BIT_40) && !(type & 0x40)))
            return ZN_TERRAIN_REJECT;
    }
    if (!(flags & VARIANT_FLAG_NO_HEIGHT_TEST)) {
        TiledIter<float> heights;
        TrnHeightIterBegin(&heights, t, rect[0], rect[1], rect[2], rect[3]);
        for (uint32_t i = 0; i < samples; ++i, TiledIterNext(&heights)) {
            const float v = *heights.cur;
            // Every sample must pass, and the deep flag wins over the others. Up is negative z, so
            // larger values lie lower. For a zone height of 0, the deep case needs samples of at
            // least 120, the zone height and surface flags at least 0, and props with none of
            // these at most -16.
            if (flags & VARIANT_FLAG_HEIGHT_MIN_DEEP) {
                if (v < h + DEEP_MARGIN)
                    return ZN_TERRAIN_REJECT;
            } else if (flags & (VARIANT_FLAG_AT_ZONE_HEIGHT | VARIANT_FLAG_HEIGHT_MIN_SURFACE)) {
                if (v < h)
                    return ZN_TERRAIN_REJECT;
            } else if (v > h - SURFACE_MARGIN) {
                return ZN_TERRAIN_REJECT;
            }
        }
    }
    if (flags & (VARIANT_FLAG_GENTLE_ONLY | VARIANT_FLAG_STEEP_ONLY)) {
        TrnQueryNormalAtPoint(t, p, normal);
        *haveNormal = true;
        if (!ZnSlopeAllowed(flags, *normal))
            return ZN_TERRAIN_REJECT;
    }
    // Larger props are never reported as dark, whatever the terrain says.
    if (r <= DARK_MAX_SIZE && TrnQueryPointDark(t, p))
        return ZN_TERRAIN_ACCEPT_DARK;
    return ZN_TERRAIN_ACCEPT;
}

// Ids are one-based so that 0 can mean no texture of that name; with duplicates the first wins.
uint32_t GroundCoverId(const IZones* zones, const std::u16string& name) {
    for (size_t i = 0; i < zones->textures.size(); ++i)
        if (!StrCmpI(zones->textures[i].name.c_str(), name.c_str()))
            return uint32_t(i + 1);
    return 0;
}

// Each triple tries the five squares in turn, and all triples share the occupancy bits, so earlier
// triples get first choice. The generator is seeded once per triple: a rejected candidate leaves
// it where its draws stopped, and later candidates go on from there. Moving a test across a draw
// therefore changes the props that follow.
void PlaceProps(IZones* zones, uint32_t level, int32_t x, int32_t y, const std::vector<Triple>& triples,
                const ZnChunkLookup& coarser, ZnChunkProps* out) {
    const float s = ChunkSide(level);
    const float x0 = float(x) * s, y0 = float(y) * s;
    ZnZoneSet* set = &zones->zoneSet;
    for (const Triple& t : triples) {
        ZnDef* def = t.zone->def;
        const ZnDefModel& e = *t.entry;
        const uint32_t seed = t.zone->seed;
        RandPm rng;
        // Shifts bind tighter than XOR. For chunk (2, 3) at level 1 with seed 7: 32 ^ 3 = 35, 35 *
        // 256 ^ 1 = 8961, 8961 * 4096 ^ 7 = 36704263. Negative coordinates wrap as unsigned
        // values.
        const uint32_t mixed = ((((uint32_t(x) << 4) ^ uint32_t(y)) << 8 ^ level) << 12) ^ seed;
        RandPmSeed(&rng, mixed);
        // The play left for the centre once the prop's size is kept clear of both sides of the
        // square. At level 1 the square is 0.4 * 192 = 76.8 wide, so size 5 leaves 66.8 and
        // offsets from 5 to 71.8.
        const float m = CANDIDATE_SIDE * s - 2 * e.size;
        for (uint32_t k = 0; k < ZONE_CANDIDATES; ++k) {
            if (out->occupancy & (1u << k))
                continue;
            const float value = PatternValue(e.pattern, &rng, x, y, seed);
            if (value > 1)
                continue;
            // Density 0.5 and value 0.8 accept draws up to 0.4. The negated comparison also drops
            // the candidate when the product is NaN.
            if (!(e.density * value >= RandPmGetFloat(&rng)))
                continue;
            float ox = m + e.size, oy = m + e.size;
            // Pattern 4 makes no position draws and puts the prop at the far end of the play on
            // both axes, which gives a regular grid.
            if (e.pattern != 4) {
                const float u = RandPmGetFloat(&rng);
                const float v = RandPmGetFloat(&rng);
                ox = u * m + e.size;
                oy = v * m + e.size;
            }
            const MathVec2 p = {x0 + CANDIDATE_X[k] * s + ox, y0 + CANDIDATE_Y[k] * s + oy};
            // A chunk wholly inside the zone needs no walk of the tree.
            if (t.coverage != ZONE_CELL_INSIDE && !ZnZoneContainsDisc(set, t.zone, p, e.size))
                continue;
            if (level + 1 < ZONE_LEVEL_COUNT && CollidesWithCoarser(zones, coarser, p, e.size, level, x, y))
                continue;
            const float pick = RandPmGetFloat(&rng);
            // Thresholds are cumulative: with 0.25 and 1, a pick of 0.3 takes the second variant.
            // The last variant stands in when the pick exceeds them all. The count must not be 0
            // here, which ZnPopulateChunk ensures.
            uint32_t variant = e.firstVariant + e.variantCount - 1;
            for (uint32_t i = e.firstVariant; i < e.firstVariant + e.variantCount; ++i)
                if (pick <= def->thresholds[i]) {
                    variant = i;
                    break;
                }
            const uint32_t flags = def->flags[variant];
            MathVec3 normal = {0, 0, -1};
            bool haveNormal = false;
            const uint32_t terrain =
                TerrainTest(zones, p, e.size, t.zone->surfaceHeight, flags, &normal, &haveNormal);
            if (terrain == ZN_TERRAIN_REJECT)
                continue;
            // Filled on first use and kept in the definition, with 0 meaning not yet known;
            // population thus writes to data shared by all zones of that definition.
            if (level > 0 && def->variantFadeDistance[variant] == 0) {
                const ZnModelInfo& info = ZnRegistryGetModelInfo(&zones->registry, def->variantNames[variant]);
                def->variantFadeDistance[variant] = std::min(info.fadeDistance, float(e.fadeStart));
            }

            ZnProp prop;
            prop.level = uint8_t(level);
            // Stored relative to the entry's first variant, while the definition's arrays are
            // indexed by the full number.
            prop.variant = uint8_t(variant - e.firstVariant);
            prop.def = def;
            prop.entry = t.entry;
            prop.dark = terrain == ZN_TERRAIN_ACCEPT_DARK;
            if (level == 0)
                prop.textureId = GroundCoverId(zones, def->variantNames[variant]);
            // The zone's height stands when the variant asks for it or when there is no terrain.
            float z = t.zone->surfaceHeight;
            const TrnTerrain* trn = set->terrain;
            if (!(flags & VARIANT_FLAG_AT_ZONE_HEIGHT) && trn)
                TrnQueryAltitude(trn, {p.x, p.y, 0}, &z, nullptr);
            prop.position = {p.x, p.y, z};
            // Drawn only after every test has passed, so a refused candidate uses up no yaw or
            // scale draw.
            const float yaw = RandPmGetFloat(&rng) * TWO_PI;
            if (!haveNormal && trn &&
                (flags & (VARIANT_FLAG_STEEP_ONLY | VARIANT_FLAG_TILT | VARIANT_FLAG_TILT_PARTIAL)))
                TrnQueryNormalAtPoint(trn, p, &normal);
            ZnOrient(yaw, flags, normal, &prop.forward, &prop.up);
            if (level > 0 && e.scaleVariation != 0) {
                // Shrink-only draws keep the factor at or below 1; the others spread to both sides
                // of it. Variation 0.2 and a draw of 0.75 give r = 1.5 and a scale of 1.1. The
                // result is rounded to steps of 0.004. Without variation, or at level 0, nothing
                // is drawn.
                const float r = (flags & VARIANT_FLAG_SHRINK_ONLY) ? RandPmGetFloat(&rng)
                                                                  : 2 * RandPmGetFloat(&rng);
                prop.scale = std::round((1 + e.scaleVariation * (r - 1)) * 250) * 0.004f;
            }
            out->props.push_back(prop);
            out->occupancy |= 1u << k;
        }
    }
}

}  // namespace

// The map's extent in chunks of the level, half-open, so the top row is y1 - 1. A side from 0 to
// 3072 gives 0 to 16 at level 1.
MathRectI ZnLevelBounds(const MathRect& r, uint32_t level) {
    const float s = ChunkSide(level);
    return {int32_t(std::lround(r.x0 / s)), int32_t(std::lround(r.y0 / s)), int32_t(std::lround(r.x1 / s)),
            int32_t(std::lround(r.y1 / s))};
}

// Compares squares, so neither the normal's length nor the sign of z matters. The normal (0.6, 0,
// -0.8) has flat 0.36 and up 0.64: too steep for the gentle flag, which needs about 1.08, and too
// gentle for the steep one, which allows about 0.12. With both flags set, only the gentle test
// counts.
bool ZnSlopeAllowed(uint32_t flags, const MathVec3& n) {
    const float flat = n.x * n.x + n.y * n.y;
    const float up = n.z * n.z;
    if (flags & VARIANT_FLAG_GENTLE_ONLY)
        return !(up < 2.9929001f * flat);
    if (flags & VARIANT_FLAG_STEEP_ONLY)
        return !(0.332929f * flat < up);
    return true;
}

void ZnOrient(float yaw, uint32_t flags, const MathVec3& n, MathVec3* forward, MathVec3* up) {
    *forward = {std::sin(yaw), std::cos(yaw), 0};
    *up = {0, 0, -1};
    // Steep props face along the horizontal part of the normal and stay upright. The yaw remains
    // only where the normal has no horizontal part.
    if (flags & VARIANT_FLAG_STEEP_ONLY) {
        const float flat = n.x * n.x + n.y * n.y;
        if (flat != 0) {
            float inv = flat;
            MathFastRsqrt(&inv);
            *forward = {n.x * inv, n.y * inv, 0};
        }
        return;
    }
    if (!(flags & (VARIANT_FLAG_TILT | VARIANT_FLAG_TILT_PARTIAL)))
        return;
    MathVec3 tilt = n;
    if (!(flags & VARIANT_FLAG_TILT)) {
        // Blends 35 percent of the normal with 65 percent of straight up, then restores unit
        // length. The normal (0.6, 0, -0.8) becomes (0.21, 0, -0.93) before scaling. The full tilt
        // flag wins when both are set.
        tilt = {0.35f * n.x, 0.35f * n.y, 0.35f * n.z - 0.65f};
        float inv = tilt.x * tilt.x + tilt.y * tilt.y + tilt.z * tilt.z;
        if (inv == 0)
            return;
        MathFastRsqrt(&inv);
        tilt = {tilt.x * inv, tilt.y * inv, tilt.z * inv};
    }
    const MathVec3 f0 = *forward;
    // Two cross products project the yaw direction onto the plane at right angles to the tilt, so
    // the prop keeps its heading while leaning. When the two are parallel there is no such
    // direction and the upright default stays.
    MathVec3 side = {f0.y * tilt.z - f0.z * tilt.y, f0.z * tilt.x - f0.x * tilt.z, f0.x * tilt.y - f0.y * tilt.x};
    if (side.x == 0 && side.y == 0 && side.z == 0)
        return;
    MathNormalize3(&side);
    MathVec3 f = {tilt.y * side.z - tilt.z * side.y, tilt.z * side.x - tilt.x * side.z,
                  tilt.x * side.y - tilt.y * side.x};
    MathNormalize3(&f);
    *forward = f;
    *up = tilt;
}

void ZnPopulateChunk(IZones* zones, uint32_t level, int32_t x, int32_t y, const ZnChunkLookup& coarser,
                     ZnChunkProps* out) {
    ASSERTMSG(zones, "zones");
    ASSERT(level < ZONE_LEVEL_COUNT);
    *out = ZnChunkProps{};
    ZnZoneSet* set = &zones->zoneSet;
    if (!set->hasPartition)
        return;
    const MathRectI b = ZnLevelBounds(zones->mapRect, level);
    // A partition cell is 16 level 0 chunks wide, so it holds 16 >> level chunks a side. Rows
    // count down from the top of the map: at level 1 with bounds 0 to 16, chunk (9, 9) falls in
    // column 9 >> 3 = 1 and row 6 >> 3 = 0. Chunks left of or above the map come out negative and
    // are turned away below.
    const int64_t col = (int64_t(x) - b.x0) >> (4 - level);
    const int64_t row = (int64_t(b.y1) - 1 - y) >> (4 - level);
    if (col < 0 || row < 0 || col >= set->partition.dims[0] || row >= set->partition.dims[1])
        return;
    PartitionGatherCells(&set->partition, {uint32_t(col), uint32_t(row), uint32_t(col) + 1, uint32_t(row) + 1});
    TArray<void*> found;
    PartitionCollectItems(&set->partition, &found);
    std::vector<Triple> triples;
    for (unsigned i = 0; i < found.Count(); ++i) {
        // The cast matches entry.item, which ZnZoneCreate sets to the zone itself.
        auto* zone = static_cast<ZnZone*>(found[i]);
        if (!zone->def)
            continue;
        const uint32_t coverage = ZnZoneClassifyChunk(set, zone, level, x, y);
        if (coverage == ZONE_CELL_OUTSIDE)
            continue;
        for (const ZnDefModel& e : zone->def->models)
            if (e.level == level && e.variantCount)
                triples.push_back({zone, &e, coverage});
    }
    if (!triples.empty())
        PlaceProps(zones, level, x, y, triples, coarser, out);
}
