// Zone population: the same chunk gives the same props, the candidates'
// patterns and draws, the collision with coarser props, the terrain rules,
// and a stored vector of one forest's props at every level (any change of
// the draw order changes it).
#include "Engine/Map/Zones/ZnZonePop.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "Engine/Map/Terrain/TrnTerrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// These tests build small zone maps in memory, import them, populate single chunks and compare the
// resulting props with exact rules or stored values. Meadow and Entry describe a map, Load turns
// it into an IZones that the test must destroy, and ZnPopulateChunk is then called directly or
// through Store. Store keeps the chunks it has populated and answers the collision lookups from
// them, so a fine chunk pulls in the coarser ones it asks about. Tests that pass a null lookup or
// a recording one look at a single chunk without any coarser props.
const MathRect kMap = {0, 0, 6144, 6144};
// Surface height 100: the flat terrain at 0 passes the default height test.
constexpr uint16_t kHeight100 = 32899;

// Takes the payload through the same two steps as map data: ZnBloat expands the stripped bytes,
// then ZnImport reads the expanded buffer together with the names. Returns null if the expansion
// fails, so callers assert on the result before using it. The map is fixed to kMap; a test that
// needs negative coordinates has to repeat these steps itself.
IZones* Load(const ZnTestPayload& p) {
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> out;
    if (!ZnBloat(kMap, 0, uint32_t(stripped.size()), stripped.data(), &out))
        return nullptr;
    const std::u16string names = ZnTestNames(p);
    return ZnImport(kMap, 0, out.Count(), out.Ptr(), names.c_str());
}

// One zone over definition 0, by default covering the whole map. The seed 41 is repeated by hand
// in the noise test, so the two must change together.
ZnTestPayload Meadow(std::vector<ZnTestEntry> entries, std::vector<MathVec2> polygon = ZnTestRect(0, 0, 6144, 6144)) {
    ZnTestPayload p;
    p.defs[0].entries = std::move(entries);
    ZnTestZone z;
    z.vertices = std::move(polygon);
    z.heightCode = kHeight100;
    z.seed = 41;
    p.zones.push_back(z);
    return p;
}

// Variants, thresholds and any flags a test adds are parallel lists with one element per variant,
// hence two of each. With sigma 0 no scale is drawn, so giving an entry a variation also shifts
// the random draws that follow.
ZnTestEntry Entry(float size, uint8_t pattern, float density, float sigma = 0) {
    ZnTestEntry e;
    e.size = size;
    e.pattern = pattern;
    e.density = density;
    e.scaleVariation = sigma;
    e.variants = {u"birch.mdl", u"alder.mdl"};
    e.thresholds = {0.5f, 1.0f};
    return e;
}

// Populates coarse to fine and answers the coarser lookups.
struct Store {
    IZones* zones;
    // Views handed out by Find point into these vectors. A std::map leaves its elements in place
    // on insertion, so the views stay valid while nested lookups add more chunks; a container that
    // moves its elements would break them.
    std::map<std::tuple<uint32_t, int32_t, int32_t>, ZnChunkProps> chunks;
    // Leaves the view untouched and returns false for a chunk without props.
    bool Find(uint32_t level, int32_t x, int32_t y, ZnChunkView* view) {
        const ZnChunkProps* chunk = Get(level, x, y);
        if (chunk)
            *view = {chunk->props.data(), uint32_t(chunk->props.size()), chunk->occupancy};
        return chunk != nullptr;
    }
    // Returns null for an empty chunk but still stores it, so it is populated once and tests can
    // read it with chunks.at afterwards.
    const ZnChunkProps* Get(uint32_t level, int32_t x, int32_t y) {
        auto key = std::make_tuple(level, x, y);
        auto it = chunks.find(key);
        if (it == chunks.end()) {
            ZnChunkProps props;
            // The lookup can come back into Get for coarser chunks before this call returns. The
            // recursion ends because lookups go only to coarser levels and level 4 asks for none.
            // This chunk is inserted only once it is complete.
            ZnPopulateChunk(zones, level, x, y, Lookup(), &props);
            it = chunks.emplace(key, std::move(props)).first;
        }
        return it->second.props.empty() ? nullptr : &it->second;
    }
    ZnChunkLookup Lookup() {
        return [this](uint32_t level, int32_t x, int32_t y, ZnChunkView* view) { return Find(level, x, y, view); };
    }
};

// Compares floats exactly, since a repopulated chunk has to be identical and not merely close. The
// x of forward stands for the yaw.
bool SameProps(const ZnChunkProps& a, const ZnChunkProps& b) {
    if (a.occupancy != b.occupancy || a.props.size() != b.props.size())
        return false;
    for (size_t i = 0; i < a.props.size(); ++i) {
        const ZnProp &p = a.props[i], &q = b.props[i];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.position.z != q.position.z ||
            p.variant != q.variant || p.forward.x != q.forward.x || p.scale != q.scale)
            return false;
    }
    return true;
}

TEST(ZnZonePopTest, DroppedChunkRepopulatesIdentically) {
    IZones* zones = Load(Meadow({Entry(12, 0, 0.7f, 0.3f), Entry(40, 0, 0.9f, 0.2f)}));
    ASSERT_TRUE(zones);
    size_t total = 0;
    for (int32_t x = 0; x < 6; ++x) {
        // Two separate stores, so the second result is computed afresh, coarser chunks included,
        // and not read back from the first one's map.
        Store first{zones}, second{zones};
        first.Get(1, x, 3);
        second.Get(1, x, 3);
        const ZnChunkProps& a = first.chunks.at({1, x, 3});
        EXPECT_TRUE(SameProps(a, second.chunks.at({1, x, 3}))) << x;
        total += a.props.size();
    }
    // Two empty chunks compare equal, so without this the test could pass with nothing placed.
    EXPECT_GT(total, 0u);
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, PatternFourFillsEveryCandidateAtOneOffset) {
    IZones* zones = Load(Meadow({Entry(10, 4, 1.0f)}));
    ASSERT_TRUE(zones);
    ZnChunkProps props;
    ZnPopulateChunk(zones, 1, 5, 7, nullptr, &props);
    ASSERT_EQ(props.props.size(), 5u);
    // One bit per candidate: five filled candidates give binary 11111.
    EXPECT_EQ(props.occupancy, 0x1Fu);
    const float cx[5] = {0.6f, 0.8f, 0.4f, 0.0f, 0.2f}, cy[5] = {0.8f, 0.2f, 0.4f, 0.6f, 0.0f};
    // 76.8 - 20 + 10 = 66.8. Candidate 0 thus stands at x = 960 + 115.2 + 66.8 = 1142. Candidate 1
    // stands at 960 + 153.6 + 66.8 = 1180.4, past the chunk's far side at 1152: a prop may stand
    // outside the square of the chunk that owns it.
    const float offset = 0.4f * 192 - 2 * 10 + 10;
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(props.props[k].position.x, 5 * 192 + cx[k] * 192 + offset);
        EXPECT_FLOAT_EQ(props.props[k].position.y, 7 * 192 + cy[k] * 192 + offset);
        EXPECT_EQ(props.props[k].scale, 1.0f);  // no scale variation, no scale draw
    }
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, SecondEntryTakesOnlyFreeCandidates) {
    // Sizes 10 and 12 fall into the same level, so both entries compete for the five candidates of
    // one chunk. The first takes them all, and the total stays 5 instead of 10.
    IZones* zones = Load(Meadow({Entry(10, 4, 1.0f), Entry(12, 4, 1.0f)}));
    ASSERT_TRUE(zones);
    ZnChunkProps props;
    ZnPopulateChunk(zones, 1, 2, 2, nullptr, &props);
    ASSERT_EQ(props.props.size(), 5u);
    for (const ZnProp& p : props.props)
        EXPECT_EQ(p.entry->size, 10.0f);
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, NoiseAboveOneLeavesTheChunkEmpty) {
    // Pattern 3 is 2.5 times the noise: a chunk whose noise passes 0.4 has
    // no props, one below it may.
    IZones* zones = Load(Meadow({Entry(10, 3, 1.0f)}));
    ASSERT_TRUE(zones);
    int empty = 0, filled = 0;
    for (int32_t x = 0; x < 30; ++x) {
        ZnChunkProps props;
        ZnPopulateChunk(zones, 1, x, 4, nullptr, &props);
        // Has to repeat the zone's own noise inputs: the chunk's x and y, the seed from Meadow and
        // the frequency.
        const float e = 2.5f * ZnNoise(x, 4, 41, 0.5f);
        if (e > 1) {
            EXPECT_TRUE(props.props.empty()) << x;
            ++empty;
        } else {
            // Only counted, not asserted per chunk, because low noise permits props without
            // promising them.
            filled += !props.props.empty();
        }
    }
    // Both counts must be positive, or the thirty chunks would have shown only one side of the
    // limit.
    EXPECT_GT(empty, 0);
    EXPECT_GT(filled, 0);
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, CoarserLookupsRoundDownAndLevelFourAsksNone) {
    IZones* zones = Load(Meadow({Entry(2, 4, 1.0f), Entry(300, 4, 1.0f)}, ZnTestRect(-3000, -3000, 3000, 3000)));
    ASSERT_TRUE(zones);
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> asked;
    const ZnChunkLookup record = [&](uint32_t level, int32_t x, int32_t y, ZnChunkView*) {
        asked.emplace_back(level, x, y);
        // Answering that there is no such chunk keeps coarser props from refusing anything, so the
        // population goes on asking.
        return false;
    };
    ZnChunkProps props;
    ZnPopulateChunk(zones, 4, 1, 1, record, &props);
    EXPECT_FALSE(props.props.empty());
    EXPECT_TRUE(asked.empty());
    ZnPopulateChunk(zones, 0, 3, 3, record, &props);
    ASSERT_FALSE(asked.empty());
    // Chunk 3 halves to 1.5 and rounds down to 1.
    EXPECT_EQ(asked[0], std::make_tuple(1u, 1, 1));
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, ParentOfChunkMinusOneIsMinusOne) {
    // Chunk -1 exists only on a map that reaches below zero, so kMap and Load cannot be used here.
    const MathRect map = {-6144, -6144, 6144, 6144};
    ZnTestPayload p = Meadow({Entry(2, 4, 1.0f)}, ZnTestRect(-3000, -3000, 3000, 3000));
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> out;
    ASSERT_TRUE(ZnBloat(map, 0, uint32_t(stripped.size()), stripped.data(), &out));
    const std::u16string names = ZnTestNames(p);
    IZones* zones = ZnImport(map, 0, out.Count(), out.Ptr(), names.c_str());
    ASSERT_TRUE(zones);
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> asked;
    const ZnChunkLookup record = [&](uint32_t level, int32_t x, int32_t y, ZnChunkView*) {
        asked.emplace_back(level, x, y);
        return false;
    };
    ZnChunkProps props;
    ZnPopulateChunk(zones, 0, -1, -1, record, &props);
    ASSERT_FALSE(asked.empty());
    // Rounding goes towards minus infinity: -1 / 2 gives -1, where C++ integer division would give
    // 0 and name a chunk on the other side of the origin. The second request, one level up, shows
    // the same for a quarter.
    EXPECT_EQ(asked[0], std::make_tuple(1u, -1, -1));
    EXPECT_EQ(asked[1], std::make_tuple(2u, -1, -1));
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, CoarserPropsKeepFinerOnesAway) {
    ZnTestEntry tree = Entry(300, 4, 1.0f);
    tree.exclusionRadius = 5000;  // keeps every finer prop away
    IZones* zones = Load(Meadow({Entry(10, 4, 1.0f), tree}));
    ASSERT_TRUE(zones);
    Store store{zones};
    // Level 1 chunk (9, 9) covers 1728 to 1920 on both axes and so lies inside this level 4 chunk,
    // which covers 1536 to 3072. Populating the coarse one first proves that it holds a prop that
    // can do the refusing.
    store.Get(4, 1, 1);
    ASSERT_FALSE(store.chunks.at({4, 1, 1}).props.empty());
    ZnChunkProps props;
    ZnPopulateChunk(zones, 1, 9, 9, store.Lookup(), &props);
    EXPECT_TRUE(props.props.empty());
    ZnDestroy(zones);
}

TEST(ZnZonePopTest, AtZoneHeightAndTheTerrainTest) {
    ZnTestEntry e = Entry(10, 4, 1.0f);
    // Set for both variants, so the outcome does not depend on which one is drawn.
    e.flags = {VARIANT_FLAG_AT_ZONE_HEIGHT, VARIANT_FLAG_AT_ZONE_HEIGHT};
    ZnTestEntry deep = Entry(10, 4, 1.0f);
    deep.flags = {VARIANT_FLAG_HEIGHT_MIN_DEEP, VARIANT_FLAG_HEIGHT_MIN_DEEP};
    ZnTestPayload p = Meadow({e});
    p.zones[0].heightCode = 32768 - 200;  // about -152.6: the ground at 0 lies below it
    IZones* zones = Load(p);
    ASSERT_TRUE(zones);
    TrnTerrain* terrain = TrnCreate(kMap, 0);
    ASSERT_TRUE(terrain);
    ZnSetTerrain(zones, terrain);
    ZnChunkProps props;
    ZnPopulateChunk(zones, 1, 4, 4, nullptr, &props);
    ASSERT_EQ(props.props.size(), 5u);
    for (const ZnProp& prop : props.props)
        EXPECT_EQ(prop.position.z, zones->zoneSet.zones[0]->surfaceHeight);
    ZnDestroy(zones);

    // Without the flag the default test wants the ground 16 above the surface.
    ZnTestPayload plain = Meadow({Entry(10, 4, 1.0f)});
    plain.zones[0].heightCode = 32768 - 200;
    zones = Load(plain);
    ZnSetTerrain(zones, terrain);
    ZnPopulateChunk(zones, 1, 4, 4, nullptr, &props);
    EXPECT_TRUE(props.props.empty());
    ZnDestroy(zones);
    // The deep test wants every height (the flat ground's -100) at least 120
    // past the surface.
    for (const auto& [code, count] : {std::pair<uint16_t, size_t>{32768 - 200, 0}, {32374, 5}}) {
        ZnTestPayload d = Meadow({deep});
        // 200 steps below 32768 put the surface at about -152.6, and -100 is only 52.6 past it, so
        // nothing grows. 32374 is 394 steps below, about -300.6; -100 is then 200.6 past it and
        // all five candidates pass.
        d.zones[0].heightCode = code;
        zones = Load(d);
        ZnSetTerrain(zones, terrain);
        ZnPopulateChunk(zones, 1, 4, 4, nullptr, &props);
        EXPECT_EQ(props.props.size(), count) << code;
        ZnDestroy(zones);
    }
    // The terrain is shared by the zones loaded in turn above, so it goes only after the last of
    // them is destroyed.
    TrnDestroy(terrain);
}

TEST(ZnZonePopTest, SlopeLimits) {
    struct Case {
        uint32_t flags;
        double degrees;
        bool allowed;
    };
    const Case kCases[] = {
        {VARIANT_FLAG_GENTLE_ONLY, 30.02, true},  {VARIANT_FLAG_GENTLE_ONLY, 30.04, false},
        {VARIANT_FLAG_STEEP_ONLY, 60.01, false},  {VARIANT_FLAG_STEEP_ONLY, 60.03, true},
        {0, 89.0, true},
    };
    for (const Case& c : kCases) {
        const double a = c.degrees * M_PI / 180;
        // Up is negative z, so level ground has the normal (0, 0, -1). Around 30 degrees the
        // paired cases differ in z by about 0.00017, far more than float rounding, so such close
        // angles still test the limit reliably.
        const MathVec3 n = {float(std::sin(a)), 0, float(-std::cos(a))};
        EXPECT_EQ(ZnSlopeAllowed(c.flags, n), c.allowed) << c.degrees;
    }
}

TEST(ZnZonePopTest, Orientation) {
    MathVec3 f, u;
    ZnOrient(0, 0, {0, 0, -1}, &f, &u);
    // Yaw 0 faces along positive y, which makes the x of forward the sine of the yaw for an
    // upright prop.
    EXPECT_FLOAT_EQ(f.y, 1);
    EXPECT_FLOAT_EQ(u.z, -1);
    const MathVec3 n = {0.6f, 0, -0.8f};
    ZnOrient(0, VARIANT_FLAG_STEEP_ONLY, n, &f, &u);
    // Steep-only props face along the horizontal part of the normal: (0.6, 0) scaled to length 1
    // gives x = 1, although yaw 0 alone would give 0.
    EXPECT_NEAR(f.x, 1, 5e-3);  // the fast reciprocal square root
    ZnOrient(0.3f, VARIANT_FLAG_TILT, n, &f, &u);
    // Full tilt takes the normal as up, and forward must then be perpendicular to it and of unit
    // length. The partial tilt below ends between vertical (0) and the normal (0.6).
    EXPECT_FLOAT_EQ(u.x, 0.6f);
    EXPECT_NEAR(f.x * n.x + f.y * n.y + f.z * n.z, 0, 1e-6);
    EXPECT_NEAR(f.x * f.x + f.y * f.y + f.z * f.z, 1, 1e-6);
    ZnOrient(0.3f, VARIANT_FLAG_TILT_PARTIAL, n, &f, &u);
    EXPECT_GT(u.x, 0);
    EXPECT_LT(u.x, 0.6f);
}

// One forest of entries at every level; its props in a chunk of each level
// are stored below. A change here means every client places other props.
ZnTestPayload Forest() {
    std::vector<ZnTestEntry> entries = {Entry(3, 0, 0.8f), Entry(12, 1, 0.9f, 0.2f), Entry(25, 2, 0.8f, 0.3f),
                                        Entry(50, 0, 0.6f, 0.25f), Entry(100, 0, 0.9f, 0.1f)};
    entries[0].variants = {u"tuft", u"clover"};
    // Only the first variant is limited to shrinking; this covers flags that differ within one
    // entry.
    entries[1].flags = {VARIANT_FLAG_SHRINK_ONLY, 0};
    entries[4].exclusionRadius = 150;
    return Meadow(entries, {{300, 300}, {900, 5500}, {3000, 5800}, {5800, 3000}, {3200, 400}});
}

// The field order is shared by the push_back, the printf and the table rows below.
struct Golden {
    uint32_t level;
    float x, y;
    uint32_t variant;
    float yawSin, scale;
};

TEST(ZnZonePopTest, ForestGoldenVector) {
    IZones* zones = Load(Forest());
    ASSERT_TRUE(zones);
    Store store{zones};
    // Indexed by level. The chunks lie close together, so that coarser props can affect finer
    // ones.
    const int32_t chunk[5][2] = {{30, 30}, {14, 15}, {7, 7}, {3, 3}, {1, 1}};
    std::vector<Golden> got;
    // The decrement in the condition runs levels 4 to 0 without the unsigned counter wrapping
    // inside the body. The table is in this order.
    for (uint32_t level = 5; level-- > 0;) {
        store.Get(level, chunk[level][0], chunk[level][1]);
        for (const ZnProp& p : store.chunks.at({level, chunk[level][0], chunk[level][1]}).props)
            got.push_back({level, p.position.x, p.position.y, p.variant, p.forward.x, p.scale});
    }
    // Prints the rows ready to paste, before the checks, so they appear even when those fail. Nine
    // significant digits restore a float exactly, and the # flag keeps the decimal point that the
    // f suffix needs.
    if (getenv("HM_ZONE_GOLDEN_PRINT"))
        for (const Golden& g : got)
            printf("        {%u, %#.9gf, %#.9gf, %u, %#.9gf, %#.9gf},\n", g.level, double(g.x), double(g.y), g.variant,
                   double(g.yawSin), double(g.scale));
    const Golden kGolden[] = {
        {4, 2418.04541f, 2262.76953f, 1, -0.0149996299f, 1.0480001f},
        {4, 2010.26941f, 2733.22412f, 0, 0.931044221f, 0.988000035f},
        {3, 3165.53394f, 2701.64355f, 1, 0.783679068f, 1.1680001f},
        {3, 2556.29736f, 2540.84302f, 0, 0.0051369206f, 0.984000027f},
        {2, 2952.13599f, 2891.35596f, 1, 0.979316652f, 1.30000007f},
        {1, 2830.41626f, 3054.04028f, 0, -0.876942813f, 0.944000065f},
        {1, 2734.51074f, 3035.20508f, 1, -0.893030226f, 0.928000033f},
        {1, 2752.26807f, 2920.21265f, 1, 0.455265909f, 0.932000041f},
        {0, 2956.37402f, 2981.05518f, 1, 0.968052566f, 1.0f},
        {0, 2972.896f, 2927.9624f, 0, 0.0448396765f, 1.0f},
        {0, 2921.43335f, 2949.09253f, 1, -0.0160985831f, 1.0f},
    };
    // Stops here on a different count, since the loop indexes both lists.
    ASSERT_EQ(got.size(), std::size(kGolden));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].level, kGolden[i].level) << i;
        EXPECT_FLOAT_EQ(got[i].x, kGolden[i].x) << i;
        EXPECT_FLOAT_EQ(got[i].y, kGolden[i].y) << i;
        EXPECT_EQ(got[i].variant, kGolden[i].variant) << i;
        // An absolute tolerance, because a sine near zero such as 0.005 would make the relative
        // comparison of EXPECT_FLOAT_EQ extremely tight.
        EXPECT_NEAR(got[i].yawSin, kGolden[i].yawSin, 1e-6) << i;
        EXPECT_FLOAT_EQ(got[i].scale, kGolden[i].scale) << i;
    }
    ZnDestroy(zones);
}

}  // namespace
