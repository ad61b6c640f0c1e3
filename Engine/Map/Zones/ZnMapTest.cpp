// The zone map's grids: their sizes, the jump and the strip moves, props
// that come back the same, clipping at the map's edge, and the whole-map
// walk of ZnGetPlacements restoring the grids.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnTestUtil.h"
#include "Engine/Map/Zones/ZnZonePop.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

// 98304 units a side, which is 1024 level-0 chunks of 96. The eye positions up to cell 65 used
// with it keep every grid clear of the map's edge, so no rectangle there is clipped.
const MathRect kBig = {-49152, -49152, 49152, 49152};

// Takes the whole import path: the payload is written stripped, bloated and then imported, so a
// test built on this also exercises ZnBloat. Null when the bloat refuses the payload, which
// callers catch with ASSERT_TRUE.
IZones* Load(const MathRect& rect, std::vector<ZnTestEntry> entries, std::vector<MathVec2> polygon) {
    ZnTestPayload p;
    p.defs[0].entries = std::move(entries);
    ZnTestZone z;
    z.vertices = std::move(polygon);
    z.heightCode = 32899;
    p.zones.push_back(z);
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> out;
    if (!ZnBloat(rect, 0, uint32_t(stripped.size()), stripped.data(), &out))
        return nullptr;
    const std::u16string names = ZnTestNames(p);
    return ZnImport(rect, 0, out.Count(), out.Ptr(), names.c_str());
}

ZnTestEntry Entry(float size, uint8_t pattern, float density) {
    ZnTestEntry e;
    e.size = size;
    e.pattern = pattern;
    e.density = density;
    e.scaleVariation = 0.2f;
    return e;
}

// The zone is 6000 units square about the origin, 62.5 level-0 chunks across, so at detail 1 the
// 48-chunk level-0 grid over its middle lies wholly inside it.
IZones* Grove(const MathRect& rect = kBig) {
    return Load(rect, {Entry(3, 0, 0.5f), Entry(12, 0, 0.7f), Entry(30, 0, 0.8f), Entry(60, 0, 0.8f), Entry(120, 0, 0.9f)},
                ZnTestRect(-3000, -3000, 3000, 3000));
}

using Snapshot = std::map<std::tuple<uint32_t, int32_t, int32_t>, std::vector<std::tuple<float, float, float, int>>>;

// Keys are chunk coordinates, not ring positions, so grids that reached the same place by
// different moves compare equal. Chunks without props get no key. Floats are compared exactly, so
// a repopulated prop must match to the bit, and the occupancy goes in with each prop so that a
// changed candidate mask shows too.
Snapshot Take(const IZones* zones, uint32_t level) {
    Snapshot s;
    const MathRectI& a = zones->map.levels[level].active;
    for (int32_t y = a.y0; y < a.y1; ++y)
        for (int32_t x = a.x0; x < a.x1; ++x) {
            ZnChunkView view;
            if (!ZnMapGetChunkProps(zones, level, x, y, &view))
                continue;
            auto& props = s[{level, x, y}];
            for (uint32_t i = 0; i < view.count; ++i)
                props.emplace_back(view.props[i].position.x, view.props[i].position.y, view.props[i].scale,
                                   int(view.occupancy));
        }
    return s;
}

// The middle of a level-0 chunk: cell 0 gives 48, cell -1 gives -48. Staying half a chunk from the
// boundaries leaves no doubt about which cell the eye is in.
MathVec3 AtCell(int32_t cx, int32_t cy) {
    return {cx * 96.0f + 48, cy * 96.0f + 48, 0};
}

// The arrays are indexed by level. A ZnMap starts at detail 1, so the 24 and 11 in the rectangles
// expected by the tests below come from the first row.
TEST(ZnMapTest, GridSizes) {
    const int32_t kD1[] = {24, 24, 20, 17, 11};
    const int32_t kD2[] = {84, 47, 39, 33, 21};
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level) {
        EXPECT_EQ(ZnMapLevelK(level, 1), kD1[level]) << level;
        EXPECT_EQ(ZnMapLevelK(level, 2), kD2[level]) << level;
    }
}

TEST(ZnMapTest, JumpPastThirtyTwoCellsAndStripsWithin) {
    IZones* zones = Grove();
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, AtCell(0, 0), {});
    EXPECT_EQ(zones->map.levels[0].px, 0);
    // Exactly 32 cells still counts as a strip move. The level-0 ring is 48 wide, so 16 columns
    // stay in place and px advances by 32 without wrapping.
    ZnUpdateView(zones, AtCell(32, 0), {});
    // Moved by strips: the ring turned instead of starting over.
    EXPECT_EQ(zones->map.levels[0].px, 32);
    // A chunk's side doubles with each level, so cell 32 is level-1 chunk 16 and that ring turns
    // half as far.
    EXPECT_EQ(zones->map.levels[1].px, 16);
    ZnUpdateView(zones, AtCell(65, 0), {});
    // 33 cells: the jump moves every level.
    EXPECT_EQ(zones->map.levels[0].active.x0, 64 - 24);
    // Level-4 chunks are 16 cells wide: cell 65 falls in chunk 4, and half the grid's side is 11.
    // Level 0 above centres on 64, the multiple of four at or below 65.
    EXPECT_EQ(zones->map.levels[4].active.x0, 4 - 11);
    // Whichever way the grids got there, they hold what a fresh map holds.
    IZones* fresh = Grove();
    // This map gets there in a single update, without the two earlier positions.
    ZnUpdateView(fresh, AtCell(65, 0), {});
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level)
        EXPECT_EQ(Take(zones, level), Take(fresh, level)) << level;
    ZnDestroy(fresh);
    ZnDestroy(zones);
}

// Going from cell 1 to cell 2 takes the level-1 centre from chunk 0 to chunk 1, while level 0
// stays centred on 0 because both cells round down to that multiple of four. Level 0 must
// therefore hold the same props throughout.
TEST(ZnMapTest, BackAndForthAcrossALevelOneBoundaryGivesTheSameProps) {
    IZones* zones = Grove();
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, AtCell(1, 1), {});
    const Snapshot before1 = Take(zones, 1), before0 = Take(zones, 0);
    // Two empty snapshots would compare equal, so the test first makes sure that there is
    // something to compare.
    ASSERT_FALSE(before1.empty());
    ZnUpdateView(zones, AtCell(2, 1), {});
    EXPECT_EQ(zones->map.levels[1].active.x0, 1 - 24);
    ZnUpdateView(zones, AtCell(1, 1), {});
    EXPECT_EQ(Take(zones, 1), before1);
    EXPECT_EQ(Take(zones, 0), before0);
    ZnDestroy(zones);
}

TEST(ZnMapTest, EyeOffTheMapEmptiesEveryLevelAndRecyclesRuns) {
    // This map ends 64 chunks from the origin, so cell 5000, at x = 480048, is far outside it for
    // every level.
    IZones* zones = Grove({-6144, -6144, 6144, 6144});
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, AtCell(0, 0), {});
    EXPECT_FALSE(Take(zones, 2).empty());
    // The second visit uses the same eye position and so needs the same chunks; the count has to
    // land on this figure again.
    const size_t records = ZnMapStoredRecords(zones);
    ZnUpdateView(zones, AtCell(5000, 0), {});
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level) {
        const MathRectI& a = zones->map.levels[level].active;
        EXPECT_TRUE(a.x0 == 0 && a.x1 == 0 && a.y0 == 0 && a.y1 == 0) << level;
    }
    // Coming back reuses the released runs.
    ZnUpdateView(zones, AtCell(0, 0), {});
    EXPECT_EQ(ZnMapStoredRecords(zones), records);
    ZnDestroy(zones);
}

// -50 / 96 has to round down to cell -1, then to the multiple of four below it, -4, which makes
// the rectangle -28 to 20. Rounding towards zero would centre both levels on 0 instead.
TEST(ZnMapTest, NegativeCellCentresLevelZeroOnTheMultipleOfFourBelow) {
    IZones* zones = Grove();
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, {-50, -50, 0}, {});
    EXPECT_EQ(zones->map.levels[0].active.x0, -4 - 24);
    EXPECT_EQ(zones->map.levels[0].active.x1, -4 + 24);
    EXPECT_EQ(zones->map.levels[1].active.x0, -1 - 24);
    ZnDestroy(zones);
}

// Every model's radius is the length of its name (fern.mdl: 8).
bool NameBounds(const char16_t name[], uint32_t* flagWord, std::vector<ZnBoundRecord>* records) {
    *flagWord = 0;
    // Kind 1 is the record that ZnModelInfoFromBounds takes a radius from.
    records->push_back({1, float(std::u16string(name).size()), 100, 0});
    return true;
}

TEST(ZnMapTest, PlacementsLeaveFinerLevelsAndRestoreTheOthers) {
    // Set before anything asks for a model, because a registry keeps its first answer and a later
    // change of reader would not reach models already looked up.
    ZnSetBoundReader(NameBounds);
    IZones* zones = Grove({-6144, -6144, 6144, 6144});
    ASSERT_TRUE(zones);
    ZnUpdateView(zones, AtCell(10, 10), {});
    Snapshot before[ZONE_LEVEL_COUNT];
    // Taken for every level, since the walk borrows the map's grids and has to put each back as it
    // was.
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level)
        before[level] = Take(zones, level);
    std::vector<ZnPlacement> placements;
    ZnGetPlacements(zones, 2, true, &placements);
    for (uint32_t level = 0; level < ZONE_LEVEL_COUNT; ++level)
        EXPECT_EQ(Take(zones, level), before[level]) << level;
    ASSERT_FALSE(placements.empty());
    // Positions serve as identity: a chunk visited twice would repeat its props' exact x and y,
    // and the insert below would then fail.
    std::set<std::pair<float, float>> seen;
    for (const ZnPlacement& p : placements) {
        EXPECT_TRUE(seen.insert({p.position.x, p.position.y}).second) << "reported twice";
        // The radius reported is the model's, scaled like the placed prop: 8 at scale 1, 9.6 at
        // scale 1.2.
        EXPECT_NEAR(p.radius, 8 * p.scale, 1e-4);
        EXPECT_TRUE(p.position.x >= -3000 && p.position.x <= 3000);
    }
    // The whole zone, not only the grids around the eye: every level-4
    // prop of a fresh walk is among them.
    size_t level4 = 0;
    for (const auto& [key, props] : before[4])
        level4 += props.size();
    // The comparison is strict, so returning just the level-4 props of the grid around the eye
    // would not pass.
    EXPECT_GT(placements.size(), level4);
    ZnDestroy(zones);
    // Without bounds every model has radius 0: no obstacles to report.
    ZnSetBoundReader(nullptr);
    zones = Grove({-6144, -6144, 6144, 6144});
    placements.clear();
    ZnGetPlacements(zones, 2, true, &placements);
    EXPECT_TRUE(placements.empty());
    ZnGetPlacements(zones, 2, false, &placements);
    EXPECT_FALSE(placements.empty());
    ZnDestroy(zones);
}

}  // namespace

namespace {

// Mutated payloads through bloat, import, population and streaming: each
// ends refused or populated, never in an assertion.
TEST(ZnMapTest, MutatedPayloadsBloatImportAndStream) {
    ZnTestPayload p;
    p.defs[0].entries = {Entry(3, 1, 0.5f), Entry(12, 2, 0.7f), Entry(300, 0, 0.9f)};
    p.defs[0].entries[0].variants = {u"tuft"};
    p.textureNames = {0};
    ZnTestZone z;
    // No edge is parallel to an axis, unlike the rectangles from ZnTestRect, so chunks are cut at
    // a slant.
    z.vertices = {{-900, -900}, {-700, 800}, {600, 900}, {900, -600}};
    p.zones.push_back(z);
    const std::vector<uint8_t> good = ZnTestWriteStripped(p);
    const std::u16string names = ZnTestNames(p);
    const MathRect rect = {-3072, -3072, 3072, 3072};
    // A fixed seed, with each draw made by remainder rather than through a library distribution,
    // gives the same 300 payloads on every platform, so a failing round can be repeated.
    std::mt19937 rng(80);
    int imported = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        // One to four bits. Two flips can hit the same bit and cancel, so a round may also run the
        // unchanged payload.
        const int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] ^= uint8_t(1u << (rng() % 8));
        // About one round in five is cut to a random shorter length, which can be 0.
        if (rng() % 5 == 0)
            bytes.resize(rng() % bytes.size());
        TArray<uint8_t> out;
        if (!ZnBloat(rect, 0, uint32_t(bytes.size()), bytes.data(), &out))
            continue;
        // The names are never mutated, so a damaged payload can disagree with them, and a refusal
        // by the import is as good a result as one by the bloat.
        IZones* zones = ZnImport(rect, 0, out.Count(), out.Ptr(), names.c_str());
        if (!zones)
            continue;
        ++imported;
        ZnUpdateView(zones, {0, 0, 0}, {1, 1, 0});
        // The cast to int comes before the subtraction; in the generator's unsigned type values
        // under 2000 would wrap. With x from -2000 to 1999 the eye moves at most 21 cells, so the
        // grids filled by the first update are moved by strips.
        ZnUpdateView(zones, {float(int(rng() % 4000) - 2000), 300, 0}, {0, 0, 0});
        ZnDestroy(zones);
    }
    // Were nearly every payload refused, the loop would pass without reaching population or
    // streaming.
    EXPECT_GT(imported, 10);
}

}  // namespace
